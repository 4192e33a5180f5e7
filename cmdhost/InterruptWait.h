// The wait of an interrupt command for its input (CWM_INTERRUPT_WAIT).
#pragma once

#include <windows.h>

LRESULT ServeInterruptWait(HWND hWnd, WPARAM wParam, LPARAM lParam);
