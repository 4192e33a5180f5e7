#pragma once
// The open drop-down lists of the parameter boxes and the application panel:
// the keyboard pre-translation leaves their keys alone.
// Interim: no parameter-box list or panel combo exists yet, so none is ever open.
#include <windows.h>

extern HWND g_pboxDropListWnd;   // the open drop-down list of a box list or combo, 0 when none
extern HWND g_pboxComboListWnd;  // the dropped-down part of an application-panel combo, 0 when none
