#pragma once
// Interim: the loupe window is not built yet: there is no loupe window and its
// state stays zero.
#include <windows.h>

struct LoupeState {
    double left, top, right, bottom;   // the loupe's drawing rectangle
    double pointerX, pointerY;         // the pointer point in the loupe
    double pickDist;
    double magnification;
};
extern LoupeState g_loupeState;

inline HWND GetLoupeWnd() { return nullptr; }

// Set by the loupe window when it raises a click or a mouse move: the cursor point
// is then taken from the loupe. Read and cleared by the wait loops.
extern int g_keyClick;

// Shows or refreshes the loupe for the mode. Interim: there is no loupe.
inline int SetLoupeWindow(int) { return 1; }
