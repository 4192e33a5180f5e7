// The wait of a module command for the user's next event (CWM_WAIT_EVENT) and its mask.
#pragma once

#include <windows.h>

LRESULT ServeWaitClearMask(HWND hWnd, WPARAM wParam, LPARAM lParam);  // CWM_WAIT_CLEAR_MASK
LRESULT ServeWaitAddMask(HWND hWnd, WPARAM wParam, LPARAM lParam);    // CWM_WAIT_ADD_MASK
LRESULT ServeWaitEvent(HWND hWnd, WPARAM wParam, LPARAM lParam);      // CWM_WAIT_EVENT
