/*
 * A custom-drawn panel button whose on state lives in window extra data at CHECKBTN_ON, so other
 * code reads and sets it by handle. Its press state moves between 0 (idle), 1 (pressed with the
 * pointer over it) and 2 (pressed with the pointer away), driven by mouse capture. Only a mouse
 * release or a key-up while in state 1 sends WM_COMMAND to the parent. m_hoverMsg tells the parent
 * when the pointer enters (0) or leaves (1), and right presses reach the parent as WM_RBUTTONDOWN.
 */
#include "panels/PanelCheckButton.h"

#include <cstring>

#include "core/CadSystem.h"
#include "core/StrUtil.h"
#include "pbox/RoundButtonFace.h"
#include "platform/Handles.h"

// A null handle reads as off.
int GetCheckButtonOn(HWND button) { return button ? GetWindowLongA(button, CHECKBTN_ON) : 0; }

void SetCheckButtonOn(HWND button, int on) {
    if (button) SetWindowLongA(button, CHECKBTN_ON, on);
}

// RDW_UPDATENOW paints at once, so a new press state shows before the handler returns.
void CPanelCheckButton::Redraw() { RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CPanelCheckButton::Hover(int how) {
    ::SendMessageA(GetParent(m_hWnd), m_hoverMsg, static_cast<WPARAM>(GetDlgCtrlID(m_hWnd)), how);
}

void CPanelCheckButton::Click() {
    ::SendMessageA(GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hWnd), 0),
                   m_clickWithoutHandle ? 0 : reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CPanelCheckButton::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    SetPress(0);
    SetWindowLongA(m_hWnd, CHECKBTN_ON, 0);
    return 0;
}

LRESULT CPanelCheckButton::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    Paint(dc);
    EndPaint(m_hWnd, &ps);
    return 0;
}

void CPanelCheckButton::Paint(HDC dc) {
    const RECT rc = GetClientRect();
    const int w = rc.right, h = rc.bottom;
    // Pressed or on gives a yellow face; otherwise a blue-grey gradient.
    if (Press() || GetCheckButtonOn(m_hWnd)) {
        const COLORREF on = RGB(255, 222, 0);
        DrawRoundButtonFace(dc, rc, on, on, on, on, GetSysColor(COLOR_3DDKSHADOW), RGB(255, 255, 255));
    } else {
        DrawRoundButtonFace(dc, rc, RGB(255, 255, 255), RGB(233, 241, 245), RGB(200, 220, 255), RGB(166, 184, 207),
                            GetSysColor(COLOR_3DDKSHADOW), RGB(255, 255, 255));
    }
    LOGFONTA lf = {};
    // Height 12 gives a 10-pixel font, 16 gives 12, and 20 gives 14.
    lf.lfHeight = h < 14 ? h - 2 : h > 18 ? 14 : 12;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    CopyTextBounded(lf.lfFaceName, m_faceName);
    CFontHandle font(CreateFontIndirectA(&lf));
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(50, 50, 50));
    char caption[256] = {};
    GetWindowTextA(m_hWnd, caption, sizeof caption);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const int len = static_cast<int>(strlen(caption));
    // Guards the division below against a zero average width.
    const int ave = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    const int fit = w / ave;
    // Centred by average width and cut to w / ave bytes: w 60 and ave 6 show at most 10.
    TextOutA(dc, (w - len * ave) / 2 + 2, h / 2 - tm.tmHeight / 2, caption, len < fit ? len : fit);
    SelectObject(dc, old);
    // The focus frame sits 5 pixels inside the client edges.
    if (GetFocus() == m_hWnd) {
        CPenHandle pen(CreatePen(PS_SOLID, 1, RGB(127, 127, 127)));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        const POINT p[] = {{5, 5}, {5, h - 5}, {w - 5, h - 5}, {w - 5, 5}, {5, 5}};
        Polyline(dc, p, 5);
        SelectObject(dc, oldPen);
    }
}

LRESULT CPanelCheckButton::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&) {
    SetCapture(m_hWnd);
    SetPress(1);
    Redraw();
    return 0;
}

LRESULT CPanelCheckButton::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // The coordinates are cast through short, so points left of or above the client area stay
    // negative while the mouse is captured.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(m_hWnd, &pt);
    const int press = Press();
    if (WindowFromPoint(pt) == m_hWnd) {
        if (press == 2) {
            SetPress(1);
            Redraw();
        } else if (press == 0 && GetCapture() != m_hWnd) {
            SetCapture(m_hWnd);
            Hover(0);
        }
    } else if (press == 1) {
        SetPress(2);
        Redraw();
    } else if (press == 0 && GetCapture() == m_hWnd) {
        ReleaseCapture();
        Hover(1);
    }
    return 0;
}

LRESULT CPanelCheckButton::OnNcMouseMove(UINT, WPARAM, LPARAM, BOOL&) {
    Hover(1);
    return 0;
}

LRESULT CPanelCheckButton::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&) {
    // The press state is read before the capture goes, which clears it.
    const int press = Press();
    SetPress(0);
    ReleaseCapture();
    Redraw();
    Hover(1);
    // A release in state 2 (pointer away) cancels the click.
    if (press == 1) Click();
    return 0;
}

LRESULT CPanelCheckButton::OnCaptureChanged(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // A message box or another application took the mouse while the button was
    // pressed: no release comes, so the press ends here.
    if (reinterpret_cast<HWND>(lParam) != m_hWnd && Press() != 0) {
        SetPress(0);
        Redraw();
    }
    return 0;
}

LRESULT CPanelCheckButton::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL&) {
    // Only the space bar presses, but any key-up while pressed clicks.
    if (wParam == VK_SPACE) {
        SetPress(1);
        Redraw();
    }
    return 0;
}

LRESULT CPanelCheckButton::OnKeyUp(UINT, WPARAM, LPARAM, BOOL&) {
    if (Press() == 1) {
        SetPress(0);
        Redraw();
        Click();
    }
    return 0;
}

LRESULT CPanelCheckButton::OnFocus(UINT, WPARAM, LPARAM, BOOL&) {
    Redraw();
    return 0;
}

LRESULT CPanelCheckButton::OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&) {
    HWND main = GetMainWnd();
    // The right press is forwarded only when there is no main window or it is enabled, so not
    // while something has disabled it; the release below is always forwarded, also as
    // WM_RBUTTONDOWN.
    if (!main || IsWindowEnabled(main)) ::SendMessageA(GetParent(m_hWnd), WM_RBUTTONDOWN, 0, 0);
    return 0;
}

LRESULT CPanelCheckButton::OnRButtonUp(UINT, WPARAM, LPARAM, BOOL&) {
    ::SendMessageA(GetParent(m_hWnd), WM_RBUTTONDOWN, 0, 0);
    return 0;
}
