#pragma once
// "RPMENU": one entry of the right-click popup, a small child window painted like a
// menu item. It highlights under the cursor, opens its submenu window beside itself
// when it is a submenu entry, and on a click closes the popup and posts its command
// id to the main window. Also "LISTOWNSUBCLASS", a class whose windows cannot be made.
#include <windows.h>

// Window words of an entry.
constexpr int RPMENU_IN_SUBMENU = 4;   // -1 inside a submenu window, else 0
constexpr int RPMENU_ID = 12;          // command id; -1 separator, -2 submenu entry
constexpr int RPMENU_SUBMENU = 16;     // submenu entries: the submenu window (pointer-sized)
constexpr int RPMENU_BYTES = 24;

constexpr int RPMENU_SEPARATOR = -1;
constexpr int RPMENU_SUBMENU_ENTRY = -2;

extern const char kPopupEntryClass[];

int RegisterPopupEntryClasses(HINSTANCE instance);
int UnregisterPopupEntryClasses(HINSTANCE instance);

// The submenu window that is open beside its entry, null when none.
HWND GetOpenPopupSubmenu();
