// The wait of a module command for the user's next event (CWM_WAIT_EVENT) and its mask.
#pragma once

#include <windows.h>

LRESULT ServeWaitClearMask(HWND hWnd, WPARAM wParam, LPARAM lParam);  // CWM_WAIT_CLEAR_MASK
LRESULT ServeWaitAddMask(HWND hWnd, WPARAM wParam, LPARAM lParam);    // CWM_WAIT_ADD_MASK
LRESULT ServeWaitEvent(HWND hWnd, WPARAM wParam, LPARAM lParam);      // CWM_WAIT_EVENT

// After a fault trapped inside a module: forgets what the unwound wait left behind (its saved
// lock-layer search mode and the overlay list).
void AbandonCmdWait();
