/*
 * Turns input into an answer: a button-down captures the mouse and records 1 (left) or 2 (right)
 * in m_state, and the button-up releases it, resets the state and notifies the parent with
 * NM_CLICK or NM_RCLICK. Releasing Space or Enter sends NM_CLICK directly. Each state change
 * repaints at once through Repaint.
 */
#include "dialogs/YesNoButton.h"

#include <commctrl.h>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "dialogs/Dentaku.h"

LRESULT CYesNoButton::OnButtonDown(UINT msg, WPARAM, LPARAM, BOOL&) {
    // While the calculator is open a press is ignored, so no state is set and the later button-up
    // sends no notification.
    if (IsDentakuActive()) return 0;
    if (HWND main = GetMainWnd()) ::PostMessageA(main, CWM_FOCUS_INPUT, 0, 0);
    SetCapture(m_hWnd);
    m_state = msg == WM_LBUTTONDOWN ? 1 : 2;
    Repaint();
    return 0;
}

LRESULT CYesNoButton::OnButtonUp(UINT msg, WPARAM, LPARAM, BOOL&) {
    if (GetCapture() == m_hWnd) ReleaseCapture();
    int was = m_state;
    m_state = 0;
    Repaint();
    // A button-up without a recorded press sends nothing; the code follows the up message, so
    // left-down then right-up reports NM_RCLICK.
    if (was) NotifyParent(msg == WM_RBUTTONUP ? NM_RCLICK : NM_CLICK);
    return 0;
}

LRESULT CYesNoButton::OnKeyUp(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    if (wParam != VK_SPACE && wParam != VK_RETURN) {
        handled = FALSE;
        return 0;
    }
    m_state = 0;
    Repaint();
    NotifyParent(NM_CLICK);
    return 0;
}

LRESULT CYesNoButton::OnNcMouseMove(UINT, WPARAM, LPARAM, BOOL&) {
    ::SendMessageA(GetParent(m_hWnd), kHoverMessage, GetDlgCtrlID(m_hWnd), 1);
    return 0;
}

LRESULT CYesNoButton::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const char* label = m_state == 1 ? "Yes" : m_state == 2 ? "No" : "Yes/No";
    m_paint.DrawButton(m_hWnd, dc, m_state, rc, label);
    EndPaint(m_hWnd, &ps);
    return 0;
}

// Returns 1 without erasing; the class has no background brush and the face is painted in OnPaint.
LRESULT CYesNoButton::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }

LRESULT CYesNoButton::OnFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
    Repaint();
    handled = FALSE;
    return 0;
}

LRESULT CYesNoButton::OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // Enter answers like a click; the dialog keeps Esc and Tab.
    auto* m = reinterpret_cast<MSG*>(lParam);
    if (m && (m->message == WM_KEYDOWN || m->message == WM_KEYUP) && m->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS;
    return DLGC_BUTTON;
}

void CYesNoButton::NotifyParent(UINT code) {
    NMHDR hdr = {};
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hWnd));
    hdr.code = code;
    ::SendMessageA(GetParent(m_hWnd), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

void CYesNoButton::Repaint() {
    InvalidateRect(m_hWnd, nullptr, FALSE);
    UpdateWindow(m_hWnd);
}
