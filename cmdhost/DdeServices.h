// The DDE services behind the host messages of command modules: execute strings and the client.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeDdeExecute(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_EXECUTE
LRESULT ServeDdeConnect(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_CONNECT
LRESULT ServeDdeDisconnect(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_DISCONNECT
LRESULT ServeDdeTransact(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_TRANSACT
LRESULT ServeDdeInit(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_INIT
LRESULT ServeDdeExit(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_EXIT
LRESULT ServeDdeConnect2(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_CONNECT2
LRESULT ServeDdeDisconnect2(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_DISCONNECT2
LRESULT ServeDdeTransact2(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DDE_TRANSACT2
