/*
 * Checks the functions that paint the layout picture, view thumbnails, single elements and marked
 * elements into a device context, and the conversions between drawing and client coordinates. The
 * fixture supplies the drawing database, a drawing view, a frame that is not a drawing view, and
 * per-view slots. Each test paints onto a white Canvas and counts or probes pixels. Requests
 * travel in a CmdRequest whose INT_PTR fields carry the device context (nPage), the drawing box
 * (pElement), the pixel RECT (nFlag) and the element or mark (pMark).
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "view/PictureFixture.h"

#include "cmdhost/HostInterface.h"
#include "view/DeviceContextDraw.h"

namespace {

using viewtest::Canvas;
using viewtest::kBlue;
using viewtest::kBlueRgb;
using viewtest::kRed;
using viewtest::kRedRgb;

class DeviceContextDrawTest : public viewtest::PictureFixture {};

// The expected scale is the smaller of (width - 10) / paper width and (height - 5) / paper height.
// A side whose allowance leaves nothing, or a paper side of 0, yields 0 unless the other side can
// still decide.
TEST(LayoutFitScaleTest, FitsThePaperWithItsAllowance) {
    DrawingInfo info = {};
    const struct {
        double w, h;
        int cw, ch;
        double scale;
    } cases[] = {
        {297, 210, 210, 150, std::fmin(200.0 / 297, 145.0 / 210)},   // A4 landscape: 0.673...
        {297, 210, 10, 150, 0.0},                                    // no width left
        {297, 210, 210, 4, 0.0},                                     // (4 - 5) is negative
        {0, 210, 210, 150, 145.0 / 210},                             // no width: the height decides
        {0, 0, 210, 150, 0.0},                                       // no paper: no scale
    };
    for (const auto& c : cases) {
        info.extentX = c.w;
        info.extentY = c.h;
        EXPECT_DOUBLE_EQ(LayoutFitScale(info, c.cw, c.ch), c.scale) << c.w << "x" << c.h << " in " << c.cw;
    }
    info.extentX = 297;
    info.extentY = 210;
    // 200 / 297 = 0.6734 is below 145 / 210 = 0.6905, so the width decides for A4 landscape.
    EXPECT_NEAR(LayoutFitScale(info, 210, 150), 0.6734, 1e-4);
}

TEST_F(DeviceContextDrawTest, LayoutPictureCentresThePaper) {
    ASSERT_NE(viewtest::AddLine(m_db, -100, 50, 100, 50, kRed), nullptr);
    const double u = std::fmin(200.0 / 297, 145.0 / 210);
    for (int originMode : {0, 1}) {
        Info().originMode = originMode;
        // With the origin at the lower-left corner the same line lies half a paper lower and left.
        const double shiftX = originMode ? 297.0 / 2 : 0.0, shiftY = originMode ? 210.0 / 2 : 0.0;
        Canvas c(210, 150);
        ASSERT_EQ(DrawLayoutViewToDC(c.Dc(), 0, 0, 210, 150), 1);
        // The canvas centre is (105, 75) and y grows downward. In mode 0 the point is (105, 75 -
        // round(50 * 0.6734)) = (105, 41). In mode 1 it is (105 - 100, 75 + 37) = (5, 112).
        const int y = 75 - int(std::lround((50 - shiftY) * u));
        const int x = 105 + int(std::lround((0 - shiftX) * u));
        EXPECT_TRUE(c.Near(x, y, kRedRgb)) << "origin mode " << originMode;
        // The line lies at y = 50, so the paper centre itself stays unpainted.
        EXPECT_FALSE(c.Near(105, 75, kRedRgb));
    }
}

TEST_F(DeviceContextDrawTest, ThumbnailShowsTheViewOrItsWholePaper) {
    ASSERT_NE(viewtest::AddLine(m_db, -60, 0, 60, 0, kBlue), nullptr);
    Canvas c(176, 126);
    ASSERT_EQ(DrawViewThumbnail(m_view, 0, 0, c.Dc()), 1);
    // Over 20 blue pixels shows that the line is drawn and not just a dot.
    EXPECT_GT(c.Count(kBlueRgb), 20);
    EXPECT_TRUE(c.Near(88, 63, kBlueRgb));
    // A view without client area (its window minimised) gives a picture of its whole paper.
    RECT old = {};
    GetClientRect(m_view, &old);
    MoveWindow(m_view, 0, 0, 0, 0, FALSE);
    c.Clear();
    ASSERT_EQ(DrawViewThumbnail(m_view, 0, 0, c.Dc()), 1);
    // 176 / 297 = 0.5926 is below 126 / 210 = 0.6, so the width sets the whole-paper scale.
    const double u = std::fmin(176.0 / 297, 126.0 / 210);
    EXPECT_TRUE(c.Near(88, 63, kBlueRgb));
    // 55 units become 32 pixels and lie inside the line's 60-unit half. 65 units become 38 pixels
    // and lie past its end.
    EXPECT_TRUE(c.Near(88 + int(55 * u), 63, kBlueRgb));
    EXPECT_FALSE(c.Near(88 + int(65 * u), 63, kBlueRgb));
    // Restores the client size so that later tests in the fixture see the view as it was.
    MoveWindow(m_view, 0, 0, old.right, old.bottom, FALSE);
}

TEST_F(DeviceContextDrawTest, VisibleRectIsRelativeToThePaperCentre) {
    RECT rc;
    GetClientRect(m_view, &rc);
    // With slot 0 set this way, each edge is the client half-size divided by 2 and shifted by (10,
    // -5). A 400 x 300 client gives (-90, 70, 110, -80).
    SetSlot(0, 2.0, -10.0, 5.0);
    double v[4];
    ASSERT_EQ(GetViewVisibleRect(m_view, v), 1);
    const int cx = rc.right / 2, cy = rc.bottom / 2;
    EXPECT_DOUBLE_EQ(v[0], -cx / 2.0 + 10.0);
    EXPECT_DOUBLE_EQ(v[1], cy / 2.0 - 5.0);
    EXPECT_DOUBLE_EQ(v[2], (rc.right - cx) / 2.0 + 10.0);
    EXPECT_DOUBLE_EQ(v[3], (cy - rc.bottom) / 2.0 - 5.0);
    Info().originMode = 1;
    double w[4];
    ASSERT_EQ(GetViewVisibleRect(m_view, w), 1);
    EXPECT_DOUBLE_EQ(w[0], v[0] - 297.0 / 2);
    EXPECT_DOUBLE_EQ(w[1], v[1] - 210.0 / 2);
    // A frame that is not a drawing view gets 0.
    EXPECT_EQ(GetViewVisibleRect(m_frame, w), 0);
}

TEST_F(DeviceContextDrawTest, DrawingRectToClientUsesTheCurrentSlot) {
    SetSlot(0, 1.0, 0.0, 0.0);
    SetSlot(2, 4.0, -10.0, 20.0);   // slot 2 is current
    RECT client;
    GetClientRect(m_view, &client);
    double box[4] = {10.0, -20.0, 12.5, -10.0};
    RECT out = {};
    CmdRequest req = {};
    req.hView = m_view;
    req.pElement = reinterpret_cast<INT_PTR>(box);
    req.nFlag = reinterpret_cast<INT_PTR>(&out);
    // The output follows slot 2, not slot 0. 2.5 units across become 10 pixels and 10 units down
    // become 40 pixels, a factor of 4.
    ASSERT_EQ(DrawingRectToClient(0, 0, &req), 1);
    EXPECT_EQ(out.left, client.right / 2 + 0);
    EXPECT_EQ(out.top, client.bottom / 2 - 0);
    EXPECT_EQ(out.right, client.right / 2 + 10);
    EXPECT_EQ(out.bottom, client.bottom / 2 - 40);
}

TEST_F(DeviceContextDrawTest, ElementAndMarkFitTheirBox) {
    ElementRecord* line = viewtest::AddLine(m_db, 0, 0, 40, 0, kRed);
    ASSERT_NE(line, nullptr);
    Canvas c(100, 60);
    double box[4] = {0, 0, 40, 0};   // zero height: the horizontal ratio decides
    RECT rc = {10, 10, 90, 50};
    CmdRequest req = {};
    req.hWnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(kBlue));   // the colour number at +0
    req.nPage = reinterpret_cast<INT_PTR>(c.Dc());
    req.hView = m_view;
    req.pElement = reinterpret_cast<INT_PTR>(box);
    req.nFlag = reinterpret_cast<INT_PTR>(&rc);
    req.pMark = reinterpret_cast<INT_PTR>(line);
    ASSERT_EQ(DrawElementToDC(m_view, 0, &req), 1);
    // Scale 80 / 40 = 2: the 40-unit line spans the rectangle, in the request's colour.
    EXPECT_TRUE(c.Near(12, 30, kBlueRgb));
    EXPECT_TRUE(c.Near(88, 30, kBlueRgb));
    EXPECT_EQ(c.Count(kRedRgb), 0);

    // The mark is created on the same database and holds only the line. It is destroyed at the end
    // of the test.
    ElementMark* mark = MZioCreateMark(m_db);
    MZioSetMark(line, mark);
    c.Clear();
    req.pMark = reinterpret_cast<INT_PTR>(mark);
    // The marked line is drawn in its own red, although the request still carries blue.
    ASSERT_EQ(DrawMarkToDC(m_view, 0, &req), 1);
    EXPECT_TRUE(c.Near(50, 30, kRedRgb));
    MZioDestroyMark(mark);
}

TEST_F(DeviceContextDrawTest, RasterDrawSkipsOtherElements) {
    ASSERT_NE(viewtest::AddLine(m_db, -10, 0, 10, 0, kRed), nullptr);
    Canvas c(100, 60);
    double box[4] = {-10, -10, 10, 10};
    RECT rc = {0, 0, 100, 60};
    CmdRequest req = {};
    req.nPage = reinterpret_cast<INT_PTR>(c.Dc());
    req.hView = m_view;
    req.pElement = reinterpret_cast<INT_PTR>(box);
    req.nFlag = reinterpret_cast<INT_PTR>(&rc);
    // The raster pass returns success but leaves the line unpainted, so all 6000 pixels stay
    // white.
    EXPECT_EQ(DrawRasterElementsToDC(m_view, 0, &req), 1);
    EXPECT_EQ(c.Count(kRedRgb), 0);
    EXPECT_EQ(c.Count(RGB(255, 255, 255)), 100 * 60);
}

// Requests that must draw and write nothing.
TEST_F(DeviceContextDrawTest, BadRequestsDrawAndWriteNothing) {
    ElementRecord* line = viewtest::AddLine(m_db, 0, 0, 40, 0, kRed);
    ElementMark* mark = MZioCreateMark(m_db);
    MZioSetMark(line, mark);
    Canvas c(100, 60);
    double box[4] = {0, 0, 40, 20};
    double point[4] = {5, 5, 5, 5};
    RECT good = {0, 0, 100, 60};
    RECT thin = {0, 0, 100, 4};
    const INT_PTR unreadable = 0x10;
    const INT_PTR dc = reinterpret_cast<INT_PTR>(c.Dc());
    const INT_PTR goodBox = reinterpret_cast<INT_PTR>(box), pointBox = reinterpret_cast<INT_PTR>(point);
    const INT_PTR goodRect = reinterpret_cast<INT_PTR>(&good), thinRect = reinterpret_cast<INT_PTR>(&thin);
    const struct {
        const char* name;
        HWND view;
        INT_PTR dc, box, rect;
    } cases[] = {
        {"null box", m_view, dc, 0, goodRect},
        {"unreadable box", m_view, dc, unreadable, goodRect},
        {"null rect", m_view, dc, goodBox, 0},
        {"unreadable rect", m_view, dc, goodBox, unreadable},
        {"not a drawing view", m_frame, dc, goodBox, goodRect},
        {"point-sized box", m_view, dc, pointBox, goodRect},
        {"rect under 5 pixels", m_view, dc, goodBox, thinRect},
        {"invalid device context", m_view, 0x1234, goodBox, goodRect},
    };
    // Every case must make both the mark draw and the raster draw return 0. The white count then
    // proves that none of them painted anything.
    for (const auto& k : cases) {
        CmdRequest req = {};
        req.nPage = k.dc;
        req.hView = k.view;
        req.pElement = k.box;
        req.nFlag = k.rect;
        req.pMark = reinterpret_cast<INT_PTR>(mark);
        EXPECT_EQ(DrawMarkToDC(k.view, 0, &req), 0) << k.name;
        EXPECT_EQ(DrawRasterElementsToDC(k.view, 0, &req), 0) << k.name;
        req.pMark = reinterpret_cast<INT_PTR>(line);
        // The element's own fit has no 5-pixel allowance: a thin rectangle still draws.
        if (k.rect != thinRect) EXPECT_EQ(DrawElementToDC(k.view, 0, &req), 0) << k.name;
        else c.Clear();
        EXPECT_EQ(c.Count(RGB(255, 255, 255)), 100 * 60) << k.name;
    }
    MZioDestroyMark(mark);

    // The conversion writes its RECT only for a request it can answer.
    void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DWORD previous = 0;
    // The read-only page gives the conversion a RECT pointer it cannot write to.
    ASSERT_TRUE(VirtualProtect(page, 4096, PAGE_READONLY, &previous));
    // The -7 sentinel lets memcmp prove that a refused conversion left the output untouched.
    const RECT untouched = {-7, -7, -7, -7};
    RECT out = untouched;
    const INT_PTR outRect = reinterpret_cast<INT_PTR>(&out);
    const struct {
        const char* name;
        HWND view;
        INT_PTR box, rect;
    } conversions[] = {
        {"null box", m_view, 0, outRect},
        {"unreadable box", m_view, unreadable, outRect},
        {"null rect", m_view, goodBox, 0},
        {"read-only rect", m_view, goodBox, reinterpret_cast<INT_PTR>(page)},
        {"not a drawing view", m_frame, goodBox, outRect},
    };
    for (const auto& k : conversions) {
        CmdRequest req = {};
        req.hView = k.view;
        req.pElement = k.box;
        req.nFlag = k.rect;
        EXPECT_EQ(DrawingRectToClient(0, 0, &req), 0) << k.name;
        EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0) << k.name;
    }
    EXPECT_EQ(DrawingRectToClient(0, 0, nullptr), 0);
    // A request pointer that cannot be read is refused in the same way as a null one.
    EXPECT_EQ(DrawingRectToClient(0, 0, reinterpret_cast<CmdRequest*>(unreadable)), 0);
    VirtualFree(page, 0, MEM_RELEASE);

    // Without a view record the layout picture and the loupe draw nothing.
    ClearViewList();
    // After ClearViewList no view record exists, so both calls return 0 and the canvas stays
    // white.
    EXPECT_EQ(DrawLayoutViewToDC(c.Dc(), 0, 0, 100, 60), 0);
    EXPECT_EQ(DrawLoupeToDC(m_frame, 0, 0, c.Dc(), 0, 0, 10, 10), 0);
    EXPECT_EQ(c.Count(RGB(255, 255, 255)), 100 * 60);
}

}  // namespace
