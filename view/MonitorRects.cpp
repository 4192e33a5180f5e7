/*
 * Finds monitor rectangles for a point or a window through g_monitorApi, a table of function
 * pointers that starts out as the system calls and can be replaced.
 */
#include "view/MonitorRects.h"

namespace {

HMONITOR SystemMonitorFromPoint(POINT pt, DWORD flags) { return MonitorFromPoint(pt, flags); }
BOOL SystemGetMonitorInfo(HMONITOR monitor, MONITORINFO* info) { return GetMonitorInfoA(monitor, info); }
BOOL SystemParametersInfoCall(UINT action, UINT param, void* value, UINT winIni) {
    return SystemParametersInfoA(action, param, value, winIni);
}
int SystemMetricsCall(int index) { return GetSystemMetrics(index); }

}  // namespace

MonitorApi SystemMonitorApi() {
    return {SystemMonitorFromPoint, SystemGetMonitorInfo, SystemParametersInfoCall, SystemMetricsCall};
}

MonitorApi g_monitorApi = SystemMonitorApi();

int GetMonitorRectAt(int x, int y, RECT* out, int mode) {
    const MonitorApi& api = g_monitorApi;
    // Full primary-screen size, used when no monitor info is available.
    RECT rc = {0, 0, api.getSystemMetrics(SM_CXSCREEN), api.getSystemMetrics(SM_CYSCREEN)};
    const POINT pt = {x, y};
    HMONITOR monitor = api.monitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {sizeof info};
    int secondary = 0;
    if (!monitor || !api.getMonitorInfo(monitor, &info)) {
        // Without monitor info, mode 1 asks for the work area; any other mode keeps the screen
        // size.
        if (mode == 1) api.systemParametersInfo(SPI_GETWORKAREA, 0, &rc, 0);
    } else {
        secondary = (info.dwFlags & MONITORINFOF_PRIMARY) ? 0 : 1;
        // Mode 1 gives the work area; mode -1 gives it only on a secondary monitor; other modes
        // give the whole monitor. Returns 1 only for a non-primary monitor.
        rc = mode == 1 || (mode == -1 && secondary) ? info.rcWork : info.rcMonitor;
    }
    if (out) *out = rc;
    return secondary;
}

int GetWindowMonitorRect(HWND window, RECT* out) {
    int x = 0, y = 0;
    RECT rc;
    // Uses the window's centre; with no window or rectangle, the point (0, 0).
    if (window && GetWindowRect(window, &rc)) {
        x = (rc.left + rc.right) / 2;
        y = (rc.top + rc.bottom) / 2;
    }
    return GetMonitorRectAt(x, y, out, 0);
}

int GetMonitorExtentAt(int x, int y, int* right, int* bottom) {
    RECT rc;
    const int result = GetMonitorRectAt(x, y, &rc, 0);
    if (right) *right = rc.right;
    if (bottom) *bottom = rc.bottom;
    return result;
}
