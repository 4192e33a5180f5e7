/*
 * Reports the cursor entering and leaving a control to its parent, driven by the control's state
 * in window long 0.
 */
#include "pbox/ButtonHover.h"

#include "pbox/PushButtonKit.h"

namespace {

void SendHover(HWND window, LPARAM how) {
    HWND parent = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_HWNDPARENT));
    if (parent) SendMessageA(parent, CWM_BUTTON_HOVER, static_cast<WPARAM>(GetDlgCtrlID(window)), how);
}

void Redraw(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

}  // namespace

void TrackButtonHover(HWND window, LPARAM lParam) {
    // Cast to short so negative coordinates, seen under capture, stay negative.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &pt);
    const LONG state = GetWindowLongA(window, 0);
    if (WindowFromPoint(pt) == window) {
        // Pressed and back inside: state 2 returns to 1.
        if (state == 2) {
            SetWindowLongA(window, 0, 1);
            Redraw(window);
        } else if (state == 0 && GetCapture() != window) {
            // The capture makes the leave show up as a later move.
            SetCapture(window);
            SendHover(window, 0);
        }
        return;
    }
    if (state == 1) {
        SetWindowLongA(window, 0, 2);
        Redraw(window);
    } else if (state == 0 && GetCapture() == window) {
        ReleaseCapture();
        SendHover(window, 1);
    }
}
