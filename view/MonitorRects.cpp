#include "view/MonitorRects.h"

int GetMonitorRectAt(int x, int y, RECT* out, int mode) {
    RECT rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT pt = {x, y};
    HMONITOR monitor = MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {sizeof info};
    int secondary = 0;
    if (!monitor || !GetMonitorInfoA(monitor, &info)) {
        if (mode == 1) SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
    } else {
        secondary = (info.dwFlags & MONITORINFOF_PRIMARY) ? 0 : 1;
        if (mode == 1 || (mode == -1 && secondary)) rc = info.rcWork;
        else rc = info.rcMonitor;
    }
    if (out) *out = rc;
    return secondary;
}

int GetWindowMonitorRect(HWND window, RECT* out) {
    int x = 0, y = 0;
    RECT rc;
    if (window && GetWindowRect(window, &rc)) {
        x = (rc.left + rc.right) / 2;
        y = (rc.top + rc.bottom) / 2;
    }
    return GetMonitorRectAt(x, y, out, 0);
}

int GetMonitorExtentAt(int x, int y, int* right, int* bottom) {
    RECT rc;
    int result = GetMonitorRectAt(x, y, &rc, 0);
    if (right) *right = rc.right;
    if (bottom) *bottom = rc.bottom;
    return result;
}
