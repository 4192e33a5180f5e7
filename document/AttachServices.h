#pragma once
// The memo data and the raster image attached to a drawing.
#include <windows.h>

// 1 when the file can be opened for reading, else 0.
int IsFileReadable(const char* path);
// Lets the user choose a memo file and loads it as the active drawing's memo data.
// Interim: memo files cannot be loaded yet (0).
int ChooseMemoFile();
// Rotates the active drawing's raster image by the choice of the rotation
// dialog ("RotDialog"), and its raster element with it: 1, or 0 when memory
// runs out (text 7456). Without a raster image text 7227 is shown (1).
int RotateRasterImage(HWND window, int id, LPARAM lParam);
