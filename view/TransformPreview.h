#pragma once
// The drag preview of a marked set moved, rotated and scaled.
#include <windows.h>

struct ElementMark;

// Keeps the move (base to target point, three doubles each), rotation angle and scale for the
// drag preview of the marked set and draws the marked elements transformed into the view.
int DrawTransformPreview(const double* basePoint, const double* targetPoint, double angle, double scale,
                         int mode, ElementMark* mark, HWND view);
