#pragma once
// The right-click popup of the drawing views: a borderless panel ("MyRPitem") at the
// cursor with the copy of the docked box, the command stack, the command history,
// the OK/ESC/End entries, the user's menu file and the snap toggles. Entries are laid
// out in columns split by dividers ("MyRTPitem").
#include <windows.h>

constexpr UINT CWM_POPUP_DISMISS = 1074;

// Entry flags of AddRightPopupItem.
constexpr int RPITEM_SUBMENU = 0x10;
constexpr int RPITEM_NEW_COLUMN = 0x20;
constexpr int RPITEM_SEPARATOR = 0x800;

// Where the popup goes for a cursor at (x, y) (screen) of size w x h on a monitor.
POINT PlaceRightPopup(int x, int y, int w, int h, const RECT& monitor);

// Layout of the entries built so far (tests read it).
struct RightPopupLayout {
    int x = 2, y = 5, width = 0, bottom = 5;
};
RightPopupLayout GetRightPopupLayout();
// Starts a fresh layout at the panel's start (for building without showing).
void ResetRightPopupLayout(int x, int y);

// A submenu entry captioned caption with a submenu window of its own: the entries
// added until EndRightPopupSubmenu go into that window.
HWND BeginRightPopupSubmenu(int flags, const char* caption);
void EndRightPopupSubmenu(HWND submenu);
