// Interim: see AttachServices.h.
#include "document/AttachServices.h"

// IsFileReadable is built with the open road (OpenDrawing.cpp).

int ChooseMemoFile() { return 0; }

int RotateRasterImage(HWND, int, LPARAM) { return 0; }
