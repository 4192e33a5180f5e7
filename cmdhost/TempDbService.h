// The temporary database service: one temporary drawing database bound to a view, and the list
// of module databases drawn as overlays of views. Behind CWM_TEMP_DB and CWM_GET_TEMP_DB; each
// Serve* is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

struct DrawingDb;
struct ElementRecord;

LRESULT ServeTempDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TEMP_DB
LRESULT ServeGetTempDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_TEMP_DB

// After a fault trapped inside a module: frees the temporary database the command held.
void AbandonTempDb();

// The temporary database while it exists, else 0. A temporary database whose reference window
// has closed is deleted first.
DrawingDb* GetTempDb();
// 1 when the temporary database exists for a view of the given drawing.
int IsTempDbOfDrawing(DrawingDb* db);
// Creates it for the view (an existing one is deleted first); 1, or 0 on failure.
int CreateTempDb(HWND view);
int DeleteTempDb();

// The overlay list: pairs {module database, view window}.
int AddTempOverlay(DrawingDb* db, HWND view);
int RemoveTempOverlay(DrawingDb* db);
int ClearTempOverlays();
// Walks the overlays of the views that show a drawing; 0 at the end and while disabled.
DrawingDb* GetFirstTempOverlayDb(DrawingDb* drawing);
DrawingDb* GetNextTempOverlayDb(DrawingDb* drawing);

// The end of a command: the temporary database is deleted and the overlay list emptied, since
// both may name what the command's module owned.
void ReleaseCmdTempDbs();
