#pragma once
// The point-marker picker "cmdpointclass" and its drop-down "espointwndclass":
// one of seven point-marker shapes. Its block is a PickerBlock (word 0 the
// kind 0..6, word 1 the flags).
#include <windows.h>

#include "pbox/PickerParts.h"

extern PickerDropState g_pointDrop;

// The name of a marker kind ("X" for a kind outside 0..6).
const char* PointMarkerName(int kind);
// Draws the marker centred in the rectangle with the current pen and brush;
// a kind outside 0..6 is drawn as 0.
void DrawPointMarker(HDC dc, int kind, const RECT& rect);

int RegisterPointPickerClasses(HINSTANCE instance);
int UnregisterPointPickerClass(HINSTANCE instance);

LRESULT CALLBACK PointPickerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PointDropProc(HWND, UINT, WPARAM, LPARAM);
