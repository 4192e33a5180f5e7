// The scroll bars, view commands and wheel of a drawing view.
#include "cmdhost/HostInterface.h"
#include "cmdhost/CadCmdDisp.h"
#include "core/FrameFlags.h"
#include "core/SysParam.h"
#include "view/CadwinView.h"
#include "view/LayerTiles.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

namespace {

// Scroll positions are kept in 0 to 100, as the edge tests below assume. A line moves 3 and a page
// moves 10, and the view is moved by the same number of steps.
constexpr int kLineStep = 3;
constexpr int kPageStep = 10;
// The factor passed to ZoomInView and ZoomOutView, both for the view commands and for the wheel.
constexpr double kZoomFactor = 0.7;

// The bars count as shown only while bScTestBtn is 0. Otherwise the line arrows always go to
// ScrollViewAtEdge, whatever the position.
bool ScrollBarsShown() { return g_sysParam.bScTestBtn == 0; }

// Runs before every scroll, even one that then does nothing. It also sets the shared event to
// PEV_REDRAW so that a waiting command sees a redraw.
void StartScroll(HWND view) {
    UpdateDragPreview(view, 0, 0, 1);
    g_cmdEvent.event = PEV_REDRAW;
}

// Command ids come in four groups of three consecutive ids: zoom in, zoom out and standard view
// (1004 to 1006, 1007 to 1009, and so on).
bool IsZoomIn(int id) { return id == 1004 || id == 1007 || id == 1010 || id == 1013; }
bool IsZoomOut(int id) { return id == 1005 || id == 1008 || id == 1011 || id == 1014; }
bool IsStandardView(int id) { return id == 1006 || id == 1009 || id == 1012 || id == 1015; }

}  // namespace

// The view moves against the bar. For example, from position 50, SB_LINERIGHT gives position 53
// and dx -3. With the bars hidden, or at the 0 or 100 end, a line arrow calls ScrollViewAtEdge
// with 4 (left) or 3 (right) instead.
LRESULT CCadwinView::OnHScroll(UINT, WPARAM wParam, LPARAM, BOOL&) {
    StartScroll(m_hWnd);
    const int pos = GetScrollPos(m_hWnd, SB_HORZ);
    int newPos = pos, dx = 0;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
        if (!ScrollBarsShown() || pos <= 0) {
            ScrollViewAtEdge(4, m_hWnd);
            return 0;
        }
        newPos = pos - kLineStep;
        dx = kLineStep;
        break;
    case SB_LINERIGHT:
        if (!ScrollBarsShown() || pos >= 100) {
            ScrollViewAtEdge(3, m_hWnd);
            return 0;
        }
        newPos = pos + kLineStep;
        dx = -kLineStep;
        break;
    case SB_PAGELEFT:
        // Pages clamp the bar to 0 to 100 but still move the view a full page. From 95,
        // SB_PAGERIGHT sets the bar to 100 and moves the view by -10.
        newPos = pos - kPageStep > 0 ? pos - kPageStep : 0;
        dx = kPageStep;
        break;
    case SB_PAGERIGHT:
        newPos = pos + kPageStep < 100 ? pos + kPageStep : 100;
        dx = -kPageStep;
        break;
    case SB_THUMBPOSITION:
        // The high word is cast to short so that it is read as a signed position. The view then
        // moves by the old position minus the new: dragging from 40 to 60 gives -20 steps.
        newPos = static_cast<short>(HIWORD(wParam));
        SetScrollPos(m_hWnd, SB_HORZ, newPos, TRUE);
        ScrollViewBySteps(m_hWnd, pos - newPos, 0);
        return 0;
    default:
        return 0;
    }
    SetScrollPos(m_hWnd, SB_HORZ, newPos, TRUE);
    ScrollViewBySteps(m_hWnd, dx, 0);
    return 0;
}

// Without a view record the method returns right after StartScroll.
LRESULT CCadwinView::OnVScroll(UINT, WPARAM wParam, LPARAM, BOOL&) {
    StartScroll(m_hWnd);
    PDBINFO* r = GetViewInfo(m_hWnd);
    if (!r) return 0;
    const int pos = GetScrollPos(m_hWnd, SB_VERT);
    const int code = LOWORD(wParam);
    // In tiles mode every line or page code steps by exactly one, clamped to the bar's range. For
    // example, at position 2 in a range of 0 to 2, SB_PAGEDOWN clamps back to 2, so nothing
    // changes and nothing scrolls.
    if (r->tilesMode) {
        int newPos = pos;
        if (code == SB_LINEDOWN || code == SB_PAGEDOWN) newPos = pos + 1;
        else if (code == SB_LINEUP || code == SB_PAGEUP) newPos = pos - 1;
        else if (code == SB_THUMBPOSITION) newPos = static_cast<short>(HIWORD(wParam));
        int lo = 0, hi = 0;
        GetScrollRange(m_hWnd, SB_VERT, &lo, &hi);
        if (newPos < lo) newPos = lo;
        if (newPos > hi) newPos = hi;
        if (newPos != pos) {
            SetScrollPos(m_hWnd, SB_VERT, newPos, TRUE);
            // The scroll bar pages through the tiles; the page whose layers are
            // shown stays as it is.
            r->tileScrollPage = newPos;
            ScrollViewBySteps(m_hWnd, 0, 0);
        }
        return 0;
    }
    // Drawing mode mirrors the horizontal bar, but down is positive: dy is +3 for SB_LINEDOWN.
    // ScrollViewAtEdge gets 2 at the top and 1 at the bottom.
    int newPos = pos, dy = 0;
    switch (code) {
    case SB_LINEUP:
        if (!ScrollBarsShown() || pos <= 0) {
            ScrollViewAtEdge(2, m_hWnd);
            return 0;
        }
        newPos = pos - kLineStep;
        dy = -kLineStep;
        break;
    case SB_LINEDOWN:
        if (!ScrollBarsShown() || pos >= 100) {
            ScrollViewAtEdge(1, m_hWnd);
            return 0;
        }
        newPos = pos + kLineStep;
        dy = kLineStep;
        break;
    case SB_PAGEUP:
        newPos = pos - kPageStep > 0 ? pos - kPageStep : 0;
        dy = -kPageStep;
        break;
    case SB_PAGEDOWN:
        newPos = pos + kPageStep < 100 ? pos + kPageStep : 100;
        dy = kPageStep;
        break;
    case SB_THUMBPOSITION:
        // One scroll, as for the horizontal bar.
        newPos = static_cast<short>(HIWORD(wParam));
        SetScrollPos(m_hWnd, SB_VERT, newPos, TRUE);
        // Unlike the horizontal thumb, the step count here is the new position minus the old.
        ScrollViewBySteps(m_hWnd, 0, newPos - pos);
        return 0;
    default:
        return 0;
    }
    SetScrollPos(m_hWnd, SB_VERT, newPos, TRUE);
    ScrollViewBySteps(m_hWnd, 0, dy);
    return 0;
}

LRESULT CCadwinView::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    // The message is marked as not handled on every path, the scroll and zoom ids included.
    handled = FALSE;
    const int id = LOWORD(wParam);
    switch (id) {
    // These ids post a line-scroll message rather than scrolling at once. They therefore take the
    // same path as the bar arrows later, including the edge fallback.
    case 1000: case 1020: ::PostMessageA(m_hWnd, WM_VSCROLL, SB_LINEUP, 0); return 0;
    case 1001: case 1021: ::PostMessageA(m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0); return 0;
    case 1002: case 1022: ::PostMessageA(m_hWnd, WM_HSCROLL, SB_LINELEFT, 0); return 0;
    case 1003: case 1023: ::PostMessageA(m_hWnd, WM_HSCROLL, SB_LINERIGHT, 0); return 0;
    default: break;
    }
    PDBINFO* r = GetViewInfo(m_hWnd);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Zoom in needs both the record and its database; zoom out only needs the record. Both first
    // set g_lastMousePt to the client centre, for example (400, 300) for an 800 by 600 client.
    // They then pass 0, where the wheel passes 1.
    if (IsZoomIn(id) && r && r->pDb) {
        g_lastMousePt.x = static_cast<short>(rc.right / 2);
        g_lastMousePt.y = static_cast<short>(rc.bottom / 2);
        ZoomInView(0, kZoomFactor);
    } else if (IsZoomOut(id) && r) {
        g_lastMousePt.x = static_cast<short>(rc.right / 2);
        g_lastMousePt.y = static_cast<short>(rc.bottom / 2);
        ZoomOutView(0, kZoomFactor);
    } else if (IsStandardView(id)) {
        // The standard view refits the view to its paper and repaints at once through
        // UpdateWindow. It then flags all views as dirty.
        UpdateDragPreview(m_hWnd, 0, 0, 1);
        FitViewToPaperOf(m_hWnd);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateWindow(m_hWnd);
        g_viewsDirty = 1;
    }
    return 0;
}

LRESULT CCadwinView::OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL&) {
    // The wheel delta is the signed high word. Any positive delta zooms in unless
    // iMouseWheelZoomType is 1, which swaps the two directions. A zero delta, or having no active
    // view, does nothing.
    const short delta = static_cast<short>(HIWORD(wParam));
    if (!GetActiveView() || delta == 0) return 0;
    bool zoomIn = delta > 0;
    if (g_sysParam.iMouseWheelZoomType == 1) zoomIn = !zoomIn;
    if (zoomIn) ZoomInView(1, kZoomFactor);
    else ZoomOutView(1, kZoomFactor);
    return 0;
}
