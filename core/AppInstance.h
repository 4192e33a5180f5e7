#pragma once
#include <windows.h>

// The module instance, stored by the entry point before anything else; the
// instance of every dialog template and window class of the program.
extern HINSTANCE g_hInstance;
