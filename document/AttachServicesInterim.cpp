// Interim: see AttachServices.h.
#include "document/AttachServices.h"

// IsFileReadable and ChooseMemoFile are built with the open road (OpenDrawing.cpp).

int RotateRasterImage(HWND, int, LPARAM) { return 0; }
