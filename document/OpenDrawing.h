#pragma once
// The open road of drawing files.
#include <windows.h>

// Opens the file at the full path into a new drawing window (or hands it to its import road);
// non-zero when the drawing was opened, 0 on failure after its own message.
int OpenDrawingFile(HWND owner, const char* path);
