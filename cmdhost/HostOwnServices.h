// The small services the host interface object carries out itself.
#pragma once

#include <windows.h>

LRESULT HostCmdAbort(HWND hWnd, WPARAM wParam, LPARAM lParam);        // CWM_CMD_ABORT
LRESULT HostExecCommand(HWND hWnd, WPARAM wParam, LPARAM lParam);     // CWM_EXEC_COMMAND
LRESULT HostRaiseDdeGet(HWND hWnd, WPARAM wParam, LPARAM lParam);     // CWM_RAISE_DDEGET
LRESULT HostNoop(HWND hWnd, WPARAM wParam, LPARAM lParam);            // accepted, result 1
LRESULT HostTakeSelection(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TAKE_SELECTION
LRESULT HostGetRunningCmd(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_RUNNING_CMD
LRESULT HostSetCmdFlag(HWND hWnd, WPARAM wParam, LPARAM lParam);      // CWM_SET_CMD_FLAG
LRESULT HostLockLayerPicker(HWND hWnd, WPARAM wParam, LPARAM lParam); // CWM_LOCK_LAYER_PICKER

// Stops the layer picker from opening its list while set; cleared after every command.
extern int g_layerPickLock;
