// The yes/no questions asked for a command module behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

// CWM_ASK_YESNO: lParam a CmdRequest with the prompt text in nArg2 and, in nArg1, 1 to
// open at the place of the previous question. 1 Yes; 0 No, or the question was cancelled.
LRESULT AskYesNo(HWND hWnd, WPARAM wParam, LPARAM lParam);
// CWM_ASK_YESNOCANCEL: the same request; nArg1 is the position-valid word. 1 Yes, 2 Cancel, 0 No.
LRESULT AskYesNoCancel(HWND hWnd, WPARAM wParam, LPARAM lParam);

// Dialog procedure of the plain question "YesNo0".
INT_PTR CALLBACK YesNoAnswerDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
