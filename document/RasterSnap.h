#pragma once
// The raster snap: a point snapped onto the black pixels of a marked raster image.
#include <windows.h>

// 1 with the snapped drawing point (x, y, z) written to out, 0 when nothing was found.
int SnapToRasterPoint(HWND view, const double point[3], double out[3]);
