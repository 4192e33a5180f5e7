#include "cmdhost/WaitFixture.h"

#include "cmdhost/PointSnaps.h"
#include "core/SettingsValues.h"

using enginetest::Line;

namespace {

class PointSnapsTest : public waittest::WaitFixture {
protected:
    void SetUp() override
    {
        waittest::WaitFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_savedMargin = g_paperMargin;
        PageInfo* info = MZioGetDbInfoPtr(0, m_db);
        ASSERT_NE(info, nullptr);
        m_w = info->drawing.paperWidth;
        m_h = info->drawing.paperHeight;
        ASSERT_GT(m_w, 0.0);
        ASSERT_GT(m_h, 0.0);
    }
    void TearDown() override
    {
        g_paperMargin = m_savedMargin;
        waittest::WaitFixture::TearDown();
    }
    int End(double x, double y, double out[3])
    {
        const double p[3] = {x, y, 0};
        return SnapEndPoint(p, out, nullptr);
    }

    PaperMarginEx m_savedMargin;
    double m_w = 0, m_h = 0;
};

// The sheet's own points come before the elements' end points.
TEST_F(PointSnapsTest, SheetPointsComeFirst)
{
    Add(Line(3, 3, 50, 50));
    double out[3] = {9, 9, 9};
    ASSERT_EQ(End(2, 1, out), 1);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 0.0);

    // The upper-left corner only while the sheet corners are on.
    g_sysParam.PAPERLINEDSPOFF = 0;
    ASSERT_EQ(End(-m_w / 2 + 2, m_h / 2 - 1, out), 1);
    EXPECT_DOUBLE_EQ(out[0], -m_w / 2);
    EXPECT_DOUBLE_EQ(out[1], m_h / 2);
    g_sysParam.PAPERLINEDSPOFF = 1;
    EXPECT_EQ(End(-m_w / 2 + 2, m_h / 2 - 1, out), 0);

    // The margin frame, with the margins taken as they are for a drawing scale of 0.
    PageInfo* info = MZioGetDbInfoPtr(0, m_db);
    info->drawing.scale = 0;
    g_paperMargin.color = 1;
    const bool landscape = m_w > m_h;
    const double right = landscape ? g_paperMargin.right : g_paperMargin.right2;
    const double top = landscape ? g_paperMargin.top : g_paperMargin.top2;
    ASSERT_EQ(End(m_w / 2 - right - 1, m_h / 2 - top + 1, out), 1);
    EXPECT_DOUBLE_EQ(out[0], m_w / 2 - right);
    EXPECT_DOUBLE_EQ(out[1], m_h / 2 - top);
}

// A point on the rectangle's edge is not inside it.
TEST_F(PointSnapsTest, TheSearchRectangleIsOpen)
{
    const double rect[4] = {-1, 1, 1, -1};
    EXPECT_TRUE(IsInSearchRect(rect, 0, 0));
    EXPECT_FALSE(IsInSearchRect(rect, 1, 0));
    EXPECT_FALSE(IsInSearchRect(rect, 0, -1));
}

// In keyboard-cursor mode the end point snap finds nothing and gives the point back.
TEST_F(PointSnapsTest, NoEndPointInKeyboardCursorMode)
{
    Add(Line(10, 10, 110, 10));
    GetCadSystem().m_bKeyCursor = 1;
    double out[3] = {};
    EXPECT_EQ(End(11, 11, out), 0);
    EXPECT_EQ(out[0], 11.0);
    EXPECT_EQ(out[1], 11.0);
    GetCadSystem().m_bKeyCursor = 0;
    EXPECT_EQ(End(11, 11, out), 1);
    EXPECT_EQ(out[0], 10.0);
}

}  // namespace
