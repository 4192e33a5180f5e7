/*
 * Defines the program's module instance handle, null until the entry point stores it.
 */
#include "core/AppInstance.h"

HINSTANCE g_hInstance = nullptr;
