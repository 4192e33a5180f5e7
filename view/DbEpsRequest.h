#pragma once
// The engine tolerance requests of command modules.
#include <windows.h>

// Reads or writes the engine tolerance block of the request's drawing (length tolerance, angle
// tolerance as angle or cosine and sine, two integer settings) by request kind 1 to 10; the
// kind's result.
int ServeDbEpsRequest(WPARAM wParam, LPARAM request);
