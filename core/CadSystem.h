#pragma once
// Interim: only the main window handle; the system object brings the rest.
#include <windows.h>

HWND GetMainWnd();
