#include <cmath>
#include "tests/engine/EngineFixture.h"

using namespace enginetest;

namespace {

// Page 2 placed at (100, 0) with scale 2.
void PlacePage2(DrawingDb* db)
{
    ASSERT_EQ(1, MZioAddPage(2, nullptr, db));
    PageRecord* rec = MZioGetPtPage(2, db);
    rec->absolutePlacement.scaleX = 2;
    rec->absolutePlacement.origin[0] = 100;
    rec->absolutePlacement.cosTilt = 1;
    SetPageBit(db->pageState.pageDisplayMask, 2, true);
    SetPageBit(db->pageState.pageDetectMask, 2, true);
}

}  // namespace

// With the transform flag on, records travel in displayed coordinates; the
// database keeps the page's own ones; searches and snaps work where elements show.
TEST(EnginePlacement, RecordsSearchesAndSnapsUseDisplayedCoordinates)
{
    Db db;
    PlacePage2(&db.block);
    const int oldFlag = MZioSetTransFg(1);
    ElementRecord shown = Line(100, 0, 120, 0, 0, 2);
    ElementRecord* e = MZioAppendElement(&shown, &db);
    ASSERT_NE(nullptr, e);
    EXPECT_DOUBLE_EQ(0, e->line.x1);    // kept raw
    EXPECT_DOUBLE_EQ(10, e->line.x2);
    ElementRecord back;
    MZioReadElement(e, 0, &back, &db);
    EXPECT_DOUBLE_EQ(100, back.line.x1);
    EXPECT_DOUBLE_EQ(120, back.line.x2);

    const double at[4] = {109, 1, 111, -1};
    ElementMark* m = MZioGetWakuElement(at, &db, nullptr);
    ASSERT_NE(nullptr, m);
    double out[3];
    EXPECT_EQ(1, MZioSerchPoint(119.8, 0.1, 0, out, 0.5, &db, nullptr, nullptr, m));
    EXPECT_DOUBLE_EQ(120, out[0]);
    EXPECT_EQ(1, MZioSerchPoint(119.8, 0.1, 0, out, 0.5, &db, nullptr, nullptr, nullptr));
    MZioDestroyMark(m);
    const double raw[4] = {4, 1, 6, -1};
    EXPECT_EQ(nullptr, MZioGetWakuElement(raw, &db, nullptr));

    // With the flag off, records are raw.
    MZioSetTransFg(0);
    MZioReadElement(e, 0, &back, &db);
    EXPECT_DOUBLE_EQ(0, back.line.x1);
    ElementRecord rawLine = Line(0, 5, 10, 5, 0, 2);
    ElementRecord* f = MZioAppendElement(&rawLine, &db);
    EXPECT_DOUBLE_EQ(10, f->line.x2);
    MZioSetTransFg(oldFlag);
}

TEST(EnginePlacement, PageZeroViewTransformShowsTheFrame)
{
    Db db;
    ElementRecord r = Line(10, 10, 30, 10);
    ElementRecord* e = MZioAppendElement(&r, &db);
    // Frame view: displayed = (model - origin) / scale.
    db.block.page0.on = 1;
    db.block.page0.scale = 2;
    db.block.page0.origin[0] = 10;
    db.block.page0.origin[1] = 10;
    const int oldFlag = MZioSetTransFg(1);
    ElementRecord back;
    MZioReadElement(e, 0, &back, &db);
    EXPECT_DOUBLE_EQ(0, back.line.x1);
    EXPECT_DOUBLE_EQ(10, back.line.x2);
    EXPECT_DOUBLE_EQ(0, back.line.y2);
    // Drawing shows it there too: 100 x 100 canvas, 1 pixel per unit, centre at 50,50.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT rc{0, 0, 100, 100};
    FillRect(mem, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawParams p;
    std::memset(&p, 0, sizeof p);
    p.size = sizeof p;
    p.deviceMode = DRAW_DEVICE_DC;
    p.hdc = mem;
    p.rect = rc;
    p.centerX = p.centerY = 50;
    p.scale = 1;
    p.visLeft = -50;
    p.visTop = 50;
    p.visRight = 50;
    p.visBottom = -50;
    ASSERT_EQ(1, MZioDraw(&db, &p));
    EXPECT_NE(RGB(0, 0, 0), GetPixel(mem, 55, 50));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(mem, 75, 40));   // where the raw line would be
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    MZioSetTransFg(oldFlag);
}
