// The temporary database service behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeTempDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TEMP_DB
LRESULT ServeGetTempDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_TEMP_DB

// After a fault trapped inside a module: frees the temporary database the command held.
void AbandonTempDb();
