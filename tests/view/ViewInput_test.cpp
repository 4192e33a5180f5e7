/*
 * Drives the drawing-view window procedure with synthetic mouse, key, size and activation
 * messages, then checks the globals it writes: the pending command event and mask, the last mouse
 * point, gesture state, the command-view lock, the mouse capture and the view's scale slots.
 * ViewInputTest makes two drawing windows, activates the second and resets the shared input
 * globals before each test and again at teardown, so no test sees another's pending event or lock.
 * Send places the real cursor on the client point before sending, so screen position and lParam
 * agree. The main table replays up to three messages per case and compares the resulting event and
 * point.
 */
#include "view/ViewFixture.h"

#include "common/MainWindows.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptCmdRun.h"
#include "view/KeyCursor.h"
#include "view/ViewInput.h"

namespace {

class ViewInputTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        // Two windows are needed: the lock, inactive-view and gesture-target cases use m_other as
        // the view that is not active.
        m_other = NewWindow();
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        ASSERT_NE(m_other, nullptr);
        // Activation goes through the MDI client; the assert below guards every later expectation
        // that messages reach the active view.
        Activate(m_view);
        ASSERT_EQ(GetActiveView(), m_view);
        // Creating and activating windows may have touched the input globals, so the test body
        // starts from the neutral state.
        Reset();
    }

    void TearDown() override {
        Reset();
        // Reset does not cover the interrupt and keyboard-cursor flags, so teardown clears them
        // for the next test.
        g_interruptActive = 0;
        GetCadSystem().m_bKeyCursor = 0;
        MdiFixture::TearDown();
    }

    // WM_MDIACTIVATE names the MDI child frame, which is the view's parent; passing the view
    // itself would not switch the active child.
    void Activate(HWND view) { SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(view)), 0); }

    // Also serves as the per-case reset in the table test, so one case's pending event, lock or
    // right-press record cannot leak into the next.
    static void Reset() {
        g_cmdEvent.event = 0;
        g_cmdEvent.mask = 0;
        g_viewMouse = {};
        g_gestureDir = kGestureNone;
        UnlockCommandView();
        g_viewInput.rightPressView = nullptr;
        g_viewInput.rightDrag = 0;
        // (1, 1) acts as a marker: a case that expects the point (1, 1) is one where the handlers
        // are not meant to record any point.
        g_lastMousePt = {1, 1};
    }

    // The cursor goes to the client point first, then the message is sent.
    static void Send(HWND view, UINT msg, WPARAM wParam, int x, int y) {
        POINT p = {x, y};
        // SetCursorPos takes screen coordinates, while lParam carries client coordinates packed by
        // MAKELPARAM as x low and y high.
        ClientToScreen(view, &p);
        SetCursorPos(p.x, p.y);
        SendMessageA(view, msg, wParam, MAKELPARAM(x, y));
    }

    HWND m_view = nullptr;
    HWND m_other = nullptr;
};

// One message of a case. Unused entries of Case::steps are zero-initialised, and a zero msg is
// skipped during replay.
struct Step {
    UINT msg;
    WPARAM wParam;
    int x, y;
};

// Says which view, if any, g_viewInput names as locked: none, the view receiving the messages, or
// the other one.
enum Lock { NO_LOCK, LOCK_THIS, LOCK_OTHER };

// Example: in "a click gives the press point" the press is at (50, 60) and the release at (58,
// 60), yet the expected event is PEV_LDOWN with the point (50, 60). In "a right release a command
// waits for", the mask PEV_RDOWN and an active interrupt let the release replace the pending
// PEV_MOUSEMOVE, giving PEV_RDOWN at the release point (72, 81).
TEST_F(ViewInputTest, MouseAndKeysBecomeEventsAndPoints) {
    const struct Case {
        const char* name;
        INT32 pending;
        INT32 mask;
        Lock lock;
        int keyCursor;
        int interrupt;
        Step steps[3];
        INT32 event;
        short x, y;
    } cases[] = {
        {"a move fills an empty slot", 0, 0, NO_LOCK, 0, 0, {{WM_MOUSEMOVE, 0, 30, 40}}, PEV_MOUSEMOVE, 30, 40},
        {"a move leaves a pending event", PEV_TRACK, 0, NO_LOCK, 0, 0, {{WM_MOUSEMOVE, 0, 30, 40}}, PEV_TRACK, 30, 40},
        {"a move in a view the lock holds", 0, 0, LOCK_THIS, 0, 0, {{WM_MOUSEMOVE, 0, 31, 41}}, PEV_MOUSEMOVE, 31, 41},
        {"a move while another view holds the lock", 0, 0, LOCK_OTHER, 0, 0, {{WM_MOUSEMOVE, 0, 30, 40}}, 0, 1, 1},
        {"a move with the keyboard cursor", 0, 0, NO_LOCK, 1, 0, {{WM_MOUSEMOVE, 0, 30, 40}}, 0, 30, 40},
        {"a click gives the press point",
         0, 0, NO_LOCK, 0, 0,
         {{WM_LBUTTONDOWN, MK_LBUTTON, 50, 60}, {WM_MOUSEMOVE, MK_LBUTTON, 58, 60}, {WM_LBUTTONUP, 0, 58, 60}},
         PEV_LDOWN, 50, 60},
        {"a left release replaces a pending move",
         PEV_MOUSEMOVE, 0, NO_LOCK, 0, 0,
         {{WM_LBUTTONDOWN, MK_LBUTTON, 50, 60}, {WM_LBUTTONUP, 0, 52, 61}}, PEV_LDOWN, 50, 60},
        {"a click with the keyboard cursor gives the point only",
         0, 0, NO_LOCK, 1, 0,
         {{WM_LBUTTONDOWN, MK_LBUTTON, 50, 60}, {WM_LBUTTONUP, 0, 50, 60}}, 0, 50, 60},
        {"a click while another view holds the lock",
         0, 0, LOCK_OTHER, 0, 0,
         {{WM_LBUTTONDOWN, MK_LBUTTON, 50, 60}, {WM_LBUTTONUP, 0, 50, 60}}, 0, 1, 1},
        {"a release without a press", 0, 0, NO_LOCK, 0, 0, {{WM_LBUTTONUP, 0, 50, 60}}, 0, 1, 1},
        {"a right release a command waits for",
         PEV_MOUSEMOVE, PEV_RDOWN, NO_LOCK, 0, 1,
         {{WM_RBUTTONDOWN, MK_RBUTTON, 70, 80}, {WM_RBUTTONUP, 0, 72, 81}}, PEV_RDOWN, 72, 81},
        {"a right release the command does not take",
         0, PEV_LDOWN, NO_LOCK, 0, 1,
         {{WM_RBUTTONDOWN, MK_RBUTTON, 70, 80}, {WM_RBUTTONUP, 0, 72, 81}}, 0, 1, 1},
        {"a right release while another view holds the lock",
         0, PEV_RDOWN, LOCK_OTHER, 0, 1,
         {{WM_RBUTTONDOWN, MK_RBUTTON, 70, 80}, {WM_RBUTTONUP, 0, 72, 81}}, 0, 1, 1},
        {"a system key is ignored", 0, 0, NO_LOCK, 0, 0, {{WM_SYSKEYDOWN, VK_F10, 0, 0}}, 0, 1, 1},
        // The zoom moves the pointer itself: its point is not checked here.
        {"a wheel turn zooms and asks for a redraw", 0, 0, NO_LOCK, 0, 0, {{WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 0}},
         PEV_REDRAW, -1, -1},
    };
    for (const Case& c : cases) {
        // Names the failing case in the test output, since every case shares the same
        // expectations.
        SCOPED_TRACE(c.name);
        Reset();
        g_cmdEvent.event = c.pending;
        g_cmdEvent.mask = c.mask;
        GetCadSystem().m_bKeyCursor = c.keyCursor;
        g_interruptActive = c.interrupt;
        // NO_LOCK keeps the unlocked state Reset left; the other two values set the lock flag and
        // pick the locked window.
        if (c.lock != NO_LOCK) {
            g_viewInput.viewLocked = 1;
            g_viewInput.lockedView = c.lock == LOCK_THIS ? m_view : m_other;
        }
        // Every case replays all three Step slots, but the zero entries are skipped by the msg
        // check.
        for (const Step& s : c.steps)
            if (s.msg) Send(m_view, s.msg, s.wParam, s.x, s.y);
        EXPECT_EQ(g_cmdEvent.event, c.event);
        // The wheel case expects -1 because the zoom moves the pointer itself, so only its event
        // is compared.
        if (c.x >= 0) {
            EXPECT_EQ(g_lastMousePt.x, c.x);
            EXPECT_EQ(g_lastMousePt.y, c.y);
        }
        // These two flags are not part of Reset, so they are cleared after each case rather than
        // being left set after the loop.
        GetCadSystem().m_bKeyCursor = 0;
        g_interruptActive = 0;
    }
}

TEST_F(ViewInputTest, ClicksInAnInactiveViewRaiseNothing) {
    // m_other is not the active view. Its press, release and move are expected to raise nothing
    // and to leave the marker x of 1.
    Send(m_other, WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    Send(m_other, WM_LBUTTONUP, 0, 20, 20);
    EXPECT_EQ(g_cmdEvent.event, 0);
    Send(m_other, WM_MOUSEMOVE, 0, 25, 25);
    EXPECT_EQ(g_cmdEvent.event, 0);
    EXPECT_EQ(g_lastMousePt.x, 1);
}

// Holding both buttons and moving past the threshold records a direction. Releasing both buttons
// then posts that direction's command, and no click is raised.
TEST_F(ViewInputTest, GesturesRunTheirCommandInsteadOfAClick) {
    // Fills direction entries 3 and 1 for this test only; they are cleared at the end so other
    // tests find the table empty.
    g_gestureCmds[3] = 1100;
    g_gestureCmds[1] = 1210;
    const struct {
        int dx, dy, direction;
        int id;
        bool toView;
        LPARAM lParam;
    } cases[] = {
        {-11, -3, 3, 1100, true, 0},   // left and up: a view command
        {12, 4, 1, 1210, false, 1},    // right and down: the zoom-box interrupt command, lParam 1
    };
    for (const auto& c : cases) {
        Reset();
        MSG m;
        // Empties the queue of earlier WM_COMMAND messages, so the peek below can only find the
        // one this gesture posts.
        while (PeekMessageA(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
        Send(m_view, WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);
        // The right press arrives while the left button is still held, which starts the gesture
        // rather than a second click.
        Send(m_view, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 100, 100);
        // Integer halves of the offsets, (-5, -1) or (6, 2), stay within the 10-pixel threshold.
        // The full offsets, (-11, -3) or (12, 4), cross it.
        Send(m_view, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 100 + c.dx / 2, 100 + c.dy / 2);
        EXPECT_EQ(g_gestureDir, kGestureNone);   // not beyond 10 pixels yet
        Send(m_view, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(g_gestureDir, c.direction);
        Send(m_view, WM_LBUTTONUP, MK_RBUTTON, 100 + c.dx, 100 + c.dy);
        Send(m_view, WM_RBUTTONUP, 0, 100 + c.dx, 100 + c.dy);
        // After the release: no command event, the left-button state marks a gesture, and the
        // direction is cleared for the next one.
        EXPECT_EQ(g_cmdEvent.event, 0);
        EXPECT_EQ(g_viewMouse.leftState, LEFT_GESTURE);
        EXPECT_EQ(g_gestureDir, kGestureNone);
        // Without a main window a command for it is posted to the thread; a
        // main window left behind by another test cannot take it.
        HWND target = c.toView ? m_view : GetMainWnd();
        if (target && !IsWindow(target)) continue;
        // An hWnd of -1 makes PeekMessage take only thread messages posted with no window, which
        // is where the command goes when there is no main window.
        ASSERT_TRUE(PeekMessageA(&m, target ? target : reinterpret_cast<HWND>(-1), WM_COMMAND, WM_COMMAND,
                                 PM_REMOVE));
        // The command id is in the low word of wParam.
        EXPECT_EQ(LOWORD(m.wParam), c.id);
        EXPECT_EQ(m.lParam, c.lParam);
    }
    g_gestureCmds[3] = g_gestureCmds[1] = 0;
}

TEST_F(ViewInputTest, GestureCommandIds) {
    // The test expects direction 0 never to hold a command (1400 set there leaves entry 0 at 0). A
    // first argument of 2 writes g_gestureCmdsCtrl.
    SetGestureCommand(1, 0, 1400);
    SetGestureCommand(2, 2, 1005);
    SetGestureCommand(1, 7, 1100);
    EXPECT_EQ(g_gestureCmds[0], 0);
    EXPECT_EQ(g_gestureCmdsCtrl[2], 1005);
    MSG m;
    while (PeekMessageA(&m, m_view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    RunGestureCommand(0, m_view, 1);   // stored as 0
    RunGestureCommand(2, m_view, 2);
    RunGestureCommand(9, m_view, 2);   // no such direction
    // Each run posts a WM_COMMAND, even for an empty entry or an unknown direction; in those two
    // cases wParam is 0.
    const WPARAM expected[] = {0, 1005, 0};
    for (WPARAM id : expected) {
        ASSERT_TRUE(PeekMessageA(&m, m_view, WM_COMMAND, WM_COMMAND, PM_REMOVE));
        EXPECT_EQ(m.wParam, id);
    }
    g_gestureCmdsCtrl[2] = 0;
}

TEST_F(ViewInputTest, ResizingKeepsTheVisibleWidthAndSurvivesAZeroWidth) {
    PDBINFO* r = GetViewInfo(m_view);
    ASSERT_NE(r, nullptr);
    // Sets the 600-pixel width that the following resizes scale from.
    SendMessageA(m_view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
    const double s0 = r->slot0.scale, s1 = r->slot1.scale, s2 = r->slot2.scale;
    // Widening from 600 to 900 multiplies slots 0 and 1 by 900 / 600 = 1.5 and leaves slot 2 as it
    // was.
    SendMessageA(m_view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(900, 400));
    EXPECT_DOUBLE_EQ(r->slot0.scale, s0 * 1.5);
    EXPECT_DOUBLE_EQ(r->slot1.scale, s1 * 1.5);
    EXPECT_DOUBLE_EQ(r->slot2.scale, s2);
    // A client of no width keeps the size and the scales, so the next resize
    // still has something to rescale from.
    SendMessageA(m_view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 400));
    EXPECT_EQ(r->clientWidth, 900);
    EXPECT_DOUBLE_EQ(r->slot0.scale, s0 * 1.5);
    // A zero height is skipped in the same way, even with a non-zero width.
    SendMessageA(m_view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(450, 0));
    EXPECT_DOUBLE_EQ(r->slot0.scale, s0 * 1.5);
    SendMessageA(m_view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(450, 400));
    // From the stored width of 900 to 450 the factor is 0.5, so 1.5 × 0.5 gives 0.75 of the first
    // scale.
    EXPECT_DOUBLE_EQ(r->slot0.scale, s0 * 0.75);
    EXPECT_EQ(r->clientWidth, 450);
    // A minimize message also reports a zero size, and the stored width of 450 is expected to
    // survive it.
    SendMessageA(m_view, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(r->clientWidth, 450);
}

TEST_F(ViewInputTest, TheCommandViewLock) {
    // The lock is taken for the active view, m_view, and only that view answers as the command
    // view.
    EXPECT_EQ(LockCommandView(), 1);
    EXPECT_EQ(IsCommandViewLocked(), 1);
    EXPECT_EQ(IsCommandView(m_view), 1);
    EXPECT_EQ(IsCommandView(m_other), 0);
    // A window of another drawing does not take the lock over when activated.
    SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(m_other)), 0);
    EXPECT_EQ(IsCommandView(m_view), 1);
    EXPECT_EQ(IsCommandView(m_other), 0);
    // Releasing the lock also drops m_view's command-view status; IsCommandView is expected to
    // report 0 for it.
    EXPECT_EQ(UnlockCommandView(), 1);
    EXPECT_EQ(IsCommandViewLocked(), 0);
    EXPECT_EQ(IsCommandView(m_view), 0);
}

}  // namespace

namespace {

// The view holds the mouse while the pointer moves inside it; the first move out of it
// gives the mouse back, so that a click on a neighbouring panel is not swallowed.
TEST_F(ViewInputTest, TheFirstMoveOutOfTheViewReleasesTheMouse) {
    HWND main = testutil::SharedFrame().Frame();
    // Moves the shared main frame to x = 1000, clear of the drawing windows placed below at 0 to
    // 820.
    MoveWindow(main, 1000, 0, 200, 200, TRUE);
    ShowWindow(main, SW_SHOW);
    SetActiveWindow(main);
    // The main window must be the active one for this test; the assert checks that the shared
    // frame is what GetMainWnd reports.
    ASSERT_EQ(GetActiveWindow(), GetMainWnd());
    // SWP_NOACTIVATE raises the MDI frame without taking activation from the main window.
    SetWindowPos(m_frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    MoveWindow(GetParent(m_view), 0, 0, 400, 300, TRUE);
    // The frames sit side by side with a 20-pixel gap, so client point (150, 150) of m_other lies
    // outside m_view.
    MoveWindow(GetParent(m_other), 420, 0, 400, 300, TRUE);
    Send(m_view, WM_MOUSEMOVE, 0, 150, 150);
    // Two moves inside the view are expected to leave it holding the capture.
    Send(m_view, WM_MOUSEMOVE, 0, 160, 150);
    EXPECT_EQ(GetCapture(), m_view);
    // One step onto the other drawing window, as a quick flick gives it.
    POINT out = {150, 150};
    ClientToScreen(m_other, &out);
    // Turns m_other's client point into m_view's client coordinates, giving a point well to the
    // right of m_view's 400-pixel frame.
    ScreenToClient(m_view, &out);
    Send(m_view, WM_MOUSEMOVE, 0, out.x, out.y);
    EXPECT_NE(GetCapture(), m_view);
    // Releases the capture whatever the expectation found, so a failure does not leave later tests
    // with a captured mouse.
    ReleaseCapture();
}

TEST_F(ViewInputTest, AClickIntoAnInactiveDrawingWindowOnlyActivatesIt) {
    // Windows of other tests may lie over the frame.
    SetWindowPos(m_frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    MoveWindow(GetParent(m_view), 0, 0, 400, 300, TRUE);
    MoveWindow(GetParent(m_other), 420, 0, 400, 300, TRUE);
    auto answer = [](HWND view, int x, int y) {
        POINT p = {x, y};
        ClientToScreen(view, &p);
        SetCursorPos(p.x, p.y);
        // Checks that nothing covers the point, so the answer is the one a real click there would
        // get.
        EXPECT_EQ(WindowFromPoint(p), view);
        // WM_MOUSEACTIVATE carries the top-level window in wParam, and the hit-test code and
        // triggering mouse message in lParam.
        return SendMessageA(view, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(GetAncestor(view, GA_ROOT)),
                            MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    };
    // Inside the inactive view the click is expected to activate the view and be discarded.
    EXPECT_EQ(answer(m_other, 150, 150), MA_ACTIVATEANDEAT);
    EXPECT_EQ(answer(m_view, 150, 150), MA_ACTIVATE);   // the active window's click counts
    EXPECT_EQ(answer(m_other, 150, 5), MA_ACTIVATE);    // on the top band
}

}  // namespace
