#pragma once
// The memo data and the raster image attached to a drawing.
#include <windows.h>

// 1 when the file can be opened for reading, else 0.
int IsFileReadable(const char* path);
// Lets the user choose a memo file and loads it as the active drawing's memo data.
// Interim: memo files cannot be loaded yet (0).
int ChooseMemoFile();
// Rotates the active drawing's raster image by the choice of the rotation dialog.
// Interim: raster images cannot be rotated yet (0).
int RotateRasterImage(HWND window, int id, LPARAM lParam);
