#pragma once
// The layout view: a small owned popup that shows the whole paper of the active
// drawing with a red frame around what the active view shows; a box dragged in it
// zooms the active view to that box. Its window and the loupe's are made hidden at
// start-up; WM_CLOSE only hides them.
#include <windows.h>

#include "view/AuxPicture.h"

struct DrawingInfo;

extern HWND g_layoutViewWnd;
extern HWND g_loupeWnd;
// The layer tiles' procedure: view/LayerTiles.h.
LRESULT CALLBACK LayerTileWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LayoutViewWndProc(HWND, UINT, WPARAM, LPARAM);
// The loupe's procedure: view/LoupeWnd.h.
LRESULT CALLBACK LoupeWndProc(HWND, UINT, WPARAM, LPARAM);

// What the layout view and the loupe answer alike (creation, activation, close,
// the calculator's eaten clicks, the assigned keys); *handled false for the rest.
LRESULT AuxWindowCommon(HWND h, UINT m, WPARAM w, LPARAM l, bool* handled);

struct LayoutViewState {
    CAuxPicture picture;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // frame corners; the drag's start and previous point
    POINT mouse = {0, 0};
    int dragging = 0;
    int rubberDrawn = 0;
    int boxRemembered = 0;               // a box was dragged (or clicked) before
    int box[4] = {0, 0, 0, 0};           // remembered box: start x, start y, end x, end y
    double boxFactor = 0.0;
};
extern LayoutViewState g_layoutView;

// The visible edges of the frame (x1, y1)-(x2, y2) in a client of right x bottom
// pixels, each clipped to the client: up to four lines (x0, y0, x1, y1) in the
// order top, bottom, left, right. Returns how many.
int ClipLayoutFrame(int x1, int y1, int x2, int y2, int right, int bottom, int lines[4][4]);
// A client box (two corners in any order) in drawing coordinates, for a client
// centre (cx, cy) and u pixels per unit: the upper-left and lower-right corners.
// With the drawing's origin at the paper's corner the paper centre is added.
void LayoutBoxToDrawing(const int box[4], int cx, int cy, double u, const DrawingInfo* info, double first[2],
                        double second[2]);
