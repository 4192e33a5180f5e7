#pragma once
// The basic operations (ids 3000-3054: keyboard cursor, snaps to the cursor,
// scrolling, zoom, pan, current attributes, undo and redo, layout and loupe
// windows) and the key-assignment handling that turns key presses into key
// names ("[ESCAPE]", "[F5]") looked up in the key-assignment table.
//
// The operations exist as a panel twin, run for WM_COMMAND ids 3000-3999 that
// reach the frame's router (panel buttons, menus, the key file's
// accelerators), and a key twin, run for a key-assignment match. The
// key-assignment table starts empty and nothing fills it: the key file's
// accelerators already bring every assigned key to the panel twin.
#include <windows.h>

constexpr UINT kFirstBasicOperation = 3000;
constexpr UINT kLastBasicOperation = 3054;

// Modifier bits of a key name.
constexpr BYTE kKeyModShift = 1;
constexpr BYTE kKeyModCtrl = 2;
constexpr BYTE kKeyModAlt = 4;
constexpr BYTE kKeyModNumeric = 8;  // a digit or minus sign was typed

constexpr int kKeyNameSize = 15;

#pragma pack(push, 1)
struct KeyAssignEntry {
    BYTE modifier;
    INT32 id;                 // an id for ExecuteBasicFunction
    char name[kKeyNameSize];  // "[ESCAPE]", "[F5]", "[A]"
};
#pragma pack(pop)
static_assert(sizeof(KeyAssignEntry) == 20, "KeyAssignEntry is 20 packed bytes");

struct KeyAssignTable {
    KeyAssignEntry* entries;
    int count;
};
extern KeyAssignTable g_keyAssignTable;

// The pending key: modifier bits and name (one name at a time).
struct KeyPending {
    BYTE modifier;
    char name[kKeyNameSize];
};
extern KeyPending g_keyPending;
extern int g_keyDirSearch;    // the key twin's one-shot directional search
extern int g_dirSearchArmed;  // the panel twin's one-shot directional search

// Panel twin: sends CWM_CMD_STATE (id, 1) before and (id, 0) after; 1 when the
// id was taken, 0 when the frame's own handlers should see it.
int RunPanelBasicFunction(HWND hWnd, WPARAM wParam, LPARAM lParam);
int ExecutePanelBasicFunction(UINT id, HWND hWnd, LPARAM lParam);
// Key twin: 1, or 0 after 3054 (so that the armed search survives).
int ExecuteBasicFunction(int modifier, int id);

LRESULT HandleAssignedKeyDown(HWND hWnd, WPARAM key, LPARAM flags);
int HandleAssignedKeyChar(HWND hWnd, WPARAM character, LPARAM flags);
// 1 matched (or numeric entry kept), 0 no match.
int ExecuteAssignedKey();

int IsDirSearchArmed();

// The keyboard cursor through the tool panel's button (WM_COMMAND 3406).
void ToggleKeyCursorButton(int code);
// With an active view and the keyboard cursor off: switches it on; 0 without a view.
int EnsureKeyCursorOn();
void SendToolPanelCommand(UINT id);
// The tool panel's "2点間中点" button (3999) is pressed; 1 too while the panel has no such button.
int IsToolPanelButtonDown();
// Repaints a window at once (nothing for no window).
void RepaintWindow(HWND window);
