// The command stack and right-click popup state behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ClearStackCommands(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_STACK_CLEAR
LRESULT EnableStackCommands(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_STACK_ENABLE
LRESULT AddStackCommand(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_STACK_ADD
LRESULT SetRightClickEnter(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_POPUP_MODE
LRESULT SetRightPopupHideFlags(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_POPUP_SET_VALUE

// One entry a running command put on its command stack.
struct StackCommand {
    char text[80];   // caption
    INT32 value;     // reported when the entry is chosen
    INT32 kind;      // 0 free, 1 entry, 2 separator, 4 the next entry starts a new column
};
static_assert(sizeof(StackCommand) == 88, "StackCommand layout");

constexpr int kStackCommandCount = 39;
extern StackCommand g_stackCommands[kStackCommandCount];

// The popup is shown; item windows built meanwhile work on the popup copy.
extern int g_rightPopupShown;
extern int g_stackEnabled;      // the popup shows the command's section
extern int g_rightClickEnter;   // a right click means OK
extern int g_popupHideFlags;    // 1 OK, 2 ESC, 4 history, 8 user menu hidden

// Chooses entry index of the command stack as a push-button click would (PEV_PBOX, kind 1,
// the entry's value as the item id); 1, or 0 when index is not an entry of the stack.
int ChooseStackCommand(int index);
