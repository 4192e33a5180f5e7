#pragma once
// The interrupt commands that collect input of their own through the interrupt
// wait loop while the module command stays suspended: zoom (1205), pan (1206),
// zoom by box (1210), window selection (1235), loupe (1300), attribute get
// (1304), two-point midpoint (1332), erase elements (1336) and grid centre (1350).
#include <windows.h>

// Runs one of them; 1 when handled.
// Interim: these commands are not built yet; none is handled (0).
int RunInputInterruptCmd(HWND window, LPARAM lParam, int id);
