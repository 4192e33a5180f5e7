// The temporary database service behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeTempDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TEMP_DB
LRESULT ServeGetTempDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_TEMP_DB

struct DrawingDb;
// The host's temporary drawing database (always the same block).
DrawingDb* GetTempDb();
// 1 when the temporary database exists and its reference window shows the database.
int IsTempDbOfDrawing(DrawingDb* db);
// The registered temporary databases whose window shows the drawing: the first
// (restarting the walk), then the next; 0 at the end.
DrawingDb* GetFirstTempOverlayDb(DrawingDb* db);
DrawingDb* GetNextTempOverlayDb(DrawingDb* db);
