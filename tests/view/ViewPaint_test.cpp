/*
 * Paints a white drawing view that holds a red horizontal line and a blue vertical line, then
 * reads the client pixels back to check where elements land, whether the paper frame is drawn, and
 * which page each layer tile shows. ViewPixel applies the same transform as the view's current
 * slot, so each expected pixel follows the slot a case sets. ComputePaperFrames is also checked
 * directly, with worked rectangles.
 */
#include "view/PictureFixture.h"

#include "core/SettingsApply.h"
#include "document/DocumentServices.h"
#include "view/LayerTiles.h"
#include "view/ViewPaint.h"

namespace {

using viewtest::ClientCapture;
using viewtest::kBlue;
using viewtest::kRed;
using viewtest::ViewPixel;

using viewtest::kBlueRgb;
using viewtest::kRedRgb;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The white view with a red line across and a blue one upright.
class ViewPaintTest : public viewtest::WhiteViewFixture {
protected:
    void SetUp() override {
        WhiteViewFixture::SetUp();
        // A failed base SetUp leaves m_db unusable, so no lines are added.
        if (HasFatalFailure()) return;
        ASSERT_NE(viewtest::AddLine(m_db, -50, 10, 50, 10, kRed), nullptr);
        ASSERT_NE(viewtest::AddLine(m_db, 20, -40, 20, 40, kBlue), nullptr);
    }
};

// Each case combines a double-buffer mode with a slot, scale and origin; the same points must
// appear in every combination.
TEST_F(ViewPaintTest, ElementsLandWhereTheTransformPutsThem) {
    const struct {
        int doubleBuffer, slot;
        double scale, ox, oy;
    } cases[] = {
        {0, 0, 2.0, 0.0, 0.0},
        {1, 0, 2.0, 0.0, 0.0},
        {1, 2, 3.0, -10.0, 5.0},   // slot 2 with its own origin and scale
        {0, 1, 1.5, 30.0, -20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "double buffer " << c.doubleBuffer << " slot " << c.slot);
        g_sysParam.iDispDrawMode = c.doubleBuffer;
        SetSlot(c.slot, c.scale, c.ox, c.oy);
        viewtest::Repaint(m_view);
        ClientCapture shot(m_view);
        const POINT onRed = ViewPixel(m_view, -30, 10), onBlue = ViewPixel(m_view, 20, -25);
        const POINT empty = ViewPixel(m_view, -30, -30);
        EXPECT_TRUE(shot.Near(onRed.x, onRed.y, kRedRgb)) << onRed.x << "," << onRed.y;
        EXPECT_TRUE(shot.Near(onBlue.x, onBlue.y, kBlueRgb)) << onBlue.x << "," << onBlue.y;
        EXPECT_EQ(shot.At(empty.x, empty.y), kWhite);
        // Nothing red off the line: two pixels above and below it.
        EXPECT_NE(shot.At(onRed.x, onRed.y - 3), kRedRgb);
        EXPECT_NE(shot.At(onRed.x, onRed.y + 3), kRedRgb);
    }
}

TEST_F(ViewPaintTest, PaperFrameFollowsTheLineSettingWithoutChangingIt) {
    PageInfo* info = MZioGetDbInfoPtr(0, m_db);
    info->drawing.extentX = 200.0;
    info->drawing.extentY = 100.0;
    info->drawing.originMode = 0;
    g_paperMargin.papercolor = kBlue;
    // The 200 × 100 paper with origin mode 0 is centred, which puts its left edge at x = -100.
    const POINT leftEdge = ViewPixel(m_view, -100, -20);
    for (int off : {0, 1}) {
        SCOPED_TRACE(off);
        g_sysParam.PAPERLINEDSPOFF = off;
        viewtest::Repaint(m_view);
        ClientCapture shot(m_view);
        // The frame, drawn in paper colour blue, is expected only when PAPERLINEDSPOFF is 0, and
        // painting must not change that setting.
        EXPECT_EQ(shot.Near(leftEdge.x, leftEdge.y, kBlueRgb), off == 0);
        EXPECT_EQ(g_sysParam.PAPERLINEDSPOFF, off);
    }
}

TEST(PaperFramesTest, PaperAndMarginRectangles) {
    DrawingInfo info = {};
    info.scale = 0.5;
    PaperMarginEx m;
    m.left = 10;
    m.right = 20;
    m.top = 30;
    m.bottom = 40;
    m.left2 = 1;
    m.right2 = 2;
    m.top2 = 3;
    m.bottom2 = 4;
    const struct {
        double w, h;
        int originMode;
        double paper[4], margin[4];
    } cases[] = {
        {400, 200, 0, {-200, 100, 200, -100}, {-180, 40, 160, -20}},   // landscape: the first set
        {200, 400, 1, {0, 400, 200, 0}, {2, 394, 196, 8}},             // portrait from the corner
        {300, 300, 0, {-150, 150, 150, -150}, {-148, 144, 146, -142}}, // square counts as portrait
    };
    for (const auto& c : cases) {
        info.extentX = c.w;
        info.extentY = c.h;
        info.originMode = c.originMode;
        // Margins are divided by the scale of 0.5. Example, landscape: left -200 + 10 / 0.5 =
        // -180, top 100 - 30 / 0.5 = 40. Portrait and square use the second set: left 0 + 1 / 0.5
        // = 2, top 400 - 3 / 0.5 = 394.
        const PaperFrames f = ComputePaperFrames(info, m);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(f.paper[i], c.paper[i]) << i;
            EXPECT_DOUBLE_EQ(f.margin[i], c.margin[i]) << i;
        }
    }
}

TEST_F(ViewPaintTest, PageTilesDrawThePageOfTheirRow) {
    // With page 0, adding pages 1 and 5 gives three pages, so the page table has 3 rows: tile
    // indexes 0 to 2 show pages 0, 1 and 5.
    ASSERT_EQ(AddPage(1, 0), 1);
    ASSERT_EQ(AddPage(5, 0), 1);
    ASSERT_NE(viewtest::AddLine(m_db, -1000, 0, 1000, 0, kRed, 5), nullptr);
    ASSERT_NE(viewtest::AddLine(m_db, -1000, 5, 1000, 5, kBlue, 1), nullptr);
    ASSERT_EQ(ToggleLayerTiles(m_view), 1);
    ASSERT_EQ(m_r->tilesMode, 1);
    auto tile = [&](int index) {
        HWND t = GetFirstPaneWindow(m_view);
        while (t && GetWindowLongPtrA(t, kTileIndexOffset) != index) t = GetNextPaneWindow(t);
        return t;
    };
    auto count = [](HWND t, COLORREF c) {
        viewtest::Repaint(t);
        ClientCapture shot(t);
        RECT rc;
        GetClientRect(t, &rc);
        int n = 0;
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) n += shot.At(x, y) == c;
        return n;
    };
    // The first tile's paint builds the page table; it need not paint first here.
    ASSERT_EQ(BuildTilePageTable(m_r), 3);
    HWND third = tile(2), second = tile(1), fourth = tile(3);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(fourth, nullptr);
    EXPECT_GT(count(third, kRedRgb), 0);    // the row of page 5
    EXPECT_EQ(count(third, kBlueRgb), 0);
    EXPECT_GT(count(second, kBlueRgb), 0);  // page 1
    EXPECT_EQ(count(second, kRedRgb), 0);
    // Beyond the last page: grey, no elements.
    EXPECT_GT(count(fourth, RGB(128, 128, 128)), 0);
    EXPECT_EQ(count(fourth, kRedRgb), 0);
    ToggleLayerTiles(m_view);
    ToggleLayerTiles(m_view);
}

}  // namespace
