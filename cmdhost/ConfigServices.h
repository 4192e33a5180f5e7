// The configuration services behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeCfgRead(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_READ
LRESULT ServeCfgGetPath(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_GET_PATH
LRESULT ServeCfgReadKeys(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_READ_KEYS
LRESULT ServeCfgWrite(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_WRITE
LRESULT ServeCfgWriteCmd(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_WRITE_CMD
LRESULT ServeCfgReadCmd(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_READ_CMD
LRESULT ServeCfgGetPtnsave(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_GET_PTNSAVE
LRESULT ServeCfgGetSystem(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_GET_SYSTEM
LRESULT ServeCfgGetProfile(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_GET_PROFILE
LRESULT ServeCfgWriteProfile(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CFG_WRITE_PROFILE
