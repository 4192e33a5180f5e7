#pragma once
// Input state shared by the drawing views and the wait loops: the event record,
// the pointer position that goes with its events, the mouse buttons, gestures,
// the command-view lock and the last input time.
#include <windows.h>

#include "cmdhost/HostInterface.h"

// A point as packed in a mouse message's lParam: signed 16-bit x and y.
struct MousePoint {
    short x;
    short y;
};
inline MousePoint MousePointFromLParam(LPARAM lParam) {
    return MousePoint{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
inline LPARAM MousePointToLParam(MousePoint pt) {
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

// Left-button states of g_viewMouse.
enum ViewLeftState : int {
    LEFT_NONE = 0,     // no press pending
    LEFT_PRESSED = 1,  // pressed in a view and not yet released
    LEFT_GESTURE = 3,  // a gesture ran on the release
};

// Held-button bits of g_viewMouse.
enum : int { HELD_LEFT = 1, HELD_RIGHT = 2 };

struct ViewMouseState {
    MousePoint leftPress;  // client point of the last left press
    int leftState;         // ViewLeftState
    int held;              // HELD_LEFT | HELD_RIGHT
    POINT panLast;         // middle-button pan: screen positions
    POINT panCurrent;
    POINT panStart;
};

struct ViewInputState {
    POINT lastMoveScreen;   // screen position at the previous mouse move
    int closeRetry;         // close attempts deferred while a command runs
    int viewLocked;         // the command-view lock
    HWND lockedView;
    int activeViewChanged;  // set when the active view changes or a view is created
    int lastInputTime;      // seconds (GetClockSeconds)
    HWND rightPressView;    // view of the pending right press, 0 when none
    int rightDrag;          // the popup was opened by a right drag
    int middlePan;          // middle-button pan active
};

struct DrawPoint3 {
    double x;
    double y;
    double z;
};

// Gesture directions (screen y grows downward): 0 right and up, 1 right and
// down, 2 left and down, 3 left and up.
constexpr int kGestureNone = -1;
constexpr int kGestureDirections = 4;
// Both buttons held: a move beyond this many pixels from the left press is a gesture.
constexpr int kGestureThreshold = 10;
// A right press followed by a move beyond this many pixels opens the popup.
constexpr int kRightDragThreshold = 10;

extern ViewMouseState g_viewMouse;
extern POINT g_rightPressPt;        // screen position of the last right press in a view
extern MousePoint g_lastMousePt;    // the cursor in client pixels of the active view
extern int g_gestureDir;            // found while both buttons are held, kGestureNone otherwise
extern int g_gestureCmds[kGestureDirections];      // plain release
extern int g_gestureCmdsCtrl[kGestureDirections];  // release with Ctrl
extern ViewInputState g_viewInput;
// Set when the active view changes or a view is created (the main timer clears it).
extern int g_activeViewChanged;
extern DrawPoint3 g_cursorDrawPt;   // the cursor in drawing coordinates
extern HCURSOR g_hNullCursor;       // "CURNUL": the pointing hand

// The command-view lock pins a running command to one view.
int LockCommandView();
int IsCommandViewLocked();
int UnlockCommandView();
int IsCommandView(HWND view);
// True when the lock is off or held by this view.
bool IsLockOpenFor(HWND view);

int StampViewInputTime();

// The system cursor for a "MOUSE" setting: 2 gives the arrow, or the hand
// "CURNUL" when "CURSOR02TYPE" is 1; any other value hides the system cursor
// (the view's cursor overlay draws the shape).
void ApplyMouseCursorSetting(int mouse);
HCURSOR GetNullCursor();

// Gesture tables: table 1 plain, any other table with Ctrl.
void SetGestureCommand(int table, int direction, int id);
void RunGestureCommand(int direction, HWND view, int table);
// The direction of a move (dx, dy) in screen pixels.
int GestureDirection(int dx, int dy);

// 1 when the screen point lies on the border, scroll-bar or caption bands of
// the window rectangle.
int IsPointOnViewEdge(const RECT& windowRect, POINT screenPt);
