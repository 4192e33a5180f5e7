#pragma once
// Sample painters of the line attributes: a line-end symbol, a dash pattern and
// a line-width bar.
#include <windows.h>

struct LineTypeEntry;

// A line from left to right at the vertical centre with the symbol of the
// line-end type at the start (side 0) or the end (side 1), drawn with the pen
// and brush selected in the DC. Types outside 1..13 draw the plain line.
void DrawLineEndSymbol(int type, HDC dc, int side, int left, int top, int right, int bottom);
// The dash pattern of a line type from left to right at y, in a one-pixel pen of
// the colour: at most 500 repetitions, every dash and gap at least one pixel and
// at most the width of the sample.
void DrawDashPattern(HDC dc, const LineTypeEntry& entry, COLORREF colour, int left, int right, int y);
// A bar of n + 1 one-pixel rows around y (one row for n 0) from x1 to x2.
void DrawWidthBar(COLORREF colour, int y, int n, HDC dc, int x1, int x2);
