// The marks and search behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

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

struct ElementRecord;
// Picks one element near (x, y); 1 with the element in out, else 0.
// Interim: element picking is not built yet; nothing is picked.
int PickElementAt(ElementRecord** out, double x, double y);
