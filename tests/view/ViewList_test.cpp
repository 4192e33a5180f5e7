/*
 * Checks the drawing-view list, window captions, modified flags, view closing and several
 * coordinate helpers. g_viewList holds view handles in slots. Activation swaps the active view
 * into slot 0 and removal shifts the later slots down, and the tests read the array directly.
 * Captions come from the drawing name, view number, file path and open mode stored in PDBINFO, and
 * each test reads the window text back. Free helpers such as SnapToGridAxis, GetViewFitRatio,
 * PixelToDrawing and DrawingToPixel are checked against tables of worked values.
 */
#include "view/ViewFixture.h"

#include <cstring>
#include <memory>

#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptCmdRun.h"
#include "core/StrUtil.h"
#include "engine/EngineDb.h"
#include "view/KeyCursor.h"
#include "view/ViewInput.h"

namespace {

using viewtest::MdiFixture;

class ViewListTest : public MdiFixture {
protected:
    void Activate(HWND view) { SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(view)), 0); }

    // The shared drawing with its name too (as the new-window service does).
    static void ShareDrawing(HWND a, HWND b, int viewNo) {
        // The base call makes b a view of a's drawing; copying untitledNo and path gives b the
        // same caption source as a.
        MdiFixture::ShareDrawing(a, b, viewNo);
        PDBINFO* ra = GetViewInfo(a);
        PDBINFO* rb = GetViewInfo(b);
        rb->untitledNo = ra->untitledNo;
        lstrcpynA(rb->path, ra->path, sizeof rb->path);
    }

    static void SetDrawingName(DrawingDb* db, const char* name) {
        // The whole PageInfo is read and written back, so only the name changes and the other
        // fields keep their values.
        auto info = std::make_unique<PageInfo>();
        MZioGetDBInfo(info.get(), db);
        CopyTextBounded(info->drawing.drawingName, name);
        MZioSetDBInfo(info.get(), db);
    }

    void Close(HWND view) {
        // The view's parent is the MDI child frame, which receives WM_CLOSE. The messages are
        // pumped before the tests check that the window is gone.
        SendMessageA(GetParent(view), WM_CLOSE, 0, 0);
        Pump();
    }
};

TEST_F(ViewListTest, TheActiveViewIsSwappedIntoSlotZero) {
    HWND a = NewWindow(), b = NewWindow(), c = NewWindow();
    Activate(a);
    ASSERT_EQ(GetActiveView(), a);
    ASSERT_EQ(g_viewList[0], a);
    ASSERT_EQ(g_viewList[1], b);
    ASSERT_EQ(g_viewList[2], c);
    // a, b and c start in slots 0, 1 and 2. Activating c swaps it with a in slot 0, and b stays in
    // slot 1.
    Activate(c);
    EXPECT_EQ(GetActiveView(), c);
    EXPECT_EQ(g_viewList[0], c);
    EXPECT_EQ(g_viewList[1], b);
    EXPECT_EQ(g_viewList[2], a);
    // Later calls leave the order alone, and a walk visits every view once.
    EXPECT_EQ(GetActiveView(), c);
    // GetNextView walks the slots in order and gives null after the last occupied one.
    EXPECT_EQ(GetNextView(c), b);
    EXPECT_EQ(GetNextView(b), a);
    EXPECT_EQ(GetNextView(a), nullptr);
}

TEST_F(ViewListTest, AnUnlistedActiveWindowGivesTheFirstView) {
    HWND a = NewWindow(), b = NewWindow();
    Activate(b);
    // The active window is not in the list: the first occupied slot answers.
    RemoveViewFromList(b);
    EXPECT_EQ(GetActiveView(), a);
    EXPECT_EQ(g_viewList[0], a);
    // Restores b so teardown finds both windows listed.
    AddViewToList(b);
    SetMDIClientWnd(nullptr);
    // Without an MDI client there is no active view at all.
    EXPECT_EQ(GetActiveView(), nullptr);
    SetMDIClientWnd(m_client);
}

TEST_F(ViewListTest, RemovingAViewMovesTheLaterSlotsDown) {
    HWND fake[5];
    for (int i = 0; i < 5; ++i) {
        // These handles only serve as list keys and are never used as windows; ClearViewList
        // removes them before teardown.
        fake[i] = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1000 + i));
        ASSERT_TRUE(AddViewToList(fake[i]));
    }
    // Removing slot 1 moves slots 2 to 4 down one place and empties slot 4.
    RemoveViewFromList(fake[1]);
    EXPECT_EQ(g_viewList[0], fake[0]);
    EXPECT_EQ(g_viewList[1], fake[2]);
    EXPECT_EQ(g_viewList[2], fake[3]);
    EXPECT_EQ(g_viewList[3], fake[4]);
    EXPECT_EQ(g_viewList[4], nullptr);
    ClearViewList();
}

TEST_F(ViewListTest, AtMost256DrawingWindows) {
    HWND first = NewWindow();
    ASSERT_NE(first, nullptr);
    // The list accepts the same handle again, which fills every slot without creating windows.
    for (int i = 1; i < kMaxViews; ++i) ASSERT_TRUE(AddViewToList(first));
    EXPECT_FALSE(HasFreeViewSlot());
    const int viewNo = g_newViewNo;
    // With no free slot NewWindow is expected to fail before using up a view number or creating a
    // frame.
    EXPECT_EQ(NewWindow(), nullptr);
    EXPECT_EQ(g_newViewNo, viewNo);
    EXPECT_EQ(GetWindow(GetParent(first), GW_HWNDNEXT), nullptr);  // no second frame was made
    // Leaves only the real window listed, as the fixture expects at teardown.
    ClearViewList();
    AddViewToList(first);
}

// A caption is the name, then " : n" for a non-zero number, then " -[path]" for a non-empty path,
// then " (参照)" for open mode 1. Example: path C:\図面\a.tcf and number 3 give "系統図 : 3
// -[C:\図面\a.tcf]".
TEST_F(ViewListTest, CaptionsFollowNumberPathAndReadOnlyKind) {
    HWND v = NewWindow();
    PDBINFO* r = GetViewInfo(v);
    SetDrawingName(r->pDb, "系統図");
    struct {
        const char* path;
        int openMode, number;
        const char* caption;
    } cases[] = {
        {"", 0, 0, "系統図"},
        {"", 0, 2, "系統図 : 2"},
        {"C:\\図面\\a.tcf", 0, 0, "系統図 -[C:\\図面\\a.tcf]"},
        {"C:\\図面\\a.tcf", 0, 3, "系統図 : 3 -[C:\\図面\\a.tcf]"},
        {"C:\\a.tcf", 1, 0, "系統図 -[C:\\a.tcf] (参照)"},
    };
    for (const auto& c : cases) {
        lstrcpynA(r->path, c.path, sizeof r->path);
        r->openMode = c.openMode;
        ASSERT_EQ(SetViewTitle(v, r->pDb, c.number), 1);
        EXPECT_EQ(Caption(v), c.caption);
    }
    struct {
        int untitled, number, openMode;
        const char* caption;
    } untitled[] = {
        {3, 2, 0, "無題3 : 2"}, {3, 0, 0, "無題3"}, {0, 2, 0, "無題 : 2"}, {0, 0, 0, "無題"}, {3, 0, 1, "無題3 (参照)"},
    };
    for (const auto& c : untitled) {
        r->openMode = c.openMode;
        // Untitled captions use 無題, followed by the untitled number when it is not 0, with the
        // same view-number and read-only parts.
        ASSERT_EQ(SetUntitledViewTitle(v, r->pDb, c.untitled, c.number), 1);
        EXPECT_EQ(Caption(v), c.caption);
    }
    // Without a name and a file the caption stays the untitled one, never blank.
    SetDrawingName(r->pDb, "");
    r->path[0] = '\0';
    for (const auto& c : untitled) {
        r->openMode = c.openMode;
        r->untitledNo = c.untitled;
        // With no name and no path, SetViewTitle falls back to the untitled form, taking the
        // number from r->untitledNo.
        ASSERT_EQ(SetViewTitle(v, r->pDb, c.number), 1);
        EXPECT_EQ(Caption(v), c.caption);
    }
}

TEST_F(ViewListTest, LongCaptionsAreCutOnACharacterBoundary) {
    HWND v = NewWindow();
    PDBINFO* r = GetViewInfo(v);
    std::string name;
    for (int i = 0; i < 128; ++i) name += "図";  // 256 bytes
    SetDrawingName(r->pDb, name.c_str());
    std::string path = "C:\\";
    // The path adds 254 more bytes, so name, path, view number and the read-only suffix together
    // exceed the 511 bytes a caption may hold.
    for (int i = 0; i < 127; ++i) path += "面";
    lstrcpynA(r->path, path.c_str(), sizeof r->path);
    r->openMode = 1;
    ASSERT_EQ(SetViewTitle(v, r->pDb, 12), 1);
    const std::string caption = Caption(v);
    EXPECT_LE(caption.size(), 511u);
    EXPECT_EQ(caption.compare(0, name.size(), name), 0);
    // No half character at the end.
    size_t i = 0;
    while (i < caption.size()) i += IsSjisLeadByte(static_cast<unsigned char>(caption[i])) ? 2 : 1;
    EXPECT_EQ(i, caption.size());
}

TEST_F(ViewListTest, ModifiedFlagCoversEveryViewOfTheDrawing) {
    HWND a = NewWindow(), b = NewWindow(), other = NewWindow();
    ShareDrawing(a, b, 2);
    Activate(a);
    // Marking b marks a too, because both share one drawing; the unrelated view stays unmodified.
    ASSERT_EQ(SetDrawingModified(b), 1);
    EXPECT_EQ(GetViewInfo(a)->modified, 1);
    EXPECT_EQ(GetViewInfo(b)->modified, 1);
    EXPECT_EQ(GetViewInfo(other)->modified, 0);
    EXPECT_EQ(CountDrawingViews(a), 2);
    // The newest view of a's drawing is b, view number 2.
    EXPECT_EQ(FindNewestViewOfDrawing(nullptr, a), b);
    // a is the active view; clearing the flag is expected to reach b as well.
    ASSERT_EQ(ClearDrawingModified(), 1);
    EXPECT_EQ(GetViewInfo(b)->modified, 0);
}

TEST_F(ViewListTest, ClosingOneOfTwoUntitledViewsKeepsTheDatabase) {
    HWND a = NewWindow(), b = NewWindow();
    ShareDrawing(a, b, 2);
    DrawingDb* db = GetViewDb(a);
    Activate(b);
    Close(b);
    ASSERT_FALSE(IsWindow(b));
    PDBINFO* ra = GetViewInfo(a);
    ASSERT_NE(ra, nullptr);
    // Once b is closed, a is no longer shared and is renumbered 1, while still holding the same
    // database.
    EXPECT_EQ(ra->shared, 0);
    EXPECT_EQ(ra->viewNo, 1);
    EXPECT_EQ(ra->pDb, db);
    // The database still works for the view that is left.
    ElementRecord line = {};
    line.type = ELT_LINE;
    line.line.x2 = 5.0;
    // Appending an element confirms the database was not freed with b's window.
    ASSERT_NE(MZioAppendElement(&line, db), nullptr);
    EXPECT_EQ(GetViewElementCount(a), 1);
    // With a single view, the caption drops the " : n" part.
    EXPECT_EQ(Caption(a), "無題" + std::to_string(ra->untitledNo));
}

TEST_F(ViewListTest, ClosingTheMiddleOfThreeViewsRenumbersTheOthers) {
    HWND a = NewWindow(), b = NewWindow(), c = NewWindow();
    PDBINFO* ra = GetViewInfo(a);
    SetDrawingName(ra->pDb, "平面");
    lstrcpynA(ra->path, "C:\\x\\p.tcf", sizeof ra->path);
    ra->untitledNo = 0;
    ShareDrawing(a, b, 2);
    ShareDrawing(a, c, 3);
    Activate(b);
    // Closing view 2 of three renumbers c from 3 to 2. a stays shared and both captions show their
    // new numbers.
    Close(b);
    EXPECT_EQ(GetViewInfo(a)->viewNo, 1);
    EXPECT_EQ(GetViewInfo(c)->viewNo, 2);
    EXPECT_EQ(GetViewInfo(a)->shared, 1);
    EXPECT_EQ(Caption(a), "平面 : 1 -[C:\\x\\p.tcf]");
    EXPECT_EQ(Caption(c), "平面 : 2 -[C:\\x\\p.tcf]");
    Activate(c);
    Close(c);
    EXPECT_EQ(GetViewInfo(a)->viewNo, 1);
    EXPECT_EQ(GetViewInfo(a)->shared, 0);
    // With one view left the caption loses its number; the element count shows that closing added
    // nothing to the drawing.
    EXPECT_EQ(Caption(a), "平面 -[C:\\x\\p.tcf]");
    EXPECT_EQ(GetViewElementCount(a), 0);
}

// Grid points lie at the phase plus whole steps. Example: p = 1, phase 7, step 10 has neighbours
// -3 and 7, at distances 4 and 6, so it snaps to -3. Halves round away from zero (15 gives 20, -15
// gives -20), and a zero or negative step returns p unchanged.
TEST(GridSnapTest, RoundsToTheNearestGridPointOnBothSidesOfTheAxes) {
    struct {
        double p, phase, step, expected;
    } cases[] = {
        {14.9, 0, 10, 10},   {15, 0, 10, 20},    {-15, 0, 10, -20}, {-14.9, 0, 10, -10},
        {1, 7, 10, -3},      {2.5, 7, 10, 7},    {-3, 7, 10, -3},   {12.1, 7, 10, 17},
        {3, 7, 2.5, 2},      {4.9, 0, 0, 4.9},   {4.9, 0, -1, 4.9},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SnapToGridAxis(c.p, c.phase, c.step), c.expected) << c.p << " " << c.phase << " " << c.step;
}

TEST_F(ViewListTest, SnappedCursorUsesThePitchDrawnInTheActiveView) {
    HWND a = NewWindow(), b = NewWindow();
    Activate(a);
    g_sysParam.iGridNoDetFlg = 0;
    g_sysParam.iGridCutFg = 4;
    g_sysParam.grid[0] = g_sysParam.grid[1] = 10.0;
    SetViewGridPitchDrawn(a, 20.0, 20.0);
    // b's pitch of 80 and the system grid of 10 both differ from a's 20, so the result shows which
    // pitch the snap used.
    SetViewGridPitchDrawn(b, 80.0, 80.0);
    PDBINFO* r = GetViewInfo(a);
    r->curSlot = 0;
    r->slot0 = ViewSlot{0.0, 0.0, 1.0};
    RECT rc;
    GetClientRect(a, &rc);
    // 12 units right of the centre: the step is 20 / 4 = 5.
    g_lastMousePt.x = static_cast<short>(rc.right / 2 + 12);
    g_lastMousePt.y = static_cast<short>(rc.bottom / 2);
    double x = 0, y = 0, z = 9;
    // The z coordinate, passed in as 9, is expected to come back as 0.
    ASSERT_EQ(GetSnappedCursorDrawPoint(&x, &y, &z), 1);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    EXPECT_DOUBLE_EQ(z, 0.0);
}

TEST(ViewFitRatioTest, RatioOfTheSmallerSide) {
    HWND w = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    RECT rc;
    GetClientRect(w, &rc);
    ASSERT_EQ(rc.right, 100);
    // The expected values follow the smaller side, the width here. At a width of 34 the ratio is
    // exactly 1.
    EXPECT_NEAR(GetViewFitRatio(w), 0.66, 1e-12);
    MoveWindow(w, 0, 0, 30, 200, FALSE);
    EXPECT_NEAR(GetViewFitRatio(w), 4.0 / 30, 1e-12);  // |30 - 34| is 4: still a ratio
    MoveWindow(w, 0, 0, 34, 200, FALSE);
    EXPECT_DOUBLE_EQ(GetViewFitRatio(w), 1.0);
    DestroyWindow(w);
}

TEST_F(ViewListTest, KeyboardCursorMovesByItsStep) {
    HWND v = NewWindow();
    Activate(v);
    g_keyCursor = KeyCursor{1.0, 2.0, 0.0, 0};
    GetCadSystem().m_bKeyCursor = 1;
    g_interruptActive = 0;
    SetKeyCursorStep(50.0);
    struct {
        int direction;
        double step, x, y;
    } cases[] = {{3, 0, 1, 52}, {1, 10, 11, 52}, {2, 0, -39, 52}, {4, 2.5, -39, 49.5}, {7, 10, -39, 49.5}};
    for (const auto& c : cases) {
        g_cmdEvent.event = 0;
        ASSERT_EQ(MoveKeyCursor(c.direction, c.step), 1);
        EXPECT_DOUBLE_EQ(g_keyCursor.x, c.x);
        EXPECT_DOUBLE_EQ(g_keyCursor.y, c.y);
        EXPECT_EQ(g_cmdEvent.event, PEV_MOUSEMOVE);
    }
    double x = 0, y = 0;
    // With the keyboard cursor on, the cursor draw point is the keyboard cursor's position.
    ASSERT_EQ(GetCursorDrawPoint(&x, &y), 1);
    EXPECT_DOUBLE_EQ(x, -39.0);
    // An interrupt command takes the mouse again.
    g_interruptActive = 1;
    EXPECT_EQ(IsKeyCursorActive(), 0);
    g_interruptActive = 0;
    GetCadSystem().m_bKeyCursor = 0;
    g_cmdEvent.event = 0;
}

TEST_F(ViewListTest, PixelAndDrawingCoordinatesAreInverse) {
    // Worked with x = (px - w / 2) / scale - ox and y = (h / 2 - py) / scale - oy. Example: pixel
    // (0, 0) in 800 × 600 gives (-400 / 2 + 50, 300 / 2 - 20) = (-150, 130).
    const ViewSlot s = {-50.0, 20.0, 2.0};
    struct {
        int px, py;
        double x, y;
    } cases[] = {{400, 300, 50.0, -20.0}, {0, 0, -150.0, 130.0}, {401, 299, 50.5, -19.5}};
    for (const auto& c : cases) {
        double x, y;
        PixelToDrawing(s, 800, 600, c.px, c.py, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        int px, py;
        // Converting back must give the original pixel, including the half-unit case at (401,
        // 299).
        DrawingToPixel(s, 800, 600, x, y, &px, &py);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
}

}  // namespace
