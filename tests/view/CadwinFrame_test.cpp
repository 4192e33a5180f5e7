/*
 * Tests the MDI drawing frame: the save question when a modified drawing closes, and how it
 * behaves for a plain close, a close deferred while a module command runs, several views of one
 * drawing, closing all windows and a session-end query. It also covers the layout and visibility
 * of the edge buttons. A message box runs its own modal loop, so answers come from a thread timer
 * started in SetUp that every 30 ms finds a visible dialog of this thread, records its text,
 * counts it and posts the chosen button. Close sends the close to the view's parent frame, with a
 * pointer to a cancel flag for WM_CLOSE, then pumps messages before the test checks anything.
 */
#include "view/ViewFixture.h"

#include <memory>
#include <string>

#include "cmdhost/CmdExecutor.h"
#include "core/MainFrame.h"
#include "document/SaveDrawing.h"
#include "core/MsgText.h"

namespace {

using viewtest::MdiFixture;

// Answers the next message box of this thread with a button, and remembers how
// many boxes were answered and the text of the last one.
struct BoxAnswer {
    // Button id posted to the next box; Close sets it before each send.
    static int answer;
    // Boxes answered so far; tests reset it to check for exactly one question.
    static int asked;
    // Text of the last box answered, read from its item 0xFFFF.
    static std::string text;

    // Skips anything that isn't a visible '#32770' dialog. On the first match it records the text,
    // counts it, posts the answer and returns FALSE to stop the enumeration. Posting rather than
    // sending lets the box's own loop handle the button.
    static BOOL CALLBACK FindBox(HWND w, LPARAM) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
        char buf[1024] = {};
        GetDlgItemTextA(w, 0xFFFF, buf, sizeof buf);
        text = buf;
        ++asked;
        PostMessageA(w, WM_COMMAND, answer, 0);
        return FALSE;
    }
    // A thread timer with a callback is dispatched by whatever message loop is running on the
    // thread, including the message box's, so the box gets answered while SendMessageA is still
    // blocked.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), FindBox, 0); }
};
int BoxAnswer::answer = IDCANCEL;
int BoxAnswer::asked = 0;
std::string BoxAnswer::text;

class CadwinFrameTest : public MdiFixture {
protected:
    // The counters and g_closeAllActive start clear and the answering timer runs for the whole
    // test; TearDown kills it and clears close-all again, so a failed test doesn't leave it set.
    void SetUp() override {
        MdiFixture::SetUp();
        BoxAnswer::asked = 0;
        BoxAnswer::text.clear();
        m_timer = SetTimer(nullptr, 0, 30, BoxAnswer::OnTimer);
        g_closeAllActive = 0;
    }
    void TearDown() override {
        KillTimer(nullptr, m_timer);
        g_closeAllActive = 0;
        MdiFixture::TearDown();
    }

    // Sends the close with a cancel flag; returns the flag.
    int Close(HWND view, int answer, UINT msg = WM_CLOSE, LRESULT* result = nullptr) {
        BoxAnswer::answer = answer;
        int cancelled = -1;
        // Only WM_CLOSE carries kCloseWithCancelFlag and the flag's address; other messages such
        // as WM_QUERYENDSESSION go with zeros and report through the returned value. The flag
        // starts at -1, so a close that never writes it shows up.
        LRESULT r = SendMessageA(GetParent(view), msg, msg == WM_CLOSE ? kCloseWithCancelFlag : 0,
                                 msg == WM_CLOSE ? reinterpret_cast<LPARAM>(&cancelled) : 0);
        if (result) *result = r;
        // Pumping lets posted answers and any close asked again run before the caller checks the
        // window.
        Pump();
        return cancelled;
    }

    // True while the view is still in g_viewList.
    static bool Listed(HWND view) {
        for (HWND v : g_viewList)
            if (v == view) return true;
        return false;
    }

    UINT_PTR m_timer = 0;
};

// IDCANCEL and IDYES keep the window open, IDYES because the save-as dialog returns FALSE. A kept
// window keeps its record, database and list entry, and row 3 of g_savePromptTable is cleared; it
// is then closed unmodified to clean up. IDNO closes and unlists the view.
TEST_F(CadwinFrameTest, SaveQuestionAnswers) {
    struct {
        int answer;
        bool staysOpen;
    } cases[] = {
        {IDCANCEL, true},
        {IDYES, true},  // the save-as dialog of an untitled drawing is cancelled: the close stops
        {IDNO, false},
    };
    // The hook makes the save dialog report cancel; it is removed at the end so later tests get
    // the normal dialog.
    SetSaveDialogForTest([](OPENFILENAMEA*) -> BOOL { return FALSE; });
    for (const auto& c : cases) {
        HWND v = NewWindow();
        PDBINFO* r = GetViewInfo(v);
        r->modified = 1;
        // Row 3 is marked used by hand, so the test can see a stopped close clear it.
        g_savePromptTable[3].used = 1;
        g_savePromptTable[3].drawingId = 77;
        const int cancelled = Close(v, c.answer);
        EXPECT_EQ(BoxAnswer::asked, 1) << c.answer;
        BoxAnswer::asked = 0;
        EXPECT_EQ(IsWindow(v) != FALSE, c.staysOpen) << c.answer;
        EXPECT_EQ(cancelled, c.staysOpen ? 1 : 0) << c.answer;
        if (c.staysOpen) {
            // The window keeps its record and its place in the list.
            EXPECT_EQ(GetViewInfo(v), r);
            EXPECT_NE(r->pDb, nullptr);
            EXPECT_TRUE(Listed(v));
            EXPECT_EQ(g_savePromptTable[3].used, 0);
            r->modified = 0;
            Close(v, IDCANCEL);
            EXPECT_FALSE(IsWindow(v));
        } else {
            EXPECT_FALSE(Listed(v));
        }
    }
    SetSaveDialogForTest(nullptr);
}

TEST_F(CadwinFrameTest, TheQuestionNamesTheDrawing) {
    HWND v = NewWindow();
    GetViewInfo(v)->modified = 1;
    const std::string caption = Caption(v);
    Close(v, IDNO);
    // The question begins with the window's caption and holds message 5001 and the quoted cancel
    // line.
    EXPECT_EQ(BoxAnswer::text.compare(0, caption.size(), caption), 0);
    EXPECT_NE(BoxAnswer::text.find(GetMsgText(5001)), std::string::npos);
    EXPECT_NE(BoxAnswer::text.find("[ｷｬﾝｾﾙ]--終了しない"), std::string::npos);
}

TEST_F(CadwinFrameTest, AnUnmodifiedDrawingClosesWithoutAQuestion) {
    HWND v = NewWindow();
    // With nothing modified, no box appears and the flag is written 0.
    EXPECT_EQ(Close(v, IDCANCEL), 0);
    EXPECT_EQ(BoxAnswer::asked, 0);
    EXPECT_FALSE(IsWindow(v));
}

// A close that must wait for the running command is asked again later, after the caller has
// returned: the caller's cancel flag is not written then (it lived on the caller's stack).
TEST_F(CadwinFrameTest, ACloseAskedAgainLaterLeavesTheCallersFlagAlone) {
    HWND v = NewWindow();
    // While a module command runs, the close is put off: the flag is written 0 at once and the
    // window stays.
    g_moduleCmdRunning = 1;
    auto flag = std::make_unique<int>(-1);
    SendMessageA(GetParent(v), WM_CLOSE, kCloseWithCancelFlag, reinterpret_cast<LPARAM>(flag.get()));
    EXPECT_EQ(*flag, 0);
    EXPECT_TRUE(IsWindow(v));
    g_moduleCmdRunning = 0;
    *flag = 7;  // the caller has moved on
    Pump();
    EXPECT_EQ(*flag, 7);
    EXPECT_FALSE(IsWindow(v));  // the close asked again went through
}

TEST_F(CadwinFrameTest, OnlyTheLastViewOfADrawingAsks) {
    HWND a = NewWindow(), b = NewWindow();
    // a and b show one drawing. Closing b leaves a view of it, so nothing is asked; closing a, the
    // last view, asks, and IDCANCEL keeps it with flag 1.
    ShareDrawing(a, b);
    SetDrawingModified(a);
    Close(b, IDCANCEL);
    EXPECT_EQ(BoxAnswer::asked, 0);
    EXPECT_FALSE(IsWindow(b));
    ASSERT_EQ(Close(a, IDCANCEL), 1);
    EXPECT_EQ(BoxAnswer::asked, 1);
    EXPECT_TRUE(IsWindow(a));
}

TEST_F(CadwinFrameTest, ClosingAllWindowsAsksOncePerDrawing) {
    HWND a = NewWindow(), b = NewWindow(), c = NewWindow();
    ShareDrawing(a, b);
    ShareDrawing(a, c);
    GetViewInfo(c)->viewNo = 3;
    SetDrawingModified(a);
    // With g_closeAllActive set, three views of one modified drawing raise a single question
    // between them.
    g_closeAllActive = 1;
    Close(a, IDNO);
    Close(b, IDNO);
    Close(c, IDNO);
    EXPECT_EQ(BoxAnswer::asked, 1);
    EXPECT_FALSE(IsWindow(a) || IsWindow(b) || IsWindow(c));
    // A cancelled close forgets which drawings were asked about.
    HWND d = NewWindow();
    GetViewInfo(d)->modified = 1;
    Close(d, IDCANCEL);
    for (const SavePromptRow& row : g_savePromptTable) EXPECT_EQ(row.used, 0);
}

TEST_F(CadwinFrameTest, ASessionEndQueryOnlyAsks) {
    HWND v = NewWindow();
    PDBINFO* r = GetViewInfo(v);
    r->modified = 1;
    LRESULT result = 0;
    // Answered IDNO, the query returns TRUE; answered IDCANCEL below, it returns FALSE and
    // g_sessionEnding stays 0.
    Close(v, IDNO, WM_QUERYENDSESSION, &result);
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(BoxAnswer::asked, 1);
    // The window stays whole until the session really ends.
    EXPECT_TRUE(IsWindow(v));
    EXPECT_EQ(GetViewInfo(v), r);
    EXPECT_TRUE(Listed(v));
    Close(v, IDCANCEL, WM_QUERYENDSESSION, &result);
    EXPECT_EQ(result, FALSE);
    EXPECT_EQ(g_sessionEnding, 0);
    // A later close asks again: nothing was lost.
    BoxAnswer::asked = 0;
    EXPECT_EQ(Close(v, IDCANCEL), 1);
    EXPECT_EQ(BoxAnswer::asked, 1);
}

// Sizes the frame so that its client area is w x h.
void SetClientSize(HWND frame, int w, int h) {
    // dx and dy are the border and caption sizes, so adding them turns the wanted client size into
    // a window size; GetClientRect's left and top are 0.
    RECT wr, cr;
    GetWindowRect(frame, &wr);
    GetClientRect(frame, &cr);
    const int dx = (wr.right - wr.left) - cr.right, dy = (wr.bottom - wr.top) - cr.bottom;
    SetWindowPos(frame, nullptr, 0, 0, w + dx, h + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Maps both corners of the child's screen rectangle into the frame's client coordinates in one
// call.
RECT ChildRect(HWND frame, HWND child) {
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

TEST_F(CadwinFrameTest, EdgeButtonsAreLaidOutAlongTheEdges) {
    HWND v = NewWindow();
    HWND frameWnd = GetParent(v);
    auto* frame = static_cast<CCadwinFrame*>(CMsgWindow::FromHandle(frameWnd));
    ASSERT_NE(frame, nullptr);
    SetClientSize(frameWnd, 400, 300);
    RECT cr;
    GetClientRect(frameWnd, &cr);
    ASSERT_EQ(cr.right, 400);
    // hy centres a 144-high span on the side edges: for H = 300 it is 78, so the left arrow covers
    // y 0 to 78 and the next button 78 to 126. Along the top, 128-wide arrows sit at each end with
    // three 48-wide buttons between, each 40 deep.
    const int H = cr.bottom, hy = (H - 144) / 2;
    struct {
        int index;
        RECT rc;
    } cases[] = {
        {CCadwinFrame::kUp, {0, 0, 128, 40}},
        {CCadwinFrame::kZoomIn, {128, 0, 176, 40}},
        {CCadwinFrame::kStandard, {176, 0, 224, 40}},
        {CCadwinFrame::kZoomOut, {224, 0, 272, 40}},
        {CCadwinFrame::kUp + 1, {272, 0, 400, 40}},
        {CCadwinFrame::kDown, {0, H - 40, 128, H}},
        {CCadwinFrame::kLeft, {0, 0, 40, hy}},
        {CCadwinFrame::kZoomIn + 2, {0, hy, 40, hy + 48}},
        {CCadwinFrame::kRight + 1, {360, hy + 144, 400, hy + 144 + hy}},
    };
    for (const auto& c : cases) {
        const RECT rc = ChildRect(frameWnd, frame->Button(c.index).m_hWnd);
        EXPECT_EQ(rc.left, c.rc.left) << c.index;
        EXPECT_EQ(rc.top, c.rc.top) << c.index;
        EXPECT_EQ(rc.right, c.rc.right) << c.index;
        EXPECT_EQ(rc.bottom, c.rc.bottom) << c.index;
    }
    // The view fills the client area.
    const RECT vr = ChildRect(frameWnd, v);
    EXPECT_EQ(vr.right - vr.left, 400);
    // Too small for the middle span: the arrows shrink to nothing, never below.
    SetClientSize(frameWnd, 100, 120);
    for (int i = 0; i < CCadwinFrame::kButtonCount; ++i) {
        const RECT rc = ChildRect(frameWnd, frame->Button(i).m_hWnd);
        EXPECT_GE(rc.right - rc.left, 0) << i;
        EXPECT_GE(rc.bottom - rc.top, 0) << i;
    }
}

TEST_F(CadwinFrameTest, EdgeBitsChooseTheVisibleButtons) {
    HWND v = NewWindow();
    HWND frameWnd = GetParent(v);
    auto* frame = static_cast<CCadwinFrame*>(CMsgWindow::FromHandle(frameWnd));
    ASSERT_NE(frame, nullptr);
    struct {
        WORD code;
        int bits;
    } cases[] = {{kEdgeTop, kEdgeTop}, {kEdgeRight, kEdgeRight}, {kEdgeAll, kEdgeAll}, {0, 0}};
    for (const auto& c : cases) {
        // For each code a button is visible exactly when its ButtonEdge bit is in the code, so
        // code 0 hides them all.
        SendMessageA(frameWnd, WM_COMMAND, MAKEWPARAM(kCmdSetEdgeBits, c.code), 0);
        for (int i = 0; i < CCadwinFrame::kButtonCount; ++i)
            EXPECT_EQ(IsWindowVisible(frame->Button(i).m_hWnd) != FALSE, (c.bits & CCadwinFrame::ButtonEdge(i)) != 0)
                << c.code << " " << i;
    }
    // Layer tiles switch the buttons off and back on.
    SendMessageA(frameWnd, WM_COMMAND, MAKEWPARAM(kCmdSetEdgeBits, kEdgeAll), 0);
    // Disabling hides every button even with kEdgeAll set, and enabling shows all of them again.
    SendMessageA(frameWnd, WM_COMMAND, MAKEWPARAM(kCmdEnableEdgeButtons, 0), 0);
    for (int i = 0; i < CCadwinFrame::kButtonCount; ++i) EXPECT_FALSE(IsWindowVisible(frame->Button(i).m_hWnd));
    SendMessageA(frameWnd, WM_COMMAND, MAKEWPARAM(kCmdEnableEdgeButtons, 1), 0);
    for (int i = 0; i < CCadwinFrame::kButtonCount; ++i) EXPECT_TRUE(IsWindowVisible(frame->Button(i).m_hWnd));
}

TEST_F(CadwinFrameTest, TheFrameAnswersWithItsView) {
    HWND v = NewWindow();
    // CWM_GET_VIEW returns the frame's view window handle.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(GetParent(v), CWM_GET_VIEW, 0, 0)), v);
}

}  // namespace
