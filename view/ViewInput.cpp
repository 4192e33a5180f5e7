// The input state shared by the drawing views and the wait loops, the
// command-view lock, the mouse cursor setting and the gesture tables.
#include "view/ViewInput.h"

#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/SysParam.h"
#include "view/ViewList.h"

ViewMouseState g_viewMouse = {};
POINT g_rightPressPt = {0, 0};
MousePoint g_lastMousePt = {0, 0};
int g_gestureDir = kGestureNone;
int g_gestureCmds[kGestureDirections] = {};
int g_gestureCmdsCtrl[kGestureDirections] = {};
ViewInputState g_viewInput = {};
DrawPoint3 g_cursorDrawPt = {0.0, 0.0, 0.0};
int g_activeViewChanged = 0;

int LockCommandView() {
    // Pins the lock to whichever view is active now; a second call moves it.
    g_viewInput.viewLocked = 1;
    g_viewInput.lockedView = GetActiveView();
    return 1;
}

int IsCommandViewLocked() { return g_viewInput.viewLocked ? 1 : 0; }

int UnlockCommandView() {
    g_viewInput.viewLocked = 0;
    g_viewInput.lockedView = nullptr;
    return 1;
}

// Also 0 while unlocked, since lockedView is then null.
int IsCommandView(HWND view) { return view && view == g_viewInput.lockedView ? 1 : 0; }

bool IsLockOpenFor(HWND view) { return !g_viewInput.viewLocked || g_viewInput.lockedView == view; }

int StampViewInputTime() {
    g_viewInput.lastInputTime = GetClockSeconds();
    return 1;
}

HCURSOR GetNullCursor() { return g_hNullCursor; }

void ApplyMouseCursorSetting(int mouse) {
    // Any value but 2 hides the system cursor.
    if (mouse != 2) {
        SetCursor(nullptr);
        return;
    }
    // With CURSOR02TYPE 1 but no null cursor loaded, the arrow is used.
    HCURSOR hand = g_sysParam.CURSOR02TYPE == 1 ? GetNullCursor() : nullptr;
    SetCursor(hand ? hand : LoadCursor(nullptr, IDC_ARROW));
}

void SetGestureCommand(int table, int direction, int id) {
    if (direction < 0 || direction >= kGestureDirections) return;
    // Ids outside 1000 to 1339 are stored as 0.
    if (id < 1000 || id > 1339) id = 0;
    (table == 1 ? g_gestureCmds : g_gestureCmdsCtrl)[direction] = id;
}

void RunGestureCommand(int direction, HWND view, int table) {
    int id = 0;
    if (direction >= 0 && direction < kGestureDirections)
        id = (table == 1 ? g_gestureCmds : g_gestureCmdsCtrl)[direction];
    // Ids 1200 to 1339 go to the main window, 1210 with lParam 1; other ids, and 0 for a direction
    // out of range, go to the view.
    if (id >= 1200 && id <= 1339) {
        PostMessageA(GetMainWnd(), WM_COMMAND, id, id == 1210 ? 1 : 0);
        return;
    }
    if (id < 1000 || id > 1339) id = 0;
    PostMessageA(view, WM_COMMAND, id, 0);
}

int GestureDirection(int dx, int dy) {
    // Zero counts as right or down: (5, -3) gives 0 and (0, 0) gives 1.
    const bool right = dx >= 0, down = dy >= 0;
    if (right) return down ? 1 : 0;
    return down ? 2 : 3;
}

int IsPointOnViewEdge(const RECT& rc, POINT pt) {
    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    // The right and bottom bands include a scroll bar's width, the top band the caption height.
    if (pt.x >= rc.right - bx - GetSystemMetrics(SM_CXVSCROLL)) return 1;
    if (pt.x <= rc.left + bx) return 1;
    if (pt.y <= rc.top + by + GetSystemMetrics(SM_CYCAPTION)) return 1;
    if (pt.y >= rc.bottom - by - GetSystemMetrics(SM_CYHSCROLL)) return 1;
    return 0;
}
