/*
 * Draws the caption strip of the docking panes, with its close and pin buttons, and hosts each
 * pane's inner panel window. DrawPaneCaption fills the strip, writes the title along it (rotated
 * when the pane is vertical), and then calls the two button Draw functions, each of which finishes
 * with DrawButtonEdge. The pane classes create their panel to fill the client area on creation,
 * and OnSize keeps it filling the area afterwards.
 */
#include "core/PanelDockWin.h"

#include "platform/Handles.h"

namespace {

constexpr UINT kStatePressed = 0x4;

// The caption font, lying along the caption (900: read bottom to top).
HFONT CreateCaptionFont(bool vertical) {
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    LOGFONTA lf = {};
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        lf = ncm.lfSmCaptionFont;
    } else {
        // When the system metrics cannot be read, a 12-pixel Shift-JIS font is used instead.
        lf.lfHeight = -12;
        lf.lfCharSet = SHIFTJIS_CHARSET;
    }
    if (vertical) lf.lfEscapement = lf.lfOrientation = 900;
    return CreateFontIndirectA(&lf);
}

void DrawButtonEdge(HDC hDC, const RECT& rc, UINT state) {
    // A state of 0 draws no edge; the pressed bit gives a sunken edge, and any other state a
    // raised one.
    if (!state) return;
    RECT r = rc;
    DrawEdge(hDC, &r, (state & kStatePressed) ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

void FillColor(HDC hDC, const RECT& rc, COLORREF color) {
    CBrushHandle brush(CreateSolidBrush(color));
    FillRect(hDC, &rc, brush);
}

}  // namespace

void CCloseButton::Draw(HDC hDC, const RECT& rc, UINT state) {
    FillColor(hDC, rc, kPaneCaptionColor);
    // Draws a white X with a 2-pixel pen inset 4 pixels from the button's sides.
    CPenHandle pen(CreatePen(PS_SOLID, 2, RGB(255, 255, 255)));
    CSelectObject sel(hDC, pen);
    for (int dx = 0; dx <= 1; ++dx) {  // each line doubled one pixel to the right
        MoveToEx(hDC, rc.left + 4 + dx, rc.top + 4, nullptr);
        LineTo(hDC, rc.right - 4 + dx, rc.bottom - 4);
        MoveToEx(hDC, rc.left + 4 + dx, rc.bottom - 5, nullptr);
        LineTo(hDC, rc.right - 4 + dx, rc.top + 3);
    }
    DrawButtonEdge(hDC, rc, state);
}

void CPinButton::Draw(HDC hDC, const RECT& rc, UINT state, bool pinned) {
    FillColor(hDC, rc, kPaneCaptionColor);
    // The pin's 16 x 16 cell is centred on an 11 x 11 box (at the button's
    // corner when the button is smaller).
    int boxX = rc.left + (rc.right - rc.left > 11 ? (rc.right - rc.left - 11) / 2 : 0);
    int boxY = rc.top + (rc.bottom - rc.top > 11 ? (rc.bottom - rc.top - 11) / 2 : 0);
    // Shifts the cell so that its centre (8, 8) falls on the box centre (5, 5); for a button 15
    // pixels wide, boxX = left + 2 and x = left - 1.
    int x = boxX + 5 - 8, y = boxY + 5 - 8;
    CPenHandle pen(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    CSelectObject sel(hDC, pen);
    CSelectObject selBrush(hDC, GetStockObject(NULL_BRUSH));
    // The pinned pin is drawn with its shaft pointing left; the unpinned one with its shaft
    // pointing down.
    if (pinned) {  // lying: head on the right
        Rectangle(hDC, x + 8, y + 5, x + 13, y + 11);
        MoveToEx(hDC, x + 12, y + 6, nullptr);
        LineTo(hDC, x + 12, y + 10);
        MoveToEx(hDC, x + 7, y + 4, nullptr);
        LineTo(hDC, x + 7, y + 12);
        MoveToEx(hDC, x + 3, y + 8, nullptr);
        LineTo(hDC, x + 7, y + 8);
    } else {  // standing: head on top
        Rectangle(hDC, x + 5, y + 3, x + 11, y + 8);
        MoveToEx(hDC, x + 6, y + 7, nullptr);
        LineTo(hDC, x + 10, y + 7);
        MoveToEx(hDC, x + 4, y + 8, nullptr);
        LineTo(hDC, x + 12, y + 8);
        MoveToEx(hDC, x + 8, y + 8, nullptr);
        LineTo(hDC, x + 8, y + 12);
    }
    DrawButtonEdge(hDC, rc, state);
}

void DrawPaneCaption(HDC hDC, const PaneCaption& c) {
    FillColor(hDC, c.caption, kPaneCaptionColor);
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, RGB(255, 255, 255));
    CFontHandle font(CreateCaptionFont(c.vertical));
    CSelectObject sel(hDC, font);
    bool hasButtons = !IsRectEmpty(&c.closeButton);
    if (c.vertical) {
        // Bottom to top, from 3 pixels below the buttons to the bottom - 6.
        int top = hasButtons ? c.pinButton.bottom + 3 : c.caption.top + 3;
        int bottom = c.caption.bottom - 6;
        int room = bottom - top;
        std::string text = c.text;
        SIZE size = {};
        GetTextExtentPoint32A(hDC, text.c_str(), static_cast<int>(text.size()), &size);
        if (size.cx > room) {  // cut with an ellipsis
            // Drops one trailing character at a time until the shortened text with "..." fits; the
            // ellipsis is kept even when the text runs out.
            while (!text.empty()) {
                text.pop_back();
                std::string shown = text + "...";
                GetTextExtentPoint32A(hDC, shown.c_str(), static_cast<int>(shown.size()), &size);
                if (size.cx <= room) break;
            }
            text += "...";
        }
        // With no room, no text is drawn; the clip region keeps the rotated text between top and
        // bottom.
        if (room > 0) {
            HRGN clip = CreateRectRgn(c.caption.left, top, c.caption.right, bottom);
            SelectClipRgn(hDC, clip);
            // The text starts at the bottom because a 900 escapement runs it upward.
            TextOutA(hDC, c.caption.left + 1, bottom, text.c_str(), static_cast<int>(text.size()));
            SelectClipRgn(hDC, nullptr);
            DeleteObject(clip);
        }
    } else {
        RECT text = c.caption;
        text.left += 10;
        // Horizontal text runs from 10 pixels in to 3 pixels left of the pin button, or of the
        // caption's right end when there are no buttons.
        text.right = (hasButtons ? c.pinButton.left : c.caption.right) - 3;
        DrawTextA(hDC, c.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    if (hasButtons) {
        CCloseButton::Draw(hDC, c.closeButton, c.closeState);
        CPinButton::Draw(hDC, c.pinButton, c.pinState, c.pinned);
    }
    RECT edge = c.caption;
    DrawEdge(hDC, &edge, EDGE_ETCHED, BF_RECT);
}

HWND CPanelDockWinBase::CreatePaneWindow(CMdiDockingFrame& frame, const RECT& rect) {
    return CreatePane(frame, rect, m_caption.c_str());
}

LRESULT CPanelDockWinBase::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    // The minimized flag is recorded first; a minimized pane does not resize its panel.
    m_minimized = wParam == SIZE_MINIMIZED;
    if (!m_minimized) {
        HWND panel = GetPanelWnd();
        RECT rc = GetClientRect();
        if (panel)
            SetWindowPos(panel, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // Passing the message on lets the pane's own size handling run after the panel has been
    // resized.
    handled = FALSE;  // the pane's own handling too
    return 0;
}

namespace {
template <class Panel>
void CreateInner(Panel& panel, HWND pane, UINT id) {
    RECT rc;
    GetClientRect(pane, &rc);
    // The panel fills the pane's client area as a visible child whose control id is id.
    panel.Create(pane, &rc, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0,
                 reinterpret_cast<HMENU>(UINT_PTR(id)));
}
}  // namespace

LRESULT CCmdPanelDockWin::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    // The command panel gets control id 0; the drawing and app panels get 200.
    CreateInner(m_panel, m_hWnd, 0);
    return 0;
}

LRESULT CCmdPanelDockWin::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    CPaintDC dc(m_hWnd);
    RECT rc = GetClientRect();
    // Paints the whole client area in the command-pane background colour.
    FillColor(dc, rc, kCmdPaneBackColor);
    return 0;
}

LRESULT CDrwPanelDockWin::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    CreateInner(m_panel, m_hWnd, 200);
    return 0;
}

LRESULT CAppPanelDockWin::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    CreateInner(m_panel, m_hWnd, 200);
    return 0;
}
