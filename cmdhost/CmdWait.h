// The wait of a module command for the user's next event (CWM_WAIT_EVENT) and its mask.
#pragma once

#include <windows.h>

LRESULT ServeWaitClearMask(HWND hWnd, WPARAM wParam, LPARAM lParam);  // CWM_WAIT_CLEAR_MASK
LRESULT ServeWaitAddMask(HWND hWnd, WPARAM wParam, LPARAM lParam);    // CWM_WAIT_ADD_MASK
LRESULT ServeWaitEvent(HWND hWnd, WPARAM wParam, LPARAM lParam);      // CWM_WAIT_EVENT

// After a fault trapped inside a module: forgets what the unwound wait left behind (its saved
// lock-layer search mode and the overlay list).
void AbandonCmdWait();

// The keyboard pre-translation of the wait loop: the key table, the accelerators and the MDI
// system keys. True when the message was used.
bool WaitPreTranslateMessage(HWND hWndMain, MSG* msg);

// Set by the layout-mode switch: the next pass of the wait fetches no message.
extern int g_skipNextFetch;
