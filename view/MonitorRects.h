#pragma once
// Rectangles of the monitor nearest a point or a window, for placing pop-ups and
// dialogs on the monitor where the user works.
#include <windows.h>

// Mode 0 the monitor rectangle, 1 the work area, -1 the work area on a secondary
// monitor and the monitor rectangle on the primary one. 1 when the monitor found
// is not the primary one, else 0 (also 0 when no monitor is found).
int GetMonitorRectAt(int x, int y, RECT* out, int mode);
// GetMonitorRectAt with mode 0 at the centre of the window (the point (0, 0) for null).
int GetWindowMonitorRect(HWND window, RECT* out);
// GetMonitorRectAt with mode 0; the right and bottom edges where the pointers are not null.
int GetMonitorExtentAt(int x, int y, int* right, int* bottom);

// The system calls behind the monitor rectangles; tests put their own in place to lay
// out several monitors on one screen.
struct MonitorApi {
    HMONITOR (*monitorFromPoint)(POINT pt, DWORD flags);
    BOOL (*getMonitorInfo)(HMONITOR monitor, MONITORINFO* info);
    BOOL (*systemParametersInfo)(UINT action, UINT param, void* value, UINT winIni);
    int (*getSystemMetrics)(int index);
};
extern MonitorApi g_monitorApi;
// The system's own calls.
MonitorApi SystemMonitorApi();
