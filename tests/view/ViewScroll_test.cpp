/*
 * Checks how a drawing view's origin and scale in slot 0 respond to fit-to-paper, scroll-bar
 * codes, wheel and zoom commands, middle-button panning, edge scrolling and drawing information.
 * SetUp activates a new view at scale 2 with its origin at 0, turns the edge buttons off and sets
 * both scroll ranges to 0–100. Ex and Ey give the visible extent in drawing units, and most
 * expectations are fractions of them. Because the tests change the pending event, most end by
 * clearing it.
 */
#include "view/ViewFixture.h"

#include <memory>

#include "cmdhost/HostInterface.h"
#include "engine/EngineDb.h"
#include "view/ViewInput.h"
#include "view/ViewScroll.h"

namespace {

class ViewScrollTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        g_sysParam.bScTestBtn = 0;
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(m_view)), 0);
        ASSERT_EQ(GetActiveView(), m_view);
        m_r = GetViewInfo(m_view);
        m_r->curSlot = 0;
        m_r->slot0 = ViewSlot{0.0, 0.0, 2.0};
        GetClientRect(m_view, &m_rc);
        SetScrollRange(m_view, SB_HORZ, 0, 100, FALSE);
        SetScrollRange(m_view, SB_VERT, 0, 100, FALSE);
    }

    // Visible extents in drawing units.
    double Ex() const { return (m_rc.right - 1) / m_r->slot0.scale; }
    double Ey() const { return (m_rc.bottom - 1) / m_r->slot0.scale; }

    void SetPaper(double x, double y, int originMode) {
        auto info = std::make_unique<PageInfo>();
        MZioGetDBInfo(info.get(), m_r->pDb);
        info->drawing.extentX = x;
        info->drawing.extentY = y;
        info->drawing.originMode = originMode;
        MZioSetDBInfo(info.get(), m_r->pDb);
    }

    HWND m_view = nullptr;
    PDBINFO* m_r = nullptr;
    RECT m_rc = {};
};

TEST(FitScaleTest, ScaleOfTheTighterSide) {
    struct {
        int aw, ah;
        double w, h, scale;
    } cases[] = {
        {780, 580, 420, 297, 780.0 / 420},      // landscape A3 with the scroll bars
        {740, 540, 420, 297, 740.0 / 420},      // ... with the edge buttons
        {580, 780, 420, 297, 580.0 / 420},
        {780, 580, 297, 420, 580.0 / 420},
        {100, 100, 1, 1, 100.0},
    };
    // FitScale takes the smaller of the two ratios. Example: 780 / 420 and 580 / 297; the first is
    // smaller, so it decides.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(FitScale(c.aw, c.ah, c.w, c.h), c.scale);
}

TEST_F(ViewScrollTest, StandardViewFitsThePaper) {
    struct {
        int buttons;
        double x, y;
        int originMode;
    } cases[] = {{0, 420, 297, 1}, {1, 420, 297, 1}, {0, 297, 420, 0}, {0, 0, 50, 1}};
    for (const auto& c : cases) {
        g_sysParam.bScTestBtn = c.buttons;
        SetPaper(c.x, c.y, c.originMode);
        m_r->slot0 = ViewSlot{5.0, 6.0, 7.0};
        g_cmdEvent.event = 0;
        SetScrollPos(m_view, SB_HORZ, 10, FALSE);
        ASSERT_EQ(FitViewToPaper(), 1);
        // The fit leaves 20 pixels free, or 60 with edge buttons. A paper with a zero side counts
        // as 1 × 1, and origin mode 1 centres the origin at -W / 2, -H / 2.
        const int margin = c.buttons ? 60 : 20;
        const double W = c.x && c.y ? c.x : 1.0, H = c.x && c.y ? c.y : 1.0;
        const double scale = (std::min)((m_rc.right - margin) / W, (m_rc.bottom - margin) / H);
        EXPECT_DOUBLE_EQ(m_r->slot0.scale, scale);
        EXPECT_DOUBLE_EQ(m_r->slot0.ox, c.originMode ? -W / 2 : 0.0);
        EXPECT_DOUBLE_EQ(m_r->slot0.oy, c.originMode ? -H / 2 : 0.0);
        // The scale before the fit is kept in prevSlot0, the scroll position is reset to 50, and a
        // redraw is requested.
        EXPECT_DOUBLE_EQ(m_r->prevSlot0.scale, 7.0);
        EXPECT_EQ(m_r->clientWidth, m_rc.right);
        EXPECT_EQ(GetScrollPos(m_view, SB_HORZ), 50);
        EXPECT_EQ(g_cmdEvent.event, PEV_REDRAW);
    }
    g_cmdEvent.event = 0;
}

TEST_F(ViewScrollTest, ScrollBarCodesMoveTheOrigin) {
    struct {
        int buttons, bar, code, pos, thumb;
        int newPos;
        // Example: SB_LINELEFT at position 50 moves the bar to 47 and adds 3 hundredths of Ex to
        // ox. At 0 the bar stays put but the view still moves 5. Edge buttons make the move 15 and
        // leave the bar alone; pages move 10, and SB_THUMBTRACK moves nothing.
        double steps;  // hundredths of the visible extent added to the origin
    } cases[] = {
        {0, SB_HORZ, SB_LINELEFT, 0, 0, 0, 5},
        {1, SB_HORZ, SB_LINELEFT, 50, 0, 50, 15},
        {0, SB_HORZ, SB_LINELEFT, 50, 0, 47, 3},
        {0, SB_HORZ, SB_LINERIGHT, 100, 0, 100, -5},
        {0, SB_HORZ, SB_LINERIGHT, 40, 0, 43, -3},
        {0, SB_HORZ, SB_PAGERIGHT, 95, 0, 100, -10},
        {0, SB_HORZ, SB_PAGELEFT, 5, 0, 0, 10},
        {0, SB_HORZ, SB_THUMBPOSITION, 50, 70, 70, -20},
        {0, SB_HORZ, SB_THUMBTRACK, 50, 70, 50, 0},
        {0, SB_VERT, SB_LINEUP, 0, 0, 0, -5},
        {0, SB_VERT, SB_LINEDOWN, 50, 0, 53, 3},
        {1, SB_VERT, SB_LINEDOWN, 50, 0, 50, 15},
        {0, SB_VERT, SB_PAGEUP, 4, 0, 0, -10},
        {0, SB_VERT, SB_THUMBPOSITION, 50, 60, 60, 10},
    };
    for (const auto& c : cases) {
        g_sysParam.bScTestBtn = c.buttons;
        m_r->slot0 = ViewSlot{0.0, 0.0, 2.0};
        SetScrollPos(m_view, c.bar, c.pos, FALSE);
        g_viewScrolled = 0;
        const UINT msg = c.bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
        SendMessageA(m_view, msg, MAKEWPARAM(c.code, c.thumb), 0);
        const double moved = c.bar == SB_HORZ ? m_r->slot0.ox : m_r->slot0.oy;
        const double extent = c.bar == SB_HORZ ? Ex() : Ey();
        EXPECT_NEAR(moved, extent / 100 * c.steps, 1e-9) << c.code << " at " << c.pos;
        EXPECT_EQ(GetScrollPos(m_view, c.bar), c.newPos) << c.code << " at " << c.pos;
        // The scrolled flag is set whenever the origin moved, and the origin before the move is
        // saved in prevSlot0.
        EXPECT_EQ(g_viewScrolled, c.steps != 0 ? 1 : 0) << c.code;
        if (c.steps != 0) { EXPECT_DOUBLE_EQ(m_r->prevSlot0.ox, 0.0); }
    }
    g_cmdEvent.event = 0;
}

TEST_F(ViewScrollTest, WithLayerTilesTheVerticalBarPagesTheTiles) {
    m_r->tilesMode = 2;
    m_r->tilePage = 5;
    m_r->tileScrollPage = 1;
    SetScrollRange(m_view, SB_VERT, 1, 3, FALSE);
    SetScrollPos(m_view, SB_VERT, 1, FALSE);
    // In tile mode the vertical bar pages the tiles: tileScrollPage follows the bar, and tilePage
    // and the origin stay unchanged.
    SendMessageA(m_view, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(m_view, SB_VERT), 2);
    EXPECT_EQ(m_r->tileScrollPage, 2);
    EXPECT_EQ(m_r->tilePage, 5);
    // Thumb position 9 lies beyond the range 1 to 3, and both the bar and the tile page are
    // expected to stop at 3.
    SendMessageA(m_view, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9), 0);
    EXPECT_EQ(GetScrollPos(m_view, SB_VERT), 3);
    EXPECT_EQ(m_r->tileScrollPage, 3);
    EXPECT_DOUBLE_EQ(m_r->slot0.oy, 0.0);
    m_r->tilesMode = 0;
    g_cmdEvent.event = 0;
}

TEST_F(ViewScrollTest, WheelAndZoomCommandsKeepTheCentre) {
    struct {
        UINT msg;
        WPARAM wParam;
        int wheelType;
        double factor;
    } cases[] = {
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 1.4},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0, 1 / 1.4},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 1, 1 / 1.4},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 0, 1.0},
        {WM_COMMAND, 1004, 0, 1.4},
        {WM_COMMAND, 1013, 0, 1.4},
        {WM_COMMAND, 1005, 0, 1 / 1.4},
    };
    for (const auto& c : cases) {
        g_sysParam.iMouseWheelZoomType = c.wheelType;
        m_r->slot0 = ViewSlot{10.0, -20.0, 2.0};
        // With the cursor at the centre of the view the zoom keeps the origin, so only the scale
        // differs.
        g_lastMousePt.x = static_cast<short>(m_rc.right / 2);
        g_lastMousePt.y = static_cast<short>(m_rc.bottom / 2);
        SendMessageA(m_view, c.msg, c.wParam, 0);
        EXPECT_NEAR(m_r->slot0.scale, 2.0 * c.factor, 1e-12) << c.msg << " " << c.wParam;
        EXPECT_NEAR(m_r->slot0.ox, 10.0, 1e-9);
        EXPECT_NEAR(m_r->slot0.oy, -20.0, 1e-9);
    }
    g_cmdEvent.event = 0;
}

TEST_F(ViewScrollTest, MiddleButtonPanFollowsTheCursor) {
    m_r->slot0 = ViewSlot{0.0, 0.0, 2.0};
    const double ex = Ex(), ey = Ey();
    // Dragging from (100, 100) to (110, 95) is expected to add 10 pixels' worth of Ex / width to
    // ox and 5 pixels' worth of Ey / height to oy.
    ASSERT_EQ(PanViewByCursorFrom(m_view, 100, 100, 110, 95), 1);
    EXPECT_NEAR(m_r->slot0.ox, 10 * ex / m_rc.right, 1e-9);
    EXPECT_NEAR(m_r->slot0.oy, 5 * ey / m_rc.bottom, 1e-9);
    // The drawing point that was under the cursor moved with it (to within a pixel).
    double x0, y0;
    // Pixel (300, 300) under the old slot is expected to end near (310, 295): it moves with the
    // cursor.
    PixelToDrawing(ViewSlot{0.0, 0.0, 2.0}, m_rc.right, m_rc.bottom, 300, 300, &x0, &y0);
    int px, py;
    DrawingToPixel(m_r->slot0, m_rc.right, m_rc.bottom, x0, y0, &px, &py);
    EXPECT_NEAR(px, 310, 1);
    EXPECT_NEAR(py, 295, 1);
}

TEST_F(ViewScrollTest, EdgeScrollSteps) {
    struct {
        int buttons, direction;
        double dx, dy;
    } cases[] = {{0, 1, 0, 5}, {0, 2, 0, -5}, {0, 3, -5, 0}, {1, 4, 15, 0}, {0, 9, 0, 0}};
    for (const auto& c : cases) {
        g_sysParam.bScTestBtn = c.buttons;
        m_r->slot0 = ViewSlot{0.0, 0.0, 2.0};
        ASSERT_EQ(ScrollViewAtEdge(c.direction, m_view), 1);
        EXPECT_NEAR(m_r->slot0.ox, Ex() / 100 * c.dx, 1e-9) << c.direction;
        EXPECT_NEAR(m_r->slot0.oy, Ey() / 100 * c.dy, 1e-9) << c.direction;
    }
}

TEST_F(ViewScrollTest, DrawingInformationFitsTheViewItWasGiven) {
    HWND other = NewWindow();
    ASSERT_NE(other, nullptr);
    SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(m_view)), 0);
    ASSERT_EQ(GetActiveView(), m_view);
    PDBINFO* ro = GetViewInfo(other);
    ro->slot0 = ViewSlot{1.0, 2.0, 3.0};
    m_r->slot0 = ViewSlot{4.0, 5.0, 6.0};
    // The information is applied to the view given, not the active one: other's scale changes, it
    // is marked modified and its untitled number becomes 0, while m_view's slot is left as it was.
    ASSERT_EQ(ApplyDrawingInfoToView(0, other), 1);
    EXPECT_NE(ro->slot0.scale, 3.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, 6.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.ox, 4.0);
    EXPECT_EQ(ro->modified, 1);
    EXPECT_EQ(ro->untitledNo, 0);
    g_cmdEvent.event = 0;
}

}  // namespace
