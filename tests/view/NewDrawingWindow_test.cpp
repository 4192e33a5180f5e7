#include "view/ViewFixture.h"

#include <memory>

#include "engine/EngineDb.h"
#include "view/ViewScroll.h"

namespace {

using viewtest::MdiFixture;

class NewDrawingWindowTest : public MdiFixture {};

TEST_F(NewDrawingWindowTest, UntitledWindowsAreNumberedInTurn) {
    const int before = g_newDrawingNo;
    HWND a = NewWindow();
    HWND b = NewWindow();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Caption(a), "無題" + std::to_string(before + 1));
    EXPECT_EQ(Caption(b), "無題" + std::to_string(before + 2));
    // A window whose caption the caller sets does not advance the number.
    HWND c = NewWindow(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(g_newDrawingNo, before + 2);
    EXPECT_EQ(g_viewList[0], a);
    EXPECT_EQ(g_viewList[1], b);
    EXPECT_EQ(g_viewList[2], c);
    ASSERT_NE(GetViewDb(a), nullptr);
    EXPECT_NE(GetViewDb(a), GetViewDb(b));
}

TEST_F(NewDrawingWindowTest, NewDrawingShowsTheWholePaper) {
    for (int buttons : {1, 0}) {
        g_sysParam.bPaperOrg = 1;
        g_sysParam.bScTestBtn = buttons;
        HWND v = NewWindow();
        ASSERT_NE(v, nullptr);
        PDBINFO* r = GetViewInfo(v);
        ASSERT_NE(r, nullptr);
        auto info = std::make_unique<PageInfo>();
        MZioGetDBInfo(info.get(), r->pDb);
        const double X = info->drawing.extentX, Y = info->drawing.extentY;
        ASSERT_GT(X, 0.0);
        ASSERT_GT(Y, 0.0);
        RECT rc;
        GetClientRect(v, &rc);
        const int margin = buttons ? 60 : 20;
        const double expected = (std::min)((rc.right - margin) / X, (rc.bottom - margin) / Y);
        EXPECT_DOUBLE_EQ(r->slot0.scale, expected) << buttons;
        EXPECT_DOUBLE_EQ(r->slot0.ox, -X / 2);
        EXPECT_DOUBLE_EQ(r->slot0.oy, -Y / 2);
        EXPECT_EQ(info->drawing.originMode, 1);
        // The paper's corners lie inside the client with the margin on the tighter side.
        int l, t, rr, b;
        DrawingToPixel(r->slot0, rc.right, rc.bottom, 0.0, Y, &l, &t);
        DrawingToPixel(r->slot0, rc.right, rc.bottom, X, 0.0, &rr, &b);
        EXPECT_GE(l, 0);
        EXPECT_GE(t, 0);
        EXPECT_LE(rr, rc.right);
        EXPECT_LE(b, rc.bottom);
        const int slack = (std::min)(rc.right - (rr - l), rc.bottom - (b - t));
        EXPECT_GE(slack, margin - 2);
    }
}

// A window too small for the margins around the paper is not fitted: the fit
// would give a zero or negative scale, which every pixel conversion divides by.
TEST_F(NewDrawingWindowTest, WindowTooSmallForThePaperIsNotFitted) {
    g_sysParam.bPaperOrg = 1;
    g_sysParam.bScTestBtn = 1;
    const RECT tiny = {0, 0, 70, 70};
    HWND v = CreateNewDrawingWindow(m_frame, 0, nullptr, &tiny);
    ASSERT_NE(v, nullptr);
    RECT rc;
    GetClientRect(v, &rc);
    ASSERT_TRUE(rc.right <= 60 || rc.bottom <= 60) << rc.right << " x " << rc.bottom;
    PDBINFO* r = GetViewInfo(v);
    ASSERT_NE(r, nullptr);
    for (const ViewSlot* s : {&r->slot0, &r->slot1, &r->slot2}) {
        EXPECT_GT(s->scale, 0.0);
        EXPECT_LT(s->scale, 1e300);
    }
}

// A new drawing starts with a colour that can be seen: colour 0 is the background colour, so a
// default pen colour of 0 takes the drawing colour (4 when that is 0 too); any other is kept.
TEST_F(NewDrawingWindowTest, NewDrawingStartsWithAVisibleColour) {
    const SysParam saved = g_sysParam;
    struct Case {
        int colorMode, drawColor, initColor, expected;
    };
    const Case cases[] = {
        {0, 4, 0, 4}, {0, 7, 0, 7}, {0, 0, 0, 4}, {0, 7, 12, 12}, {1, 9, 12, 9}, {1, 0, 12, 4},
    };
    for (const Case& c : cases) {
        g_sysParam.iDrawColorMode = c.colorMode;
        g_sysParam.iDrawColor = c.drawColor;
        g_sysParam.INIT_PARAMETER[0] = c.initColor;
        HWND v = NewWindow();
        ASSERT_NE(v, nullptr);
        ASSERT_NE(GetViewInfo(v), nullptr);
        EXPECT_EQ(c.expected, GetViewInfo(v)->defColor)
            << "mode " << c.colorMode << " drawing colour " << c.drawColor << " default " << c.initColor;
    }
    g_sysParam = saved;
}

}  // namespace
