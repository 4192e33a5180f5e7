#include "view/LayoutView.h"

// Interim: see the header.
HWND g_layoutViewWnd = nullptr;
HWND g_loupeWnd = nullptr;

LRESULT CALLBACK LayoutViewWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CLOSE) {
        ShowWindow(h, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}
LRESULT CALLBACK LoupeWndProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LayoutViewWndProc(h, m, w, l); }
