#pragma once
// The in-place edit of the parameter-box edit and combo items, as far as the
// rest of the program sees it: the open edit and whether it holds the input.
// Interim: no parameter-box item exists yet, so no edit is ever open.
#include <windows.h>

extern HWND g_pboxEditWnd;    // the open in-place edit, 0 when none
extern int g_pboxEditActive;  // 1 while an edit item's in-place edit holds the input
