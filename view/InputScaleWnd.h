#pragma once
#include <windows.h>
// Interim: the input-scale window is not built yet; closing and opening it do nothing, it is
// never active, and the input scale is always the drawing scale (points keep their values).
inline int CloseInputScaleWindow() { return 1; }
// Interim: with no input-scale window there is no scale list to enable and nothing to block.
inline int EnableInputScaleCombo(int) { return 0; }
inline int SetInputScaleBlocked(int) { return 1; }
inline int OpenInputScaleWindow() { return 1; }
inline int IsInputScaleActive() { return 0; }
// Multiplies x and y (two doubles) by the active view's drawing-to-input ratio; returns 1.
inline int DrawingToInputPoint(double*) { return 1; }
// Interim: the input-scale window follows the active view once it exists.
inline int SyncInputScaleWindow(HWND) { return 1; }
