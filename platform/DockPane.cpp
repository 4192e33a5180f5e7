/*
 * Gives the pane window its non-client behaviour. While the pane is docked and the frame is not
 * minimised, it lays out, paints and hit-tests its own caption with close and pin buttons;
 * otherwise the handlers fall through to default processing. LayoutCaption computes the caption
 * geometry from the side, pin and expand state, and painting, hit testing and button release all
 * use it. Docking, floating, hiding and pinning are requested from the owning CMdiDockingFrame. A
 * pinned pane collapses to a caption strip, expands when the mouse moves over it, and a 300 ms
 * timer collapses it again.
 */
#include "platform/DockPane.h"

#include "platform/DockingFrame.h"
#include "platform/Handles.h"

namespace {

constexpr int kButtonSize = 14;

bool Contains(const RECT& rc, POINT pt) { return PtInRect(&rc, pt) != FALSE; }

}  // namespace

HWND CDockPane::CreatePane(CMdiDockingFrame& frame, const RECT& rect, const char* caption, DWORD style,
                           DWORD exStyle) {
    m_frame = &frame;
    // The docked size starts as the size of the given rectangle.
    m_cx = rect.right - rect.left;
    m_cy = rect.bottom - rect.top;
    RECT screen = rect;
    POINT origin = {0, 0};
    ClientToScreen(frame, &origin);
    // The rectangle is read as frame-client coordinates and moved 40 pixels further in, in screen
    // terms.
    OffsetRect(&screen, origin.x + 40, origin.y + 40);
    // WS_VISIBLE is stripped so the frame decides when the pane shows; the pane is registered with
    // the frame only when creation succeeded.
    HWND h = Create(frame, &screen, caption, style & ~WS_VISIBLE, exStyle);
    if (h) frame.AddPane(*this);
    return h;
}

PaneCaption CDockPane::LayoutCaption() const {
    PaneCaption c = {};
    RECT wr = GetWindowRect();
    RECT inner = {kBorder, kBorder, wr.right - wr.left - kBorder, wr.bottom - wr.top - kBorder};
    // Collapsed means pinned but not slid out; then the whole inner window is caption.
    bool collapsed = m_pinned && !m_expanded;
    bool sideVertical = m_side == kDockLeft || m_side == kDockRight;
    // Open, a left or right pane gets a horizontal caption and a top or bottom pane a vertical
    // one; collapsed, the strip runs along its own side.
    c.vertical = collapsed ? sideVertical : !sideVertical;
    c.pinned = m_pinned;
    if (collapsed) {
        c.caption = inner;
    } else if (c.vertical) {
        c.caption = RECT{inner.left, inner.top, inner.left + kCaptionSize, inner.bottom};
    } else {
        c.caption = RECT{inner.left, inner.top, inner.right, inner.top + kCaptionSize};
    }
    if (c.vertical) {
        // Buttons are centred across the 18-pixel caption: (18 - 14) / 2 = 2, so with caption.left
        // at 2 they span x 4..18, with close on top and pin below it.
        int x = c.caption.left + (kCaptionSize - kButtonSize) / 2;
        c.closeButton = RECT{x, c.caption.top + 2, x + kButtonSize, c.caption.top + 2 + kButtonSize};
        c.pinButton = RECT{x, c.closeButton.bottom + 2, x + kButtonSize, c.closeButton.bottom + 2 + kButtonSize};
    } else {
        int y = c.caption.top + (kCaptionSize - kButtonSize) / 2;
        // On a horizontal caption, close sits at the right end and pin 2 pixels to its left.
        c.closeButton = RECT{c.caption.right - 2 - kButtonSize, y, c.caption.right - 2, y + kButtonSize};
        c.pinButton = RECT{c.closeButton.left - 2 - kButtonSize, y, c.closeButton.left - 2, y + kButtonSize};
    }
    if (collapsed) {  // a collapsed pane is all caption: no buttons
        SetRectEmpty(&c.closeButton);
        SetRectEmpty(&c.pinButton);
    }
    // A pressed button gives 5 (pressed plus hot), a hot one 1, otherwise 0.
    auto state = [this](int hit) -> UINT {
        if (m_pressed == hit) return 0x4 | 0x1;
        return m_hot == hit ? 0x1 : 0;
    };
    c.closeState = state(kHitClose);
    c.pinState = state(kHitPin);
    char text[256] = {};
    // At most 255 characters of the window text are read; longer titles are cut.
    GetWindowTextA(m_hWnd, text, sizeof text);
    c.text = text;
    return c;
}

void CDockPane::DrawCaption(HDC hDC, const PaneCaption& c) {
    FillRect(hDC, &c.caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, GetSysColor(COLOR_CAPTIONTEXT));
    RECT text = c.caption;
    if (c.vertical) {
        // A vertical caption reserves room below the buttons, but only a horizontal caption draws
        // text.
        text.top = c.pinButton.bottom + 3;
    } else {
        text.left += 4;
        // The text stops 3 pixels before the pin button when there is one.
        if (!IsRectEmpty(&c.pinButton)) text.right = c.pinButton.left - 3;
    }
    if (!c.vertical) DrawTextA(hDC, c.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    for (const RECT* b : {&c.closeButton, &c.pinButton}) {
        if (IsRectEmpty(b)) continue;
        RECT r = *b;
        DrawFrameControl(hDC, &r, DFC_CAPTION, b == &c.closeButton ? DFCS_CAPTIONCLOSE : DFCS_CAPTIONRESTORE);
    }
}

void CDockPane::RedrawCaption() {
    // SWP_DRAWFRAME with no move or size makes the system repaint the frame, which reaches
    // OnNcPaint.
    if (m_hWnd) SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
}

void CDockPane::MakeChild() {
    // Only the visibility bit survives the style swap.
    DWORD visible = GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE;
    SetWindowLongA(m_hWnd, GWL_STYLE, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | visible);
    SetWindowLongA(m_hWnd, GWL_EXSTYLE, 0);
    // SWP_FRAMECHANGED makes the system recompute the non-client area through WM_NCCALCSIZE for
    // the new child style.
    SetParent(m_hWnd, *m_frame);
    SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CDockPane::MakeFloating() {
    DWORD visible = GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE;
    // The style written below has no WS_VISIBLE, so the pane stays hidden until it is shown again.
    if (visible) ::ShowWindow(m_hWnd, SW_HIDE);
    SetParent(m_hWnd, nullptr);
    SetWindowLongA(m_hWnd, GWL_STYLE, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN |
                                          WS_CLIPSIBLINGS);
    SetWindowLongA(m_hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    // On a top-level window GWLP_HWNDPARENT sets the owner, which keeps the floating pane above
    // the frame.
    SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_frame->m_hWnd));
    SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

LRESULT CDockPane::OnNcCalcSize(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    if (!HasOwnCaption()) {
        handled = FALSE;
        return 0;
    }
    RECT* rc = reinterpret_cast<RECT*>(lParam);
    // The client area is the window less the 2-pixel border and less the caption strip; a
    // collapsed pane gets an empty client.
    InflateRect(rc, -kBorder, -kBorder);
    if (m_pinned && !m_expanded) {
        rc->right = rc->left;
        rc->bottom = rc->top;
    } else if (m_side == kDockTop || m_side == kDockBottom) {
        // Top and bottom panes carry their caption on the left, so the client loses 18 pixels
        // there.
        rc->left += kCaptionSize;
    } else {
        rc->top += kCaptionSize;
    }
    // The clamps stop the rectangle from inverting when the pane is very small.
    if (rc->right < rc->left) rc->right = rc->left;
    if (rc->bottom < rc->top) rc->bottom = rc->top;
    return 0;
}

LRESULT CDockPane::OnNcPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
    if (!HasOwnCaption()) {
        handled = FALSE;
        return 0;
    }
    CWindowDC dc(m_hWnd);
    RECT wr = GetWindowRect();
    RECT all = {0, 0, wr.right - wr.left, wr.bottom - wr.top};
    // A window DC reaches over the client area and the children: the fill keeps to the frame, since
    // a resize that leaves the client valid repaints neither it nor the inner panel afterwards.
    RECT client = GetClientRect();
    // The client rectangle goes to screen coordinates and then to window-relative ones to match
    // the window DC.
    MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -wr.left, -wr.top);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
    DrawCaption(dc, LayoutCaption());
    return 0;
}

LRESULT CDockPane::OnNcActivate(UINT, WPARAM, LPARAM, BOOL& handled) {
    if (!HasOwnCaption()) {
        handled = FALSE;
        return 0;
    }
    // Returning TRUE without default processing keeps the system from painting its own active or
    // inactive caption.
    return TRUE;
}

LRESULT CDockPane::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    if (!HasOwnCaption()) {
        handled = FALSE;
        return 0;
    }
    RECT wr = GetWindowRect();
    // The point is made window-relative, as LayoutCaption uses; the short casts keep coordinates
    // negative on monitors left of or above the primary one.
    POINT pt = {static_cast<short>(LOWORD(lParam)) - wr.left, static_cast<short>(HIWORD(lParam)) - wr.top};
    PaneCaption c = LayoutCaption();
    // The buttons are tested before the caption because they lie inside it; the pin button reports
    // HTMAXBUTTON.
    if (Contains(c.closeButton, pt)) return HTCLOSE;
    if (Contains(c.pinButton, pt)) return HTMAXBUTTON;
    if (Contains(c.caption, pt)) return HTCAPTION;
    RECT client = {kBorder, kBorder, wr.right - wr.left - kBorder, wr.bottom - wr.top - kBorder};
    // The 2-pixel ring returns HTBORDER, not a sizing code, so it gives no resize cursor.
    return Contains(client, pt) ? HTCLIENT : HTBORDER;
}

LRESULT CDockPane::OnNcMouseMove(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    if (!HasOwnCaption()) {
        handled = FALSE;
        return 0;
    }
    // Any non-client move over a collapsed pane expands it and starts the 300 ms auto-hide poll.
    if (m_pinned && !m_expanded) {
        m_expanded = true;
        SetTimer(m_hWnd, kAutoHideTimer, 300, nullptr);
        m_frame->UpdateLayout();
        return 0;
    }
    int hot = wParam == HTCLOSE ? kHitClose : wParam == HTMAXBUTTON ? kHitPin : 0;
    // The caption is redrawn only when the hot button changes.
    if (hot != m_hot) {
        m_hot = hot;
        RedrawCaption();
    }
    return 0;
}

LRESULT CDockPane::OnNcLButtonDown(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (!HasOwnCaption()) {
        handled = FALSE;
        return 0;
    }
    if (wParam == HTCLOSE || wParam == HTMAXBUTTON) {
        m_pressed = wParam == HTCLOSE ? kHitClose : kHitPin;
        // Capture routes the release to OnLButtonUp even when it happens off the pane.
        SetCapture(m_hWnd);
        RedrawCaption();
        return 0;
    }
    if (wParam == HTCAPTION && !m_pinned) {
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (DragDetect(m_hWnd, pt)) {
            // Torn off: float where it is and let the system move it.
            m_frame->FloatPane(*this, GetWindowRect());
            // SC_MOVE | HTCAPTION starts the system move loop at the current point; OnExitSizeMove
            // runs when it ends.
            SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        }
        return 0;
    }
    // A pinned pane's caption click is swallowed, so the pane cannot be dragged off.
    if (wParam == HTCAPTION) return 0;
    handled = FALSE;
    return 0;
}

LRESULT CDockPane::OnNcLButtonDblClk(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    if (wParam != HTCAPTION) {
        handled = FALSE;
        return 0;
    }
    if (m_docked) {
        // A pinned docked pane does not float; a floating pane goes back to where it was docked.
        if (!m_pinned) m_frame->FloatPane(*this, m_floatRect);
    } else {
        m_frame->ShowPane(*this);  // back to where it was docked
    }
    return 0;
}

LRESULT CDockPane::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled) {
    handled = FALSE;
    return 0;
}

LRESULT CDockPane::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled) {
    if (!m_pressed) {
        handled = FALSE;
        return 0;
    }
    // m_pressed is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it sends finds nothing
    // pressed and does not redraw.
    int pressed = m_pressed;
    m_pressed = 0;
    ReleaseCapture();
    POINT pt;
    GetCursorPos(&pt);
    RECT wr = GetWindowRect();
    pt.x -= wr.left;
    pt.y -= wr.top;
    PaneCaption c = LayoutCaption();
    // The action fires only when the release is over the button that was pressed; otherwise the
    // caption is just redrawn to drop the pressed look.
    if (pressed == kHitClose && Contains(c.closeButton, pt)) {
        m_frame->HidePane(*this);
    } else if (pressed == kHitPin && Contains(c.pinButton, pt)) {
        m_frame->PinPane(*this, !m_pinned);
    } else {
        RedrawCaption();
    }
    return 0;
}

LRESULT CDockPane::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL& handled) {
    if (m_pressed) {
        m_pressed = 0;
        RedrawCaption();
    }
    // Default processing still runs for capture changes.
    handled = FALSE;
    return 0;
}

LRESULT CDockPane::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    if (wParam != kAutoHideTimer) {
        handled = FALSE;
        return 0;
    }
    POINT pt;
    GetCursorPos(&pt);
    RECT wr = GetWindowRect();
    HWND focus = GetFocus();
    bool focused = focus && (focus == m_hWnd || IsChild(m_hWnd, focus));
    // The pane collapses once the cursor is outside it, the focus is outside it and no window
    // holds the capture; a timer still running after a collapse is simply killed.
    if (!m_expanded || (!Contains(wr, pt) && !focused && GetCapture() == nullptr)) {
        KillTimer(m_hWnd, kAutoHideTimer);
        if (m_expanded) {
            m_expanded = false;
            m_frame->UpdateLayout();
        }
    }
    return 0;
}

LRESULT CDockPane::OnClose(UINT, WPARAM, LPARAM, BOOL&) {
    m_frame->HidePane(*this);
    return 0;
}

LRESULT CDockPane::OnExitSizeMove(UINT, WPARAM, LPARAM, BOOL& handled) {
    handled = FALSE;
    if (m_docked) return 0;
    // Only a floating pane gets here: its rectangle is saved and the frame is asked to dock it at
    // the cursor's drop point.
    m_floatRect = GetWindowRect();
    POINT pt;
    GetCursorPos(&pt);
    m_frame->DockAtDrop(*this, pt);
    return 0;
}

LRESULT CDockPane::OnSetText(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    // Default processing stores the new text first, so the caption repaints with it.
    LRESULT r = DefWindowProc(uMsg, wParam, lParam);
    if (HasOwnCaption()) RedrawCaption();
    return r;
}
