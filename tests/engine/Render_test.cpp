#include <cmath>
#include "tests/engine/EngineFixture.h"

using namespace enginetest;

namespace {

// A 200 x 200 memory bitmap, drawing units = pixels, origin in the middle.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    Canvas()
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bmp = CreateCompatibleBitmap(screen, 200, 200);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bmp);
        Clear();
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    void Clear()
    {
        RECT rc{0, 0, 200, 200};
        FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    DrawParams Params() const
    {
        DrawParams p;
        std::memset(&p, 0, sizeof p);
        p.size = sizeof p;
        p.deviceMode = DRAW_DEVICE_DC;
        p.hdc = dc;
        p.rect = {0, 0, 200, 200};
        p.centerX = 100;
        p.centerY = 100;
        p.scale = 1;
        p.drawingScale = 1;
        p.scaleRatio = 1;
        p.visLeft = -100;
        p.visTop = 100;
        p.visRight = 100;
        p.visBottom = -100;
        p.bkColor = 0;
        return p;
    }
};

}  // namespace

TEST(EngineDraw, LinesLandWhereTheTransformPutsThem)
{
    Db db;
    Canvas c;
    ElementRecord h = Line(-50, 10, 50, 10);   // colour 4: yellow in the default table
    ElementRecord* e = MZioAppendElement(&h, &db);
    DrawParams p = c.Params();
    ASSERT_EQ(1, MZioDrawPre(&db, &p));
    ASSERT_EQ(1, MZioDraw(&db, &p));
    EXPECT_EQ(RGB(255, 255, 0), c.At(100, 90));   // y up: drawing y 10 is pixel row 90
    EXPECT_EQ(RGB(0, 0, 0), c.At(100, 110));

    // Origin and scale move it: pixel = (cx + (x + ox) s, cy - (y + oy) s).
    c.Clear();
    p.originX = 20;
    p.originY = -30;
    p.scale = 2;
    ASSERT_EQ(1, MZioDraw(&db, &p));
    EXPECT_EQ(RGB(255, 255, 0), c.At(100 + 40, 100 - (10 - 30) * 2));

    // Colour override, one element, and the hidden layer.
    c.Clear();
    p = c.Params();
    p.colorOverride = 1;
    p.overrideColor = 2;   // red
    p.drawType = DRAW_ELEMENT;
    p.element = e;
    ASSERT_EQ(1, MZioDraw(&db, &p));
    EXPECT_EQ(RGB(255, 0, 0), c.At(100, 90));
    c.Clear();
    p = c.Params();
    SetLayerBit(db.block.pageInfo0->layers.displayMask, 0, false);
    ASSERT_EQ(1, MZioDraw(&db, &p));
    EXPECT_EQ(RGB(0, 0, 0), c.At(100, 90));
    SetLayerBit(db.block.pageInfo0->layers.displayMask, 0, true);
    // The page display bit.
    SetPageBit(db.block.pageState.pageDisplayMask, 0, false);
    ASSERT_EQ(1, MZioDraw(&db, &p));
    EXPECT_EQ(RGB(0, 0, 0), c.At(100, 90));
}

TEST(EngineDraw, XorTwiceErasesAndMarksDrawTheirElements)
{
    Db db;
    Canvas c;
    ElementRecord a = Line(-50, 0, 50, 0), b = Circle(0, 0, 40);
    ElementRecord* ea = MZioAppendElement(&a, &db);
    MZioAppendElement(&b, &db);
    ElementMark* m = MZioCreateMark(&db);
    MZioSetMark(ea, m);
    DrawParams p = c.Params();
    p.drawType = DRAW_MARK;
    p.mark = m;
    p.xorDraw = 1;
    ASSERT_EQ(1, MZioDraw(&db, &p));
    EXPECT_NE(RGB(0, 0, 0), c.At(100, 100));
    EXPECT_EQ(RGB(0, 0, 0), c.At(100, 60));   // the circle is not in the mark
    ASSERT_EQ(1, MZioDraw(&db, &p));
    EXPECT_EQ(RGB(0, 0, 0), c.At(100, 100));
    MZioDestroyMark(m);
}

TEST(EngineDraw, FramesHighlightAndBadParameters)
{
    Db db;
    Canvas c;
    DrawParams p = c.Params();
    p.paperFrame = 1;
    p.paperColor = 3;   // green
    p.paperLeft = -60;
    p.paperTop = 40;
    p.paperRight = 60;
    p.paperBottom = -40;
    ASSERT_EQ(1, MZioDrawAll(&db, &p, nullptr));
    EXPECT_EQ(RGB(0, 255, 0), c.At(100, 60));   // top edge
    EXPECT_EQ(RGB(0, 0, 0), c.At(100, 100));

    ElementRecord a = Line(-50, -20, 50, -20);
    ElementRecord* e = MZioAppendElement(&a, &db);
    e->displayFlags = ELEMENT_HIGHLIGHTED;
    e->hiliteColor = 257 + 6;   // blue, as the pick dialog sets it
    c.Clear();
    p = c.Params();
    RenderSurface surface{};
    ASSERT_EQ(1, MZioDrawAll(&db, &p, &surface));
    EXPECT_EQ(RGB(0, 0, 255), c.At(100, 120));
    EXPECT_EQ(c.dc, surface.drawDc);
    // With the window's own DC the engine gives the DC back and the surface
    // keeps no handle of it.
    HWND wnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, wnd);
    p = c.Params();
    p.deviceMode = DRAW_DEVICE_WINDOW;
    p.hwnd = wnd;
    p.hdc = nullptr;
    ASSERT_EQ(1, MZioDrawAll(&db, &p, &surface));
    EXPECT_EQ(nullptr, surface.drawDc);
    EXPECT_EQ(wnd, surface.hwnd);
    DestroyWindow(wnd);

    DrawParams bad = c.Params();
    bad.size = 100;
    EXPECT_EQ(0, MZioDraw(&db, &bad));
    bad = c.Params();
    bad.scale = 0;
    EXPECT_EQ(0, MZioDraw(&db, &bad));
    bad = c.Params();
    bad.deviceMode = 7;
    EXPECT_EQ(0, MZioDraw(&db, &bad));
    DrawingDb zero{};
    p = c.Params();
    EXPECT_EQ(0, MZioDraw(&zero, &p));
}

TEST(EngineDraw, TextsAndGroupsDraw)
{
    Db db;
    Canvas c;
    ElementRecord t = Text(-40, -10, "HHHH");
    t.text.height = 30;
    MZioAppendElement(&t, &db);
    DrawParams p = c.Params();
    ASSERT_EQ(1, MZioDraw(&db, &p));
    int lit = 0;
    for (int y = 75; y < 112; ++y)
        for (int x = 55; x < 120; ++x)
            if (c.At(x, y) != RGB(0, 0, 0)) ++lit;
    EXPECT_GT(lit, 20);

    Db db2;
    c.Clear();
    ElementRecord g = Record(ELT_GROUP);
    ElementRecord* group = MZioAppendElement(&g, &db2);
    ElementRecord m = Line(-30, 30, 30, 30);
    MZioAppendMemberElement(&m, group, &db2);
    ASSERT_EQ(1, MZioDraw(&db2, &p));
    EXPECT_EQ(RGB(255, 255, 0), c.At(100, 70));
}

// Each element is drawn in its own colour however the colours alternate, and a text
// between lines takes the text's colour, not the line's before it.
TEST(EngineDraw, NeighbouringElementsKeepTheirOwnColours)
{
    Db db;
    Canvas c;
    const struct {
        int row;
        int color;
        COLORREF rgb;
    } rows[] = {
        {-60, 2, RGB(255, 0, 0)}, {-50, 3, RGB(0, 255, 0)}, {-40, 2, RGB(255, 0, 0)},
        {-30, 6, RGB(0, 0, 255)}, {-20, 6, RGB(0, 0, 255)}, {-10, 4, RGB(255, 255, 0)},
    };
    for (const auto& r : rows) {
        ElementRecord line = Line(-90, r.row, -10, r.row);
        line.style.color = int16_t(r.color);
        MZioAppendElement(&line, &db);
    }
    ElementRecord t = Text(0, 20, "HHHH");
    t.text.height = 30;
    t.text.color = 3;   // green, after a yellow line
    MZioAppendElement(&t, &db);
    ElementRecord last = Line(-90, 60, -10, 60);
    last.style.color = 7;   // magenta, after the text
    MZioAppendElement(&last, &db);
    ElementRecord dot = Line(50, -70, 50, -70);   // no length: still one pixel
    dot.style.color = 5;
    MZioAppendElement(&dot, &db);

    DrawParams p = c.Params();
    ASSERT_EQ(1, MZioDraw(&db, &p));
    for (const auto& r : rows) EXPECT_EQ(r.rgb, c.At(50, 100 - r.row)) << "row " << r.row;
    EXPECT_EQ(RGB(255, 0, 255), c.At(50, 40));
    EXPECT_EQ(RGB(0, 255, 255), c.At(150, 170));
    int green = 0, other = 0;
    for (int y = 50; y < 82; ++y)
        for (int x = 100; x < 170; ++x) {
            const COLORREF px = c.At(x, y);
            if (px == RGB(0, 255, 0)) ++green;
            else if (GetRValue(px) || GetBValue(px)) ++other;   // smoothed edges are darker greens
        }
    EXPECT_GT(green, 20);
    EXPECT_EQ(other, 0);
}

// The line-width word: every pen one pixel (1), moderate widths that stay put at any
// zoom (2), paper widths grown with the zoom (0, and any unknown value); the paper
// frame one pixel in every mode.
TEST(EngineDraw, PenWidthsFollowTheLineWidthWord)
{
    Db db;
    Canvas c;
    db.block.pageInfo0->drawing.scale = 1.0;
    const struct {
        int pen;
        double mm;
        double y;
        int color;
        COLORREF rgb;
    } pens[] = {{0, 0.13, 5, 2, RGB(255, 0, 0)}, {4, 0.5, 0, 4, RGB(255, 255, 0)}, {8, 2.0, -5, 6, RGB(0, 0, 255)}};
    for (const auto& pen : pens) {
        ASSERT_DOUBLE_EQ(pen.mm, db.block.pageInfo0->penWidths[pen.pen]);
        ElementRecord l = Line(-5, pen.y, 5, pen.y);
        l.style.lineWidth = uint8_t(pen.pen);
        l.style.color = int16_t(pen.color);
        MZioAppendElement(&l, &db);
    }
    const struct {
        int word;
        double scale;
        int widths[3];   // 0.13, 0.5 and 2.0 mm
    } cases[] = {
        {0, 2, {1, 1, 4}}, {0, 12, {2, 6, 24}}, {7, 12, {2, 6, 24}},
        {1, 2, {1, 1, 1}}, {1, 12, {1, 1, 1}},
        {2, 2, {1, 2, 4}}, {2, 12, {1, 2, 4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "word " << k.word << " scale " << k.scale);
        c.Clear();
        DrawParams p = c.Params();
        p.lineWidthSize = k.word;
        p.scale = k.scale;
        p.visLeft = p.visBottom = -100 / k.scale;
        p.visRight = p.visTop = 100 / k.scale;
        p.paperFrame = 1;
        p.paperColor = 7;   // magenta
        p.paperLeft = p.paperBottom = -90 / k.scale;
        p.paperRight = p.paperTop = 90 / k.scale;
        ASSERT_EQ(1, MZioDrawAll(&db, &p, nullptr));
        for (int i = 0; i < 3; ++i) {
            int lit = 0;
            for (int y = 0; y < 200; ++y) lit += c.At(100, y) == pens[i].rgb;
            EXPECT_EQ(k.widths[i], lit) << pens[i].mm << " mm";
        }
        int frame = 0;
        for (int y = 0; y < 200; ++y) frame += c.At(100, y) == RGB(255, 0, 255);
        EXPECT_EQ(2, frame) << "paper frame, top and bottom edges";
    }
}
