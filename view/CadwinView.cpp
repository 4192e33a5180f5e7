// The drawing view window: creation, size, paint and the mouse input that
// becomes events for a waiting command.
#include "view/CadwinView.h"

#include <cstdlib>
#include <map>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptCmdRun.h"
#include "core/FrameFlags.h"
#include "view/ViewGrid.h"
#include "cmdhost/PointSnaps.h"
#include "cmdhost/TagServices.h"
#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanel.h"
#include "panels/ToolPanelDisp.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxEdit.h"
#include "view/InputScaleWnd.h"
#include "view/KeyCursor.h"
#include "view/LoupeWnd.h"
#include "view/Redraw.h"
#include "view/RenderSurfaceSetup.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "view/ViewPaint.h"
#include "view/ViewScroll.h"

namespace {

// Maps each live view window to its object. OnCreate adds the entry and OnDestroy removes it, so
// lookups succeed only between those two messages.
std::map<HWND, CCadwinView*> g_viewObjects;

// The last point of a hover pick (client pixels).
POINT g_hoverPickPt = {-1, -1};

// Returns screen coordinates; the result stays (0,0) if the query fails.
POINT ScreenCursor() {
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    return pt;
}

// True when any of the given bits is set in the command event mask.
bool WaitMaskHas(INT32 bits) { return (g_cmdEvent.mask & bits) != 0; }

}  // namespace

// A handle with no live view object is ignored.
void ClearCursorOverlayDrawn(HWND view) {
    auto it = g_viewObjects.find(view);
    if (it != g_viewObjects.end()) it->second->m_cursor.m_drawn = 0;
}

// Returns -1 when there is no database, otherwise the result of the database's Create.
int CCadwinView::CreateViewDb() {
    if (!m_pDatabase) return -1;
    PenDefaults pen = {};
    // The pen colour comes from iDrawColor when iDrawColorMode is set, otherwise from the first
    // initial parameter. For example, mode 0 with INIT_PARAMETER[0] 0 and iDrawColor 0 ends with
    // colour 4.
    pen.color = g_sysParam.iDrawColorMode ? g_sysParam.iDrawColor : g_sysParam.INIT_PARAMETER[0];
    // Colour 0 is the background colour: a new drawing starting with it would draw every
    // element invisibly, so an unset or zero default takes the drawing colour instead.
    if (pen.color == 0) pen.color = g_sysParam.iDrawColor > 0 ? g_sysParam.iDrawColor : 4;
    pen.lineType = g_sysParam.INIT_PARAMETER[1];
    for (int i = 0; i < 3; ++i) pen.attr[i] = g_sysParam.INIT_PARAMETER[2 + i];
    TextDefaults text = {};
    CopyTextBounded(text.fontName, sizeof text.fontName, g_sysParam.STRINFO.fontName);
    text.height = g_sysParam.STRINFO.height;
    text.widthRatio = g_sysParam.STRINFO.ratio;
    text.spacing = g_sysParam.STRINFO.interval;
    text.color = static_cast<short>(g_sysParam.STRINFO.color);
    // The view number goes into Create and comes back out, and is stored back into g_newViewNo;
    // g_newDrawingNo is updated in place.
    int viewNo = g_newViewNo;
    const int undo = g_sysParam.iUndoCount;
    const int result = m_pDatabase->Create(m_numberIt, &viewNo, &g_newDrawingNo, &undo, &text, &pen);
    g_newViewNo = viewNo;
    // Window slot 0 holds the database as the view's record, or 0 when Create left pDb unset, in
    // which case later record lookups find none.
    PDBINFO* r = m_pDatabase->pDb ? static_cast<PDBINFO*>(m_pDatabase) : nullptr;
    SetWindowLongPtrA(m_hWnd, 0, reinterpret_cast<LONG_PTR>(r));
    return result;
}

// Only the window, the record and the surface reach the painter; the other arguments are ignored.
int CCadwinView::DrawView(HWND window, WPARAM, LPARAM, PDBINFO* record, int) {
    return PaintDrawingView(window, record, m_surface);
}

bool CCadwinView::IsActiveView() const { return GetActiveView() == m_hWnd; }

void CCadwinView::SetPointerCursor() const {
    if (IsKeyCursorActive()) SetCursor(LoadCursor(nullptr, IDC_ARROW));
    else ApplyMouseCursorSetting(g_sysParam.MOUSE);
}

LRESULT CCadwinView::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
    // The view is registered first so that the object can be found while the view is being built.
    g_viewObjects[m_hWnd] = this;
    // The surface is zero-filled by calloc, and OnDestroy releases it with free after
    // DestroyRenderSurface.
    m_surface = static_cast<RenderSurface*>(std::calloc(1, sizeof(RenderSurface)));
    InitRenderSurface(m_surface, m_hWnd, 0, 0, 0, RENDER_AUTO, 1, 1);
    CreateViewDb();
    g_viewsDirty = 1;
    g_activeViewChanged = 1;
    g_viewInput.closeRetry = 0;
    // With bScTestBtn set, the scroll ranges are not set here.
    if (!g_sysParam.bScTestBtn) {
        SetScrollRange(m_hWnd, SB_HORZ, 0, 100, FALSE);
        SetScrollRange(m_hWnd, SB_VERT, 0, 100, FALSE);
    }
    m_cursor.Attach(m_hWnd);
    m_drag.Attach(m_hWnd);
    m_viewKind = GetCadSystem().m_configData.ScrollBarMode;
    // Scroll bar mode 2 asks the parent frame to show all edge buttons at once and records that
    // band; mode 1 switches bands one at a time in OnMouseHover.
    if (m_viewKind == 2) {
        ::SendMessageA(GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(kCmdShowEdgeButtons, EDGE_ALL_SHOWN), 0);
        m_edgeBand = EDGE_ALL_SHOWN;
    }
    handled = FALSE;
    return 0;
}

LRESULT CCadwinView::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) {
    NoteViewActivation();  // the view list's memo of the active view must not outlive it
    if (m_surface) {
        DestroyRenderSurface(m_surface);
        std::free(m_surface);
        m_surface = nullptr;
    }
    g_viewObjects.erase(m_hWnd);
    return 0;
}

LRESULT CCadwinView::OnSetCursor(UINT, WPARAM, LPARAM, BOOL& handled) {
    // In tiles mode the default handling chooses the cursor. Otherwise the view sets its own
    // cursor, and returning TRUE stops further processing.
    PDBINFO* r = GetViewInfo(m_hWnd);
    if (r && r->tilesMode) {
        handled = FALSE;
        return 0;
    }
    m_cursor.SetViewCursor();
    return TRUE;
}

LRESULT CCadwinView::OnSize(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    handled = FALSE;
    // The surface is resized even for a minimise, before any other check.
    ResizeRenderSurface(m_surface);
    if (wParam == SIZE_MINIMIZED) return 0;
    const int w = LOWORD(lParam), h = HIWORD(lParam);
    PDBINFO* r = GetViewInfo(m_hWnd);
    if (!r) return 0;
    // A client of no width or height keeps the recorded size and the scales:
    // a rescale by 0 would leave every later conversion dividing by zero.
    if (w > 0 && h > 0) {
        // Both scales follow the change in width: going from 800 to 1000 pixels wide gives k =
        // 1.25. When the recorded width or height is 0, as on the first size, the new size is only
        // recorded.
        if (r->clientWidth && r->clientHeight) {
            const double k = static_cast<double>(w) / r->clientWidth;
            r->slot0.scale *= k;
            r->slot1.scale *= k;
        }
        r->clientWidth = w;
        r->clientHeight = h;
    }
    // Tiles mode places the panes in a 3 by 3 grid, pane i in column i%3 and row i/3. Each pane is
    // 2 pixels wider and 1 taller than a third, so neighbours overlap; at 900 by 600, pane 4 goes
    // to (300,200) with size 302 by 201.
    if (r->tilesMode) {
        int i = 0;
        for (HWND t = GetFirstPaneWindow(m_hWnd); t; t = GetNextPaneWindow(t), ++i)
            SetWindowPos(t, nullptr, w * (i % 3) / 3, h * (i / 3) / 3, w / 3 + 2, h / 3 + 1,
                         SWP_FRAMECHANGED | SWP_NOZORDER);
    }
    return 0;
}

LRESULT CCadwinView::OnPaint(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    // The cursor and drag overlays are updated before the view is drawn.
    m_cursor.Update(0);
    m_drag.Update(0);
    DrawView(m_hWnd, wParam, lParam, GetViewInfo(m_hWnd), 0);
    return 0;
}

LRESULT CCadwinView::OnIgnoreMessage(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT CCadwinView::OnMessageNotHandled(UINT, WPARAM, LPARAM, BOOL& handled) {
    handled = FALSE;
    return 0;
}

LRESULT CCadwinView::OnMButtonDown(UINT, WPARAM, LPARAM, BOOL&) {
    // Both pan points start at the press point, and OnMouseMove pans from there.
    const POINT pt = ScreenCursor();
    g_viewMouse.panStart = pt;
    g_viewMouse.panLast = pt;
    g_viewInput.middlePan = 1;
    // With CURSOR02TYPE 1 the null cursor is shown; the arrow is used when that cursor is missing
    // or another type is set.
    HCURSOR hand = g_sysParam.CURSOR02TYPE == 1 ? GetNullCursor() : nullptr;
    SetCursor(hand ? hand : LoadCursor(nullptr, IDC_ARROW));
    return 0;
}

LRESULT CCadwinView::OnMButtonUp(UINT, WPARAM, LPARAM, BOOL&) {
    g_viewInput.middlePan = 0;
    ApplyMouseCursorSetting(g_sysParam.MOUSE);
    return 0;
}

LRESULT CCadwinView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    handled = FALSE;   // the overlay parts see every move
    // Hover and leave notifications are requested once per arming. OnMouseHover and OnMouseLeave
    // disarm it, so the next move arms it again. The hover time is m_hoverTimeInside outside any
    // edge band and m_hoverTimeEdge inside one.
    if (!m_hoverArmed) {
        TRACKMOUSEEVENT tme = {sizeof tme, TME_HOVER | TME_LEAVE, m_hWnd,
                               static_cast<DWORD>(m_edgeBand == EDGE_NONE ? m_hoverTimeInside : m_hoverTimeEdge)};
        if (TrackMouseEvent(&tme)) m_hoverArmed = 1;
    }
    StampViewInputTime();
    const MousePoint pt = MousePointFromLParam(lParam);
    const POINT screen = ScreenCursor();
    // With both buttons held, a left press that moved more than kGestureThreshold on either axis
    // becomes a gesture, which OnLButtonUp then runs. Clearing rightPressView keeps the right
    // release from opening the popup.
    if ((g_viewMouse.held & (HELD_LEFT | HELD_RIGHT)) == (HELD_LEFT | HELD_RIGHT)) {
        const int dx = pt.x - g_viewMouse.leftPress.x, dy = pt.y - g_viewMouse.leftPress.y;
        if (g_viewMouse.leftState == LEFT_PRESSED && (std::abs(dx) > kGestureThreshold || std::abs(dy) > kGestureThreshold) &&
            GetViewInfo(m_hWnd)) {
            g_gestureDir = GestureDirection(dx, dy);
            g_viewInput.rightPressView = nullptr;
        }
        g_lastMousePt = pt;
    } else if (g_viewInput.middlePan) {
        // Each pan step erases the drag preview, pans to the screen cursor and moves both pan
        // points there, so every move pans only by its own step; nothing below runs.
        UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_ERASE);
        PanViewByCursor(m_hWnd, screen.x, screen.y);
        g_viewMouse.panLast = screen;
        g_viewMouse.panStart = screen;
        return 0;
    } else if (g_viewInput.rightPressView == m_hWnd &&
               (std::abs(screen.x - g_rightPressPt.x) > kRightDragThreshold ||
                std::abs(screen.y - g_rightPressPt.y) > kRightDragThreshold)) {
        // A right press that has moved more than kRightDragThreshold becomes a right drag. The
        // popup opens at once with flag 1, and OnRButtonUp then only clears the state.
        g_viewInput.rightDrag = 1;
        g_viewInput.rightPressView = nullptr;
        ShowRightPopup(m_hWnd, lParam, 1);
        return 0;
    } else if (!IsActiveView()) {
        // A move over an inactive view shows the arrow, erases the preview when the command waits
        // for tracking, drops capture and stops.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        if (WaitMaskHas(PEV_TRACK)) UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_ERASE);
        if (GetCapture() == m_hWnd) ReleaseCapture();
        return 0;
    } else if (IsLockOpenFor(m_hWnd)) {
        // A move event is stored only when no event is pending, so it never overwrites a pending
        // click.
        if (g_cmdEvent.event == 0 && !IsKeyCursorActive()) g_cmdEvent.event = PEV_MOUSEMOVE;
        g_lastMousePt = pt;
    }
    // Every path that gets here updates the drawing-space cursor point and the tool panel
    // coordinates.
    double x = 0.0, y = 0.0;
    GetCursorDrawPoint(&x, &y);
    g_cursorDrawPt = {x, y, 0.0};
    const double coord[3] = {x, y, 0.0};
    SetToolPanelCoord(coord);
    if (GetActiveWindow() == GetMainWnd() && GetMainWnd()) {
        const POINT prev = g_viewInput.lastMoveScreen;
        // The capture is kept only while the pointer stays inside: a move that already
        // left the view lets the next click reach the window under the pointer.
        auto inside = [this](POINT p) { return WindowFromPoint(p) == m_hWnd && !IsPointOnViewEdge(GetWindowRect(), p); };
        // Capture is handled only while the main window is active. Capture is taken only when both
        // the previous and the current position lie inside the view and off its edge.
        if (inside(prev) && inside(screen)) {
            if (GetCapture() != m_hWnd) SetCapture(m_hWnd);
            SetPointerCursor();
        } else if (GetCapture() == m_hWnd) {
            ReleaseCapture();
        }
    }
    // The early returns above skip this, so lastMoveScreen keeps the point from before the pan,
    // the popup or the inactive view.
    g_viewInput.lastMoveScreen = screen;
    return 0;
}

LRESULT CCadwinView::OnMouseActivate(UINT, WPARAM, LPARAM, BOOL&) {
    const POINT pt = ScreenCursor();
    // A point outside the view, or on its edge, activates normally.
    if (WindowFromPoint(pt) != m_hWnd || IsPointOnViewEdge(GetWindowRect(), pt)) return MA_ACTIVATE;
    // Only a click into a drawing window that is not yet active is eaten: it
    // activates the window and is not taken as input.
    HWND frame = GetParent(m_hWnd);
    HWND client = frame ? GetParent(frame) : nullptr;
    HWND activeChild = client ? reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    return activeChild == frame ? MA_ACTIVATE : MA_ACTIVATEANDEAT;
}

LRESULT CCadwinView::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // The held bit is always set, but a press is recorded only while the lock is open for this
    // view; the command event is raised on button-up.
    g_viewMouse.held |= HELD_LEFT;
    if (IsLockOpenFor(m_hWnd)) {
        g_viewMouse.leftState = LEFT_PRESSED;
        g_viewMouse.leftPress = MousePointFromLParam(lParam);
    }
    CloseRightPopup();
    return 0;
}

LRESULT CCadwinView::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&) {
    // A finished gesture runs its command, from table 2 with Ctrl down and table 1 otherwise, and
    // ends the left press without a click.
    if (g_gestureDir != kGestureNone) {
        const int table = (GetAsyncKeyState(VK_CONTROL) & 0x8000) ? 2 : 1;
        RunGestureCommand(g_gestureDir, m_hWnd, table);
        g_gestureDir = kGestureNone;
        g_viewMouse.leftState = LEFT_GESTURE;
        g_viewMouse.held &= ~HELD_LEFT;
        return 0;
    }
    // Only a press recorded by OnLButtonDown counts, so a release after a gesture, or after a
    // press the lock refused, does nothing.
    if (g_viewMouse.leftState != LEFT_PRESSED) return 0;
    g_viewMouse.leftState = LEFT_NONE;
    g_viewMouse.held &= ~HELD_LEFT;
    RECT mainRect;
    const POINT screen = ScreenCursor();
    if (HWND main = GetMainWnd(); main && ::GetWindowRect(main, &mainRect)) {
        // A release outside the main window's rectangle is dropped after the press state has
        // already been cleared.
        if (screen.x < mainRect.left || screen.x > mainRect.right || screen.y < mainRect.top ||
            screen.y > mainRect.bottom)
            return 0;
    }
    StampViewInputTime();
    // Several clicks are consumed without an event, checked in this order: a click that closes the
    // right popup, one on an inactive view, one on a link element while no command runs, and one
    // into a view with a nonzero openMode that the running command does not allow (or, with no
    // command running, made while no interrupt is active).
    if (CloseRightPopup()) return 0;
    if (!IsActiveView()) return 0;
    m_cursor.Update(0);
    double x = 0.0, y = 0.0;
    GetCursorDrawPoint(&x, &y);
    g_cursorDrawPt = {x, y, 0.0};
    if (!IsCmdActive() && HitTestLinkElement(m_hWnd, x, y, 0.0, 1)) return 0;
    PDBINFO* r = GetViewInfo(m_hWnd);
    if (r && r->openMode != 0) {
        const int running = GetCadSystem().m_nRunningCmdId;
        const bool allowed = running ? IsCmdAllowed(running) != 0 : g_interruptActive != 0;
        if (!allowed) return 0;
    }
    if (!IsLockOpenFor(m_hWnd)) return 0;
    // The event carries the press point, not the release point; while the key cursor is active, no
    // event is raised.
    g_lastMousePt = g_viewMouse.leftPress;
    if (!IsKeyCursorActive()) g_cmdEvent.event = PEV_LDOWN;
    return 0;
}

LRESULT CCadwinView::OnRButtonDown(UINT, WPARAM, LPARAM, BOOL& handled) {
    handled = FALSE;
    g_viewMouse.held |= HELD_RIGHT;
    StampViewInputTime();
    // A right press that closes the popup does not start a press of its own.
    if (!CloseRightPopup()) {
        g_viewInput.rightPressView = m_hWnd;
        g_viewInput.rightDrag = 0;
        g_rightPressPt = ScreenCursor();
    }
    return 0;
}

LRESULT CCadwinView::OnRButtonUp(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    handled = FALSE;
    g_viewMouse.held &= ~HELD_RIGHT;
    if (g_viewInput.rightDrag) {
        g_viewInput.rightDrag = 0;
        g_viewInput.rightPressView = nullptr;
        return 0;
    }
    if (g_viewInput.rightPressView != m_hWnd) return 0;
    // A waiting command that accepts right clicks gets the event instead of the popup, but only
    // from the active view and with the lock open. Otherwise the popup opens at the release point.
    if (IsCmdActive() && WaitMaskHas(PEV_RDOWN)) {
        if (!IsActiveView()) return 0;
        g_viewInput.rightPressView = nullptr;
        if (!IsLockOpenFor(m_hWnd)) return 0;
        g_lastMousePt = MousePointFromLParam(lParam);
        g_cmdEvent.event = PEV_RDOWN;
        return 0;
    }
    ShowRightPopup(m_hWnd, lParam, 0);
    g_viewInput.rightPressView = nullptr;
    return 0;
}

LRESULT CCadwinView::OnNcMouseMove(UINT, WPARAM, LPARAM, BOOL&) {
    CloseRightPopup();
    return 0;
}

// Non-client clicks close the right popup and reach the default processing only while the lock is
// open for this view; otherwise they are swallowed.
LRESULT CCadwinView::OnNcLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&) {
    StampViewInputTime();
    CloseRightPopup();
    if (!IsLockOpenFor(m_hWnd)) return 0;
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT CCadwinView::OnNcRButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&) {
    CloseRightPopup();
    if (!IsLockOpenFor(m_hWnd)) return 0;
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT CCadwinView::OnSetFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
    // While g_pboxEditActive is set and its window exists, focus goes straight back to
    // g_pboxEditWnd.
    if (g_pboxEditActive && g_pboxEditWnd && ::IsWindow(g_pboxEditWnd)) {
        SetFocus(g_pboxEditWnd);
        return 0;
    }
    handled = FALSE;
    return 0;
}

LRESULT CCadwinView::OnMouseHover(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    handled = FALSE;
    const MousePoint pt = MousePointFromLParam(lParam);
    bool bandChanged = false;
    // In scroll bar mode 1, the client rectangle inset by kEdgeBandWidth decides the band. The
    // right side is checked first, then left, top and bottom, so a corner counts as right or left.
    if (m_viewKind == 1) {
        RECT rc = GetClientRect();
        InflateRect(&rc, -kEdgeBandWidth, -kEdgeBandWidth);
        int band = EDGE_NONE;
        if (pt.x > rc.right) band = EDGE_RIGHT;
        else if (pt.x < rc.left) band = EDGE_LEFT;
        else if (pt.y < rc.top) band = EDGE_TOP;
        else if (pt.y > rc.bottom) band = EDGE_BOTTOM;
        // A band change is sent to the frame and skips the hover snap for this hover.
        if (band != m_edgeBand) {
            ::SendMessageA(GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(kCmdShowEdgeButtons, band), 0);
            m_edgeBand = band;
            bandChanged = true;
        }
    }
    // The hover snap runs only with show mode 2, no pending event, and the grid off or
    // iGridNoDetFlg 1. Within that branch the point is stored on every hover.
    if (!bandChanged && g_sysParam.iSnapShowMode == 2 && g_cmdEvent.event == 0 &&
        (!g_gridOn || g_sysParam.iGridNoDetFlg == 1)) {
        if (pt.x != g_hoverPickPt.x && pt.y != g_hoverPickPt.y) SnapAtCursor(nullptr, nullptr, 0);
        g_hoverPickPt = {pt.x, pt.y};
    }
    // A hover notification fires once, so disarming lets the next move request a new one.
    m_hoverArmed = 0;
    return 0;
}

LRESULT CCadwinView::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& handled) {
    handled = FALSE;
    m_hoverArmed = 0;
    return 0;
}

LRESULT CCadwinView::OnMDIActivate(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // Nothing runs while g_pboxEditActive is set or while the application is closing.
    if (g_pboxEditActive || g_appClosing) return 0;
    StampViewInputTime();
    HWND frame = GetParent(m_hWnd);
    // lParam names the child being activated: this view's frame means activation, and anything
    // else means deactivation.
    if (reinterpret_cast<HWND>(lParam) == frame) {
        // While the view lock is held by another window, activation returns -1 without its steps
        // if this view has another database or another current slot. Otherwise the lock moves to
        // this view.
        if (g_viewInput.viewLocked && g_viewInput.lockedView && g_viewInput.lockedView != m_hWnd) {
            PDBINFO* mine = GetViewInfo(m_hWnd);
            PDBINFO* locked = GetViewInfo(g_viewInput.lockedView);
            const bool otherDb = GetViewDb(m_hWnd) != GetViewDb(g_viewInput.lockedView);
            if (otherDb || (mine && locked && mine->curSlot != locked->curSlot)) return -1;
            g_viewInput.lockedView = m_hWnd;
        }
        RestoreInputFocus();
        if (HWND status = GetStatusBarWnd())
            ::SendMessageA(status, WM_USER, 5, GetViewElementCount(m_hWnd));
        SetLoupeWindow(0);
        NotifyAttrChanged();
        SetPaperScaleDisp(m_hWnd);
        StubReturnOne();
        RefreshToolPanelLayers();
        // PEV_TRACK is raised only when no event is pending.
        if (g_cmdEvent.event == 0) g_cmdEvent.event = PEV_TRACK;
        g_viewsDirty = 1;
        if (PDBINFO* r = GetViewInfo(m_hWnd))
            if (HWND tool = GetToolPanelWnd())
                ::SendMessageA(tool, WM_COMMAND, MAKEWPARAM(100, 100), reinterpret_cast<LPARAM>(r));
        SyncInputScaleWindow(m_hWnd);
        SyncViewTransformFlag(m_hWnd);
    } else if (GetCapture() == m_hWnd) {
        ReleaseCapture();
    }
    // Both activation and deactivation clear the rubber band and mark the active view as changed.
    DrawRubberBand(0, 0, 0);
    g_rubberActive = 0;
    g_activeViewChanged = 1;
    return 0;
}
