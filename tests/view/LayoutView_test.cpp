/*
 * Tests the layout view and the loupe. The layout view is a popup that shows the drawing fitted to
 * its client; a click or drag in it sets the main view's slot 0. The loupe is a popup that, after
 * a WM_COMMAND with id 2222, holds a box centred on the key cursor and turns its mouse messages
 * into command events. ClipLayoutFrame and LayoutBoxToDrawing are checked directly. The fixture
 * creates both windows over PictureFixture's A4 view and restores the grid flag and command event
 * that it changes. Tests read slot 0, g_loupeState, g_cmdEvent and captured client pixels.
 */
#include <algorithm>
#include <cmath>

#include "view/PictureFixture.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptCmdRun.h"
#include "cmdhost/MarkServices.h"
#include "core/CadSystem.h"
#include "core/FrameFlags.h"
#include "view/DeviceContextDraw.h"
#include "view/KeyCursor.h"
#include "view/LayoutView.h"
#include "view/LoupeWnd.h"
#include "view/ViewGrid.h"

namespace {

using viewtest::ClientCapture;
using viewtest::kBlue;
using viewtest::kBlueRgb;
using viewtest::kRedRgb;

// The client is 200 by 150. An edge wholly outside the client is dropped, and a kept edge is
// clamped to 0 and to the client width or height. Edges come out in the order top, bottom, left,
// right. For example, "top above" loses its top edge and its sides start at y = 0.
TEST(LayoutFrameTest, EdgesOutsideTheClientAreDropped) {
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        int n;
        int lines[4][4];
    } cases[] = {
        {"inside", 10, 20, 100, 80, 4, {{10, 20, 100, 20}, {10, 80, 100, 80}, {10, 20, 10, 80}, {100, 20, 100, 80}}},
        {"top above", 10, -30, 100, 80, 3, {{10, 80, 100, 80}, {10, 0, 10, 80}, {100, 0, 100, 80}}},
        {"wider than the client", -50, 20, 400, 80, 2, {{0, 20, 200, 20}, {0, 80, 200, 80}}},
        {"bottom below", 10, 20, 100, 500, 3, {{10, 20, 100, 20}, {10, 20, 10, 150}, {100, 20, 100, 150}}},
        {"left of the client", -90, 20, -10, 80, 0, {}},
        {"below the client", 10, 160, 100, 200, 0, {}},
    };
    for (const auto& c : cases) {
        int lines[4][4] = {};
        ASSERT_EQ(ClipLayoutFrame(c.x1, c.y1, c.x2, c.y2, 200, 150, lines), c.n) << c.name;
        for (int i = 0; i < c.n; ++i)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[i][k], c.lines[i][k]) << c.name << " line " << i;
    }
}

// The client centre is pixel (100, 60) at 0.5 pixels a unit. Pixel x 50 gives (50 - 100) / 0.5 =
// -100, and pixel y 40 gives (60 - 40) / 0.5 = 40. a is the box's left and top and b its right and
// bottom, whatever the corner order. Origin mode 1 adds half the extent, (200, 150).
TEST(LayoutFrameTest, BoxToDrawingFollowsTheOriginFlag) {
    DrawingInfo info = {};
    info.extentX = 400;
    info.extentY = 300;
    const int box[4] = {150, 90, 50, 40};   // corners in any order
    for (int origin : {0, 1}) {
        info.originMode = origin;
        double a[2], b[2];
        LayoutBoxToDrawing(box, 100, 60, 0.5, &info, a, b);
        const double sx = origin ? 200 : 0, sy = origin ? 150 : 0;
        EXPECT_DOUBLE_EQ(a[0], -100 + sx);
        EXPECT_DOUBLE_EQ(a[1], 40 + sy);
        EXPECT_DOUBLE_EQ(b[0], 100 + sx);
        EXPECT_DOUBLE_EQ(b[1], -60 + sy);
    }
}

class LayoutLoupeTest : public viewtest::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // Other tests of this program start and end the system, which registers the classes
        // and takes them away again.
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA found = {};
        if (!GetClassInfoA(inst, "#LAYOUTVIEW#", &found) || !GetClassInfoA(inst, "#ROUPEVIEW#", &found)) {
            UnregisterLayoutViewClasses(inst);
            ASSERT_TRUE(RegisterLayoutViewClasses(inst));
        }
        // The windows are created at zero size; WindowsOpenWhereTheSettingsSay expects them to
        // take these sizes.
        g_sysParam.WINDOW_LAYOUTVIEW_WIDTH = 300;
        g_sysParam.WINDOW_LAYOUTVIEW_HEIGHT = 270;
        g_sysParam.bScTestBtn = 0;
        const DWORD style = WS_POPUPWINDOW | WS_DLGFRAME | WS_THICKFRAME;
        g_layoutViewWnd = CreateWindowExA(0, "#LAYOUTVIEW#", "Layout View", style, 0, 0, 0, 0, m_frame, nullptr,
                                          GetModuleHandleA(nullptr), nullptr);
        g_loupeWnd = CreateWindowExA(0, "#ROUPEVIEW#", "loupe", style, 0, 0, 0, 0, m_frame, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(g_layoutViewWnd, nullptr);
        ASSERT_NE(g_loupeWnd, nullptr);
        // This clears any box left by an earlier test, so that BoxZoomAndRememberedBox starts with
        // none.
        g_layoutView.boxRemembered = 0;
        GetCadSystem().m_bKeyCursor = 1;
        g_interruptActive = 0;
        g_keyCursor = KeyCursor{0.0, 0.0, 0.0, 0};
        // The grid flag and command event are saved here and restored in TearDown, because the
        // tests change both.
        m_savedGrid = g_gridOn;
        m_savedEvent = g_cmdEvent;
    }
    void TearDown() override {
        DestroyWindow(g_layoutViewWnd);
        DestroyWindow(g_loupeWnd);
        g_layoutViewWnd = g_loupeWnd = nullptr;
        GetCadSystem().m_bKeyCursor = 0;
        g_gridOn = m_savedGrid;
        g_cmdEvent = m_savedEvent;
        g_keyClick = 0;
        PictureFixture::TearDown();
    }
    // Every message carries MK_LBUTTON, including the moves.
    static void Click(HWND h, UINT msg, int x, int y) { SendMessageA(h, msg, MK_LBUTTON, MAKELPARAM(x, y)); }
    // One move lies between the press and the release.
    void Drag(int x0, int y0, int x1, int y1) {
        Click(g_layoutViewWnd, WM_LBUTTONDOWN, x0, y0);
        Click(g_layoutViewWnd, WM_MOUSEMOVE, x1, y1);
        Click(g_layoutViewWnd, WM_LBUTTONUP, x1, y1);
    }
    // The drawing point of a layout-view pixel.
    void LayoutPoint(int px, int py, double* x, double* y) {
        RECT rc;
        GetClientRect(g_layoutViewWnd, &rc);
        // The client centre is the drawing origin and y grows upward; u is the fitted pixels per
        // unit. With a client width of 300, pixel x 150 gives x = 0.
        const double u = LayoutFitScale(Info(), rc.right, rc.bottom);
        *x = (px - rc.right / 2) / u;
        *y = (rc.bottom / 2 - py) / u;
    }
    void ShowAndPaint(HWND h) {
        ShowWindow(h, SW_SHOWNOACTIVATE);
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
        Pump();
    }
    // Only the top-left w by h pixels of the capture are scanned.
    static bool Holds(const ClientCapture& c, int w, int h, COLORREF colour) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (c.At(x, y) == colour) return true;
        return false;
    }
    int m_savedGrid = 0;
    CmdEvent m_savedEvent = {};
};

TEST_F(LayoutLoupeTest, WindowsOpenWhereTheSettingsSay) {
    RECT rc;
    GetWindowRect(g_layoutViewWnd, &rc);
    EXPECT_EQ(rc.left, 80);
    EXPECT_EQ(rc.top, 40);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(rc.bottom - rc.top, 270);
    // Closing the layout view leaves the window in existence.
    SendMessageA(g_layoutViewWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(g_layoutViewWnd));
    EXPECT_EQ(GetLoupeWnd(), g_loupeWnd);
}

TEST_F(LayoutLoupeTest, BoxZoomAndRememberedBox) {
    // A click before any drag: a box of no size at the click.
    Click(g_layoutViewWnd, WM_LBUTTONDOWN, 150, 100);
    Click(g_layoutViewWnd, WM_LBUTTONUP, 150, 100);
    double x, y;
    LayoutPoint(150, 100, &x, &y);
    EXPECT_NEAR(m_r->slot0.ox, -x, 1e-9);
    EXPECT_NEAR(m_r->slot0.oy, -y, 1e-9);

    // A drag from the client's left edge is remembered as well.
    Drag(0, 50, 40, 80);
    double x0, y0, x1, y1;
    LayoutPoint(0, 50, &x0, &y0);
    LayoutPoint(40, 80, &x1, &y1);
    EXPECT_NEAR(m_r->slot0.ox, -(x0 + x1) / 2, 1e-9);
    EXPECT_NEAR(m_r->slot0.oy, -(y0 + y1) / 2, 1e-9);
    // The drag's scale is kept so the next click can be checked against it.
    const double dragScale = m_r->slot0.scale;

    // A click then moves that box, same size and factor, onto the click.
    Click(g_layoutViewWnd, WM_LBUTTONDOWN, 200, 150);
    // A one-pixel move between press and release still counts as a click.
    Click(g_layoutViewWnd, WM_LBUTTONUP, 201, 150);
    LayoutPoint(200, 150, &x, &y);
    EXPECT_NEAR(m_r->slot0.ox, -x, 1e-9);
    EXPECT_NEAR(m_r->slot0.oy, -y, 1e-9);
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, dragScale);
}

TEST_F(LayoutLoupeTest, LayoutPictureHoldsTheLinesAndTheFrame) {
    viewtest::AddLine(m_db, -100, 20, 100, 20, kBlue);
    ShowAndPaint(g_layoutViewWnd);
    RECT rc;
    GetClientRect(g_layoutViewWnd, &rc);
    ClientCapture before(g_layoutViewWnd);
    EXPECT_TRUE(Holds(before, rc.right, rc.bottom, kBlueRgb));
    EXPECT_TRUE(Holds(before, rc.right, rc.bottom, kRedRgb));
    // After a drag the frame surrounds the dragged box.
    Drag(100, 80, 180, 140);
    ClientCapture after(g_layoutViewWnd);
    const int cx = 140, cy = 110;
    auto redNear = [&](int px, int py) {
        for (int d = -3; d <= 3; ++d)
            if (after.At(px + d, py) == kRedRgb || after.At(px, py + d) == kRedRgb) return true;
        return false;
    };
    EXPECT_TRUE(redNear(cx, 80) || redNear(cx, 110 - 30));
    EXPECT_TRUE(redNear(cx, 140));
    EXPECT_TRUE(redNear(100, cy) || redNear(cx - 40, cy));
    EXPECT_TRUE(redNear(180, cy));
    EXPECT_FALSE(redNear(cx, cy));
}

TEST_F(LayoutLoupeTest, LoupeRectangleAndPointerEvents) {
    RECT client;
    GetClientRect(m_view, &client);
    // The scale makes the view's client width span 2000 drawing units.
    SetSlot(0, (client.right - 1) / 2000.0, 0.0, 0.0);   // the view shows 2000 units in width
    g_keyCursor = KeyCursor{300.0, -40.0, 0.0, 0};
    SendMessageA(g_loupeWnd, WM_COMMAND, 2222, 0);
    RECT rc;
    GetClientRect(g_loupeWnd, &rc);
    const LoupeState s = g_loupeState;
    EXPECT_NEAR(s.right - s.left, 100.0, 1e-9);
    EXPECT_NEAR((s.left + s.right) / 2, 300.0, 1e-9);
    // The loupe box is 100 units wide, and its height follows the loupe client's aspect ratio.
    EXPECT_NEAR(s.top - s.bottom, 100.0 * rc.bottom / rc.right, 1e-9);
    EXPECT_NEAR((s.top + s.bottom) / 2, -40.0, 1e-9);

    const struct {
        UINT msg;
        int event;
        int px, py;
    } cases[] = {{WM_MOUSEMOVE, PEV_MOUSEMOVE, 10, 20}, {WM_LBUTTONDOWN, PEV_LDOWN, rc.right / 2, rc.bottom / 4}};
    for (const auto& c : cases) {
        g_keyClick = 0;
        g_cmdEvent.event = 0;
        Click(g_loupeWnd, c.msg, c.px, c.py);
        EXPECT_EQ(g_keyClick, 1);
        EXPECT_EQ(g_cmdEvent.event, c.event);
        // A loupe pixel maps linearly into the box, downward from the top. The pick distance is 8
        // loupe pixels in drawing units.
        EXPECT_NEAR(g_loupeState.pointerX, s.left + 100.0 / rc.right * c.px, 1e-9);
        EXPECT_NEAR(g_loupeState.pointerY, s.top - (s.top - s.bottom) / rc.bottom * c.py, 1e-9);
        EXPECT_NEAR(g_loupeState.pickDist, (s.top - s.bottom) / rc.bottom * 8, 1e-9);
    }
    // While the loupe is the active window its pick distance is the tolerance.
    ShowWindow(g_loupeWnd, SW_SHOW);
    SetActiveWindow(g_loupeWnd);
    ASSERT_EQ(g_loupeWnd, GetActiveWindow()) << "the loupe is the active window";
    EXPECT_DOUBLE_EQ(GetPickTolerance(), g_loupeState.pickDist);
    SetActiveWindow(m_frame);
    ASSERT_EQ(m_frame, GetActiveWindow()) << "the frame is the active window again";
    EXPECT_NE(GetPickTolerance(), g_loupeState.pickDist);
}

TEST_F(LayoutLoupeTest, GridSnapsTheLoupePointNotTheViewCursor) {
    RECT client;
    GetClientRect(m_view, &client);
    SetSlot(0, (client.right - 1) / 2000.0, 0.0, 0.0);
    g_keyCursor = KeyCursor{0.0, 0.0, 0.0, 0};
    SendMessageA(g_loupeWnd, WM_COMMAND, 2222, 0);
    ShowWindow(g_loupeWnd, SW_SHOWNOACTIVATE);
    g_sysParam.grid[0] = g_sysParam.grid[1] = 10.0;
    g_sysParam.iGridNoDetFlg = 0;
    g_sysParam.iGridCutFg = 0;
    g_gridOrigin = {};
    SetViewGridPitchDrawn(m_view, 10.0, 10.0);
    g_gridOn = 1;
    RECT rc, wr;
    GetClientRect(g_loupeWnd, &rc);
    GetWindowRect(g_loupeWnd, &wr);
    // This puts the screen cursor over the loupe window.
    SetCursorPos((wr.left + wr.right) / 2, (wr.top + wr.bottom) / 2);
    // The click lands right of centre, so the snapped x cannot be 0, which is where the key cursor
    // sits.
    Click(g_loupeWnd, WM_LBUTTONDOWN, rc.right * 83 / 100, rc.bottom / 2);
    double x = 0, y = 0, z = 1;
    ASSERT_EQ(GetPointerDrawPoint(&x, &y, &z), 1);
    EXPECT_DOUBLE_EQ(x, SnapToGridAxis(g_loupeState.pointerX, 0.0, 10.0));
    EXPECT_DOUBLE_EQ(y, SnapToGridAxis(g_loupeState.pointerY, 0.0, 10.0));
    EXPECT_NE(x, 0.0);   // not the view's cursor
    EXPECT_EQ(z, 0.0);
}

TEST_F(LayoutLoupeTest, EachPictureCatchesUpWithAChange) {
    RECT client;
    GetClientRect(m_view, &client);
    SetSlot(0, (client.right - 1) / 2000.0, 0.0, 0.0);
    SendMessageA(g_loupeWnd, WM_COMMAND, 2222, 0);
    ShowAndPaint(g_layoutViewWnd);
    ShowAndPaint(g_loupeWnd);
    RECT lr, pr;
    GetClientRect(g_layoutViewWnd, &lr);
    GetClientRect(g_loupeWnd, &pr);
    // Before the change, the loupe shows no blue.
    ASSERT_FALSE(Holds(ClientCapture(g_loupeWnd), pr.right, pr.bottom, kBlueRgb));

    // One change with both windows visible: the layout view renders first, the loupe too.
    viewtest::AddLine(m_db, -500, 0, 500, 0, kBlue);
    g_viewsDirty = 1;
    ShowAndPaint(g_layoutViewWnd);
    ShowAndPaint(g_loupeWnd);
    EXPECT_TRUE(Holds(ClientCapture(g_layoutViewWnd), lr.right, lr.bottom, kBlueRgb));
    EXPECT_TRUE(Holds(ClientCapture(g_loupeWnd), pr.right, pr.bottom, kBlueRgb));

    // A change while the loupe is hidden shows when it is shown again.
    ShowWindow(g_loupeWnd, SW_HIDE);
    viewtest::SetTableColor(m_db, kBlue, RGB(0, 160, 0));
    g_viewsDirty = 1;
    ShowAndPaint(g_layoutViewWnd);
    // Painting the layout view clears the shared dirty flag, yet the loupe must still pick up the
    // colour change when it is shown.
    EXPECT_EQ(g_viewsDirty, 0);
    ShowAndPaint(g_loupeWnd);
    EXPECT_TRUE(Holds(ClientCapture(g_loupeWnd), pr.right, pr.bottom, RGB(0, 160, 0)));
}

}  // namespace
