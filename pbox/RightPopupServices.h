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

// The right-click popup window is shown.
// Interim: the popup is not built yet; it is never shown.
extern int g_rightPopupShown;
// Chooses entry index of the command stack as a push-button click would (PEV_PBOX, kind 1,
// the entry's value as the item id); 1, or 0 when there is no such entry.
// Interim: the command stack is not built yet; it has no entries (0).
int ChooseStackCommand(int index);
