// The database-part services behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeDbClearAll(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_CLEAR_ALL
LRESULT ServeDbNewWindow(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_NEW_WINDOW
LRESULT ServeDbOpenFile(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_OPEN_FILE
LRESULT ServeLockView(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_LOCK_VIEW
LRESULT ServeUnlockView(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_UNLOCK_VIEW
LRESULT ServeDbSetDrawingInfo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_DRAWING_INFO
LRESULT ServeDbGetDrawingInfo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_DRAWING_INFO
LRESULT ServeDbSetLayerInfo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_LAYER_INFO
LRESULT ServeDbGetLayerInfo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_LAYER_INFO
LRESULT ServeDbGetViewDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_VIEW_DB
LRESULT ServeDbNewWindowDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_NEW_WINDOW_DB
LRESULT ServeDbResetDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_RESET_DB
LRESULT ServeDbTolerance(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_TOLERANCE
LRESULT ServeDbGetUsedLayers(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_USED_LAYERS
LRESULT ServeDbSetModified(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_MODIFIED
LRESULT ServeDbGetLayerName(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_LAYER_NAME
LRESULT ServeDbSetLayerName(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_LAYER_NAME
