// Marks (the engine's selection sets), the element search filter, the searches around the
// cursor and element picking, behind the host messages of command modules and for the wait
// loops. Each Serve* is called by its host-message entry with the main window, wParam and
// lParam; the entry has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

#include "engine/ElementRecords.h"

struct DrawingDb;

LRESULT ServeSetGroupFind(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_GROUP_FIND
LRESULT ServeDbSetSearchFilter(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_SEARCH_FILTER
LRESULT ServeDbSetSearchMode(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_SEARCH_MODE
LRESULT ServeDbGetSearchMode(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_SEARCH_MODE
LRESULT ServeDbCheckMark(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_CHECK_MARK
LRESULT ServeDbGetMarkNum(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_MARK_NUM
LRESULT ServeDbCreateMark(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_CREATE_MARK
LRESULT ServeDbDestroyMark(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_DESTROY_MARK
LRESULT ServeDbSetMark(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_MARK
LRESULT ServeDbDelMark(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_DEL_MARK
LRESULT ServeDbGetNextMark(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_NEXT_MARK
LRESULT ServeDbHiliteMarked(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_HILITE_MARKED
LRESULT ServeDbGetExtNextMark(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_EXT_NEXT_MARK

// The pick aperture of the element searches, in pixels (8 until the local settings set it).
int GetPickAperture();
// Sets the aperture and returns the previous one; a value outside 1..998 changes nothing and
// returns 0.
int SetPickAperture(int pixels);

// The current element search filter, handed to the engine before every host search.
extern SearchFilter g_searchFilter;
// Bit 0 set (by interrupt commands): bare points (type 2, colour word 0) cannot be picked.
extern int g_pickSkipBarePoints;

// The host's own mark operations, taking (mark, element).
ElementMark* CreateMark(DrawingDb* db);
int DestroyMark(ElementMark* mark);
int SetMark(ElementMark* mark, void* element);
int DelMark(ElementMark* mark, void* element);
int ChkMark(ElementMark* mark, void* element);
int GetMarkNum(ElementMark* mark);
ElementRecord* GetNextMark(ElementMark* mark, void* element);
ElementRecord* GetBackMark(ElementMark* mark, void* element);
ElementRecord* GetExtNextMark(ElementMark* mark, void* element);

// op 0: 60 filter bytes from data; op 100: lock-layer search mode 1 when data[0] is 1, else 0;
// op 101: search option data[0], the previous one into data[1]. Returns 1.
int SetSearchFilter(int op, void* data);
// op 0: the 60 filter bytes; op 100: the lock-layer search mode into out[0]. Returns 1.
int GetSearchFilter(int op, void* out);
// Elements of the active view's drawing in a rectangle (left x, top y, right x, bottom y);
// the mark of the hits (the caller's), 0 when none, for no rectangle or without a view.
ElementMark* WindowSearchService(const double* rect);
int SetGroupFindMode(int mode);

// The searches of the active view; 0 and no mark without a view or without hits.
ElementMark* GetElementsInRect(const double rect[4]);
ElementMark* SearchElementsInRectEx(const double rect[4], int limit);
// The elements near the cursor point: 1 with the mark (the caller's) in out, else 0.
int GetElementsNearCursor(ElementMark** out);
int GetElementsNearCursorEx(ElementMark** out);
// How far around the cursor a search reaches, in drawing units.
double GetPickTolerance();
// The search rectangle around (x, y) with tolerance t: left x, top y, right x, bottom y.
void MakeSearchRect(double x, double y, double t, double rect[4]);
// Picks one element near (x, y), asking the user when several qualify; 1 with the element in
// out, else 0. The screen cursor is where it was before.
int PickElementAt(ElementRecord** out, double x, double y);
int IsOnLockedLayer(ElementRecord* element);
int IsPickableElement(ElementRecord* element);
// Sets (flag non-zero) or clears the highlight of every marked element and its members; 0 for
// no mark, else 1.
int SetMarkDisplayFlag(int flag, ElementMark* mark);
// Deletes an element of the active view's drawing and erases it on screen; with flag non-zero
// the command's undo step is closed first, so that the deletion is an undo step of its own.
// The delete service's result, 0 without a view.
int DeleteElementForInterrupt(ElementRecord* element, int flag);
