// The settings pages that reach the open drawings: the undo depth of page 3 and
// the origin mode of page 6, against real drawing windows and the engine.
#include <cmath>

#include "SetConfigSheet.h"
#include "view/ViewFixture.h"

#include "engine/db/Database.h"
#include "engine/EngineDb.h"

using namespace sheettest;

namespace {

class SetConfigViewsTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        g_paperMargin = PaperMarginEx();
    }
    static int DepthOf(HWND view) { return kelvora_engine::FromBlock(GetViewDb(view))->undoDepth; }
    static DrawingInfo& InfoOf(HWND view) { return GetViewDb(view)->pageInfo0->drawing; }
};

}  // namespace

TEST_F(SetConfigViewsTest, RecoveryPageHandsTheUndoDepthToEveryOpenDrawing) {
    HWND views[3] = {NewWindow(), NewWindow(), NewWindow()};
    struct Case {
        bool on;
        const char* count;
        int depth;
    } cases[] = {{true, "4", 4}, {false, "4", 0}, {true, "-1", -1}};
    for (const Case& c : cases) {
        for (HWND v : views) MZioUndoFgSet(GetViewDb(v), 99);
        SheetRun run(2);
        run.OnPage([&](HWND page) {
               SetCheck(page, 1100, c.on);
               SetText(page, 1300, c.count);
           })
            .Ok();
        run.Run(m_frame);
        SCOPED_TRACE(c.count);
        EXPECT_EQ(c.depth, g_sysParam.iUndoCount);
        for (HWND v : views) EXPECT_EQ(c.depth, DepthOf(v));
    }
}

// With a drawing open the page shows the drawing's own origin mode; storing a
// different mode writes it, marks the drawing modified and refits its view; the
// same mode touches nothing.
TEST_F(SetConfigViewsTest, MarginPageWritesTheOriginModeOnlyWhenItChanged) {
    HWND view = NewWindow();
    ASSERT_NE(nullptr, view);
    struct Case {
        int drawingMode;
        int wordBefore;
        int press;  // 1204 corner, 1205 centre, 0 as shown
        int wantMode;
        bool touched;
    } cases[] = {
        {0, 1, 0, 0, false},     // shown as the drawing's centre, stored unchanged
        {0, 0, 1204, 1, true},   // centre to corner
        {1, 0, 1205, 0, true},   // corner to centre
        {1, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        InfoOf(view).originMode = c.drawingMode;
        GetViewInfo(view)->modified = 0;
        CurrentViewSlot(GetViewInfo(view)).scale = 12345.0;
        g_sysParam.bPaperOrg = c.wordBefore;
        bool shownCorner = false;
        SheetRun run(5);
        run.OnPage([&](HWND page) {
               shownCorner = Checked(page, 1204);
               if (c.press) {
                   SetCheck(page, 1204, c.press == 1204);
                   SetCheck(page, 1205, c.press == 1205);
               }
           })
            .Ok();
        run.Run(m_frame);
        SCOPED_TRACE(c.drawingMode * 10 + c.wordBefore);
        EXPECT_EQ(c.drawingMode != 0, shownCorner);
        EXPECT_EQ(c.wantMode, InfoOf(view).originMode);
        EXPECT_EQ(c.wantMode, g_sysParam.bPaperOrg);
        EXPECT_EQ(c.touched ? 1 : 0, GetViewInfo(view)->modified);
        EXPECT_EQ(c.touched, CurrentViewSlot(GetViewInfo(view)).scale != 12345.0) << "refitted";
    }
}

TEST_F(SetConfigViewsTest, OpeningTheMarginPageChangesNoWordUnderCancel) {
    HWND view = NewWindow();
    InfoOf(view).originMode = 1;
    g_sysParam.bPaperOrg = 0;
    SheetRun run(5);
    run.Then([](HWND) {}).Cancel();
    run.Run(m_frame);
    EXPECT_EQ(0, g_sysParam.bPaperOrg);
    EXPECT_EQ(1, InfoOf(view).originMode);
    EXPECT_EQ(0, GetViewInfo(view)->modified);
}
