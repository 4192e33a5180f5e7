#pragma once
// The open drop-down lists of the parameter boxes: the keyboard pre-translation leaves their
// keys alone.
#include <windows.h>

extern HWND g_pboxDropListWnd;   // the list of an open combo-item drop-down ("COMBO"), 0 when none
extern HWND g_pboxComboListWnd;  // the inner combo box of a list item while dropped down, 0 when none
