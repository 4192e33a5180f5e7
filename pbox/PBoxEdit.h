#pragma once
// The in-place edit of the parameter-box edit and combo items (pbox/AppPanelEditBox.h):
// the keyboard pre-translation leaves its keys alone and the focus returns to it.
#include <windows.h>

extern HWND g_pboxEditWnd;    // the open in-place edit, 0 when none
extern int g_pboxEditActive;  // 1 while an edit item's in-place edit holds the input
