#pragma once
// The interrupt commands (ids 1200-1500 and 1229).
// Interim: only the hand-over commands 1227 and 1228 of a second instance; the
// others are left to the frame's handlers.
#include <windows.h>

int RunInterruptCmd(HWND hWnd, WPARAM wParam, LPARAM lParam);
