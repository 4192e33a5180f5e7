/*
 * Tests the CSnapWin snap label: Show picks a text by kind, places the window just above and right
 * of the point and keeps it on screen. It returns 0 and hides any shown label for kinds that have
 * no text. The hide timer removes the label once the cursor has left its anchor.
 */
#include "view/ViewFixture.h"

#include "view/SnapWin.h"

namespace {

class SnapWinTest : public viewtest::MdiFixture {
protected:
    void TearDown() override {
        // Hides any label a test left shown.
        m_label.Hide();
        MdiFixture::TearDown();
    }

    RECT LabelRect() const {
        RECT r = {};
        GetWindowRect(m_label.m_hWnd, &r);
        return r;
    }

    CSnapWin m_label;
};

TEST_F(SnapWinTest, ShowPlacesTheLabelAboveRightOfThePoint) {
    m_label.m_hideDelay = 0;
    POINT at = {300, 300};
    ASSERT_EQ(m_label.Show(2, &at), 1);   // 1 means shown
    EXPECT_EQ(m_label.m_shown, 1);
    EXPECT_STREQ(m_label.m_text.c_str(), "交点");
    const RECT r = LabelRect();
    SIZE text = {};
    HDC dc = GetDC(m_label.m_hWnd);
    GetTextExtentPoint32A(dc, m_label.m_text.c_str(), static_cast<int>(m_label.m_text.size()), &text);
    ReleaseDC(m_label.m_hWnd, dc);
    // Placed 8 pixels right of and 8 above the point: 300 + 8 = 308 and 300 - 8 = 292.
    EXPECT_EQ(r.left, 308);
    EXPECT_EQ(r.bottom, 292);
    // The width is the text width raised to at least 32, plus 5; for example text 20 wide gives
    // 37.
    EXPECT_EQ(r.right - r.left, (text.cx < 32 ? 32 : text.cx) + 5);
    EXPECT_EQ(r.bottom - r.top, (text.cy < 16 ? 16 : text.cy) + 4);
    EXPECT_TRUE(IsWindowVisible(m_label.m_hWnd));

    // Near the top left corner the label moves into the screen.
    POINT corner = {-20, 10};
    ASSERT_EQ(m_label.Show(1, &corner), 1);
    const RECT c = LabelRect();
    EXPECT_EQ(c.top, 0);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.bottom - c.top, r.bottom - r.top);
}

TEST_F(SnapWinTest, KindsWithoutALabel) {
    POINT at = {200, 200};
    ASSERT_EQ(m_label.Show(3, &at), 1);
    // Each kind has no text, so Show returns 0 and hides the label shown before.
    for (int kind : {0, 6, -1, 1000}) {
        EXPECT_EQ(m_label.Show(kind, &at), 0) << kind;
        EXPECT_EQ(m_label.m_shown, 0);   // an existing label went away
    }
    EXPECT_EQ(GetSnapLabelText(5), std::string("中心"));
    EXPECT_EQ(GetSnapLabelText(6), nullptr);
}

TEST_F(SnapWinTest, TheLabelGoesWhenTheCursorLeavesItsAnchor) {
    POINT at = {400, 400};
    SetCursorPos(at.x, at.y);
    // A null point anchors the label at the cursor position.
    ASSERT_EQ(m_label.Show(4, nullptr), 1);   // anchored at the cursor
    // An offset of 2 on each axis keeps the label on the hide timer.
    SetCursorPos(at.x + 2, at.y - 2);
    SendMessageA(m_label.m_hWnd, WM_TIMER, kSnapHideTimer, 0);
    EXPECT_EQ(m_label.m_shown, 1);
    SendMessageA(m_label.m_hWnd, WM_TIMER, kSnapHideTimer + 1, 0);   // another timer: ignored
    // An offset of 3 along x is too far, but only the hide timer's own ID acts on it.
    SetCursorPos(at.x + 3, at.y);
    SendMessageA(m_label.m_hWnd, WM_TIMER, kSnapHideTimer + 1, 0);
    EXPECT_EQ(m_label.m_shown, 1);
    SendMessageA(m_label.m_hWnd, WM_TIMER, kSnapHideTimer, 0);
    EXPECT_EQ(m_label.m_shown, 0);
    // Hiding destroys the window and clears the handle.
    EXPECT_EQ(m_label.m_hWnd, nullptr);
}

}  // namespace
