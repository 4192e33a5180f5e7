// The yes/no questions asked for a command module behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT AskYesNo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_ASK_YESNO
LRESULT AskYesNoCancel(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_ASK_YESNOCANCEL
