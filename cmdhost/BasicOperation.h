#pragma once
// The basic operations (ids 3000-3999) and the key-assignment handling.
// Interim: no operation is taken yet (the frame's own handlers see the ids).
#include <windows.h>

int RunPanelBasicFunction(HWND hWnd, WPARAM wParam, LPARAM lParam);
LRESULT HandleAssignedKeyDown(HWND hWnd, WPARAM key, LPARAM flags);
