#include "common/TestCommon.h"

#include <memory>

#include "cmdhost/CadCmdDisp.h"
#include "cmdhost/InterruptCmdRun.h"
#include "core/CadSystem.h"
#include "engine/EngineDb.h"
#include "view/KeyCursor.h"
#include "view/ViewFixture.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

namespace {

// Zoom and pan of the active view about the cursor, on a drawing whose scale is set.
class CadCmdDispTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        viewtest::MdiFixture::SetUp();
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        m_r = GetViewInfo(m_view);
        ASSERT_NE(m_r, nullptr);
        SetDrawingScale(1.0);
        RECT rc = {};
        GetClientRect(m_view, &rc);
        m_cx = rc.right / 2;
        m_cy = rc.bottom / 2;
        m_r->curSlot = 0;
        m_r->slot0 = ViewSlot{0.0, 0.0, 1.0};
        g_lastMousePt = MousePoint{static_cast<short>(m_cx), static_cast<short>(m_cy)};
        GetCadSystem().m_bKeyCursor = 0;
        g_cmdEvent.event = 0;
    }
    void TearDown() override {
        GetCadSystem().m_bKeyCursor = 0;
        viewtest::MdiFixture::TearDown();
    }
    void SetDrawingScale(double scale) {
        auto info = std::make_unique<PageInfo>();
        MZioGetDBInfo(info.get(), m_r->pDb);
        info->drawing.scale = scale;
        MZioSetDBInfo(info.get(), m_r->pDb);
    }
    HWND m_view = nullptr;
    PDBINFO* m_r = nullptr;
    int m_cx = 0, m_cy = 0;
};

// The factor argument multiplies the stored factor 2.0 when it lies in (0, 9].
TEST_F(CadCmdDispTest, FactorArgument) {
    struct Case {
        double argument;
        double factor;
    } cases[] = {{0.0, 2.0}, {-1.0, 2.0}, {10.0, 2.0}, {9.0, 18.0}, {0.5, 1.0}, {1.0, 2.0}};
    for (const Case& c : cases) {
        m_r->slot0 = ViewSlot{0.0, 0.0, 1.0};
        ASSERT_EQ(ZoomInView(0, c.argument), 1);
        EXPECT_DOUBLE_EQ(m_r->slot0.scale, c.factor) << c.argument;
        m_r->slot0 = ViewSlot{0.0, 0.0, 1.0};
        ASSERT_EQ(ZoomOutView(0, c.argument), 1);
        EXPECT_DOUBLE_EQ(m_r->slot0.scale, 1.0 / c.factor) << c.argument;
    }
}

// The drawing point under the cursor becomes the centre; the previous-view command
// then returns to the view before the zoom or pan.
TEST_F(CadCmdDispTest, ZoomAndPanAboutTheCursorAndBack) {
    m_r->slot0 = ViewSlot{5.0, 7.0, 2.0};
    g_lastMousePt = MousePoint{static_cast<short>(m_cx + 100), static_cast<short>(m_cy - 40)};
    double x = 0.0, y = 0.0;
    PixelToDrawing(m_r->slot0, m_cx * 2, m_cy * 2, m_cx + 100, m_cy - 40, &x, &y);
    ASSERT_EQ(ZoomInView(0, 0.0), 1);
    EXPECT_DOUBLE_EQ(m_r->slot0.ox, -x);
    EXPECT_DOUBLE_EQ(m_r->slot0.oy, -y);
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, 4.0);
    EXPECT_EQ(g_cmdEvent.event, PEV_REDRAW);
    ASSERT_EQ(ExecuteInterruptCmd(nullptr, 0, 1333), 1);
    EXPECT_DOUBLE_EQ(m_r->slot0.ox, 5.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.oy, 7.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, 2.0);

    ASSERT_EQ(PanView(0), 1);
    EXPECT_DOUBLE_EQ(m_r->slot0.ox, -x);
    EXPECT_DOUBLE_EQ(m_r->slot0.oy, -y);
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, 2.0);
    ExecuteInterruptCmd(nullptr, 0, 1333);
    EXPECT_DOUBLE_EQ(m_r->slot0.ox, 5.0);
}

// In keyboard-cursor mode the keyboard cursor, not the mouse, becomes the centre.
TEST_F(CadCmdDispTest, KeyboardCursorIsTheCentre) {
    GetCadSystem().m_bKeyCursor = 1;
    g_keyCursor.x = 30.0;
    g_keyCursor.y = -40.0;
    g_lastMousePt = MousePoint{0, 0};
    ASSERT_EQ(ZoomInView(0, 0.0), 1);
    EXPECT_DOUBLE_EQ(m_r->slot0.ox, -30.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.oy, 40.0);
}

// The scale stays between 1e-9 and 1e9 pixels per unit on a drawing of scale 1, and
// follows the drawing scale.
TEST_F(CadCmdDispTest, ScaleLimits) {
    for (int i = 0; i < 20; ++i) ZoomInView(0, 9.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, 1e9);
    for (int i = 0; i < 40; ++i) ZoomOutView(0, 9.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, 1e-9);
    SetDrawingScale(0.01);
    for (int i = 0; i < 20; ++i) ZoomInView(0, 9.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, 1e7);
}

// A frame-element view keeps its view slots; the cursor still goes to the centre.
TEST_F(CadCmdDispTest, FrameElementViewKeepsItsSlots) {
    m_r->pDb->page0.on = 1;
    m_r->slot0 = ViewSlot{1.0, 2.0, 3.0};
    g_lastMousePt = MousePoint{5, 5};
    ASSERT_EQ(ZoomInView(1, 0.0), 1);
    m_r->pDb->page0.on = 0;
    EXPECT_DOUBLE_EQ(m_r->slot0.scale, 3.0);
    EXPECT_DOUBLE_EQ(m_r->slot0.ox, 1.0);
    EXPECT_EQ(g_lastMousePt.x, m_cx);
    EXPECT_EQ(g_lastMousePt.y, m_cy);
}

TEST(CadCmdDispNoViewTest, NothingWithoutAView) {
    ClearViewList();
    EXPECT_EQ(ZoomInView(0, 0.0), 0);
    EXPECT_EQ(ZoomOutView(0, 0.0), 0);
    EXPECT_EQ(PanView(0), 0);
    EXPECT_EQ(GetDbUnitFactor(nullptr, 1), 1.0);
}

}  // namespace
