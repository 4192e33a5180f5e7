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
