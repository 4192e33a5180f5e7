// Interim: the shared input state of the views and the cursor setting, until
// the view's input handling lands; see ViewInput.h.
#include "view/ViewInput.h"

#include "view/ViewList.h"

ViewMouseState g_viewMouse = {};
MousePoint g_lastMousePt = {0, 0};

void ApplyMouseCursorSetting(int mouse) { SetCursor(mouse == 2 ? LoadCursor(nullptr, IDC_ARROW) : nullptr); }

int g_gestureCmds[kGestureDirections] = {};
int g_gestureCmdsCtrl[kGestureDirections] = {};

void SetGestureCommand(int table, int direction, int id) {
    if (direction < 0 || direction >= kGestureDirections) return;
    if (id < 1000 || id > 1339) id = 0;
    (table == 1 ? g_gestureCmds : g_gestureCmdsCtrl)[direction] = id;
}

// Interim: the command-view lock is only remembered; no input is filtered by it yet.
static HWND s_lockedView = nullptr;
int LockCommandView() {
    s_lockedView = GetActiveView();
    return 1;
}
int UnlockCommandView() {
    s_lockedView = nullptr;
    return 1;
}
int IsCommandViewLocked() { return s_lockedView ? 1 : 0; }
