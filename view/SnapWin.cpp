// The snap label beside the cursor.
#include "view/SnapWin.h"

#include "view/ViewList.h"

// The single label window used for snap feedback.
CSnapWin g_snapWin;

namespace {

// Index 0 is an empty label, and Show displays nothing for it.
const char* const kSnapLabels[kSnapKinds] = {"", "端点", "交点", "線上", "中点", "中心"};

constexpr int kMinTextWidth = 32;
constexpr int kMinTextHeight = 16;

}  // namespace

// Kinds outside 0 to kSnapKinds-1 give null.
const char* GetSnapLabelText(int kind) {
    return kind >= 0 && kind < kSnapKinds ? kSnapLabels[kind] : nullptr;
}

CSnapWin::CSnapWin() : m_background(GetSysColor(COLOR_BTNFACE)) {}

// The timer is killed only when a delay is set, matching when Show starts one.
CSnapWin::~CSnapWin() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        if (m_hideDelay > 0) KillTimer(m_hWnd, kSnapHideTimer);
        ::ShowWindow(m_hWnd, SW_HIDE);
        DestroyWindow();
    }
}

bool CSnapWin::CreatePopup(HWND owner) {
    RECT rc = {0, 0, 0, 0};
    // WS_EX_TOOLWINDOW keeps the popup off the taskbar, and WS_EX_TOPMOST keeps it above the
    // views.
    return Create(owner, &rc, nullptr, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST) != nullptr;
}

int CSnapWin::Show(int kind, const POINT* point) {
    // Hide destroys any earlier window, so each Show builds a fresh popup.
    Hide();
    const char* text = GetSnapLabelText(kind);
    if (kind == 0 || !text) return 0;
    if (!m_hWnd || !::IsWindow(m_hWnd)) {
        m_hWnd = nullptr;
        if (!CreatePopup(GetActiveView())) return 0;
    }
    if (point) m_anchor = *point;
    else GetCursorPos(&m_anchor);
    m_text = text;
    SIZE extent = {0, 0};
    if (HDC dc = GetDC(m_hWnd)) {
        GetTextExtentPoint32A(dc, m_text.c_str(), static_cast<int>(m_text.size()), &extent);
        ReleaseDC(m_hWnd, dc);
    }
    // The text size is raised to at least 32×16 pixels.
    const int cx = extent.cx < kMinTextWidth ? kMinTextWidth : extent.cx;
    const int cy = extent.cy < kMinTextHeight ? kMinTextHeight : extent.cy;
    RECT r;
    // The label sits up and to the right of the anchor. With anchor (100, 50) and the minimum
    // size: left 108, right 145, bottom 42, top 22.
    r.left = m_anchor.x + 8;
    r.right = r.left + cx + 5;
    r.bottom = m_anchor.y - 8;
    r.top = r.bottom - (cy + 4);
    // A label that would start beyond the top or left screen edge is moved back onto it.
    if (r.left < 0) OffsetRect(&r, -r.left, 0);
    if (r.top < 0) OffsetRect(&r, 0, -r.top);
    if (m_hideDelay > 0) SetTimer(m_hWnd, kSnapHideTimer, static_cast<UINT>(m_hideDelay), nullptr);
    if (!SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER)) {
        // When placement fails the timer is stopped and m_shown stays 0, although the window still
        // exists.
        if (m_hideDelay > 0) KillTimer(m_hWnd, kSnapHideTimer);
        return 0;
    }
    m_shown = 1;
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    return 1;
}

void CSnapWin::Hide() {
    // The flag is cleared even when the window is already gone, so later calls agree with the
    // screen.
    if (!m_shown || !m_hWnd || !::IsWindow(m_hWnd)) {
        m_shown = 0;
        return;
    }
    if (m_hideDelay > 0) KillTimer(m_hWnd, kSnapHideTimer);
    ::ShowWindow(m_hWnd, SW_HIDE);
    DestroyWindow();
    m_hWnd = nullptr;
    m_shown = 0;
}

void CSnapWin::HideIfMoved() {
    POINT pt;
    GetCursorPos(&pt);
    // Moving more than kSnapStray pixels on either axis hides the label.
    if (pt.x - m_anchor.x > kSnapStray || m_anchor.x - pt.x > kSnapStray || pt.y - m_anchor.y > kSnapStray ||
        m_anchor.y - pt.y > kSnapStray)
        Hide();
}

LRESULT CSnapWin::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (dc) {
        SetBkColor(dc, m_background);
        // ETO_OPAQUE with no text fills the update area with the background colour.
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &ps.rcPaint, nullptr, 0, nullptr);
        SetTextColor(dc, m_textColor);
        TextOutA(dc, 2, 1, m_text.c_str(), static_cast<int>(m_text.size()));
    }
    EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CSnapWin::OnMouseMove(UINT, WPARAM, LPARAM, BOOL&) {
    HideIfMoved();
    return 0;
}

LRESULT CSnapWin::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL&) {
    if (wParam == kSnapHideTimer) HideIfMoved();
    return 0;
}
