// The undo services behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeSuspendUndoPass(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SUSPEND_UNDO_PASS
LRESULT ServeDbUndoPass(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_UNDO_PASS
LRESULT ServeDbUndo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_UNDO
LRESULT ServeDbRedo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_REDO
LRESULT ServeDbSetUndoEnable(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_UNDO_ENABLE
LRESULT ServeDbClearUndo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_CLEAR_UNDO

struct DrawingDb;

// Undo and redo act only while this is non-zero (1 again after every command).
extern int g_undoEnabled;
// While 1, closing an undo step does nothing (reset after every command).
extern int g_undoPassSuspended;

// Closes the active drawing's undo step and trims the buffer to the "iUndoCount" depth.
int CloseUndoStep();
// Replays one step back or forward in the active drawing; the drawing is marked modified.
int UndoOneStep();
int RedoOneStep();
// Clears the undo data of the database (0: the active drawing's); 1 without a database.
int ClearUndoBuffer(DrawingDb* db);
// Whether the active drawing has a step to undo or redo; 0 without a drawing.
int CanUndo();
int CanRedo();
