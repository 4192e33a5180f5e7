#pragma once
// The loupe: a small owned popup that shows a strongly magnified piece of the
// active drawing around the cursor and serves as an input surface: moving and
// clicking in it feed the waiting command with points in drawing coordinates.
#include <windows.h>

struct LoupeState {
    double left, top, right, bottom;   // the loupe's drawing rectangle
    double pointerX, pointerY;         // the pointer point in the loupe
    double pickDist;                   // eight loupe pixels in drawing units
    double magnification;              // the loupe shows this fraction of the view's width
};
extern LoupeState g_loupeState;

// The loupe window (made hidden at start-up), 0 before.
HWND GetLoupeWnd();

// Set by the loupe window when it raises a click or a mouse move: the cursor point
// is then taken from the loupe. Read and cleared by the wait loops.
extern int g_keyClick;

// Shows, refreshes or hides the loupe for the mode (as ShowLoupeWindow) and
// invalidates it.
int SetLoupeWindow(int mode);

// Recomputes the loupe's drawing rectangle around the cursor of the active view
// for the loupe's client size; the last rectangle stays without a view or client.
void RecomputeLoupeRect(HWND loupe);

LRESULT CALLBACK LoupeWndProc(HWND, UINT, WPARAM, LPARAM);
