// The element services behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeHiliteElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_HILITE_ELEMENT
LRESULT ServeUnhiliteElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_UNHILITE_ELEMENT
LRESULT ServeUnhiliteAll(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_UNHILITE_ALL
LRESULT ServeOpenByName(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_OPEN_BY_NAME
LRESULT ServeCloseByName(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CLOSE_BY_NAME
LRESULT ServeGetUserData(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_USER_DATA
LRESULT ServeSetUserData(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_USER_DATA
LRESULT ServeSetKeepAttr(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_KEEP_ATTR
LRESULT ServeDbAddElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_ADD_ELEMENT
LRESULT ServeDbDeleteElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_DELETE_ELEMENT
LRESULT ServeDbReadElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_READ_ELEMENT
LRESULT ServeDbAppendElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_APPEND_ELEMENT
LRESULT ServeDbChangeElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_CHANGE_ELEMENT
LRESULT ServeDbDeleteMarked(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_DELETE_MARKED
LRESULT ServeDbHiliteColor(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_HILITE_COLOR

// Host state of the element services.
extern int g_readOnlyMsgArmed;   // 1: the read-only-page message may still be shown (re-armed per command)
extern int g_hiliteColor;        // colour written into highlighted elements (0 after every command)
