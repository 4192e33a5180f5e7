// The wait of an interrupt command for its input (CWM_INTERRUPT_WAIT).
#pragma once

#include <windows.h>

#include "cmdhost/HostInterface.h"

LRESULT ServeInterruptWait(HWND hWnd, WPARAM wParam, LPARAM lParam);

// The midpoint left by the two-point interrupt command; both wait loops answer
// PEV_MIDPOINT with it.
extern CmdPoint3 g_midPoint;
