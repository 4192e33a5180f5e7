#pragma once
// The rounded button face shared by the panel buttons, the calculator keys and
// the button kit.
#include <windows.h>

// Paints the face inside a 2-pixel margin (solid when the four colours are
// equal, else the upper half c1 to c2 and the lower half c3 to c4) and two
// rounded outlines in the outer and inner pen colours.
void DrawRoundButtonFace(HDC dc, const RECT& rect, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4,
                         COLORREF outer, COLORREF inner);
