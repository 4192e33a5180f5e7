#pragma once
// The raster image attached to a drawing.
#include <windows.h>

// Rotates the active drawing's raster image by the choice of the rotation
// dialog ("RotDialog"), and its raster element with it: 1, or 0 when memory
// runs out (text 7456). Without a raster image text 7227 is shown (1).
int RotateRasterImage(HWND window, int id, LPARAM lParam);
