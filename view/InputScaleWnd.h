#pragma once
#include <windows.h>
// Interim: the input-scale window is not built yet; closing it does nothing.
inline int CloseInputScaleWindow() { return 1; }
// Interim: the input-scale window follows the active view once it exists.
inline int SyncInputScaleWindow(HWND) { return 1; }
