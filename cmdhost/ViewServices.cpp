/*
 * Serves the view and window requests that command modules send to the main window. Each Serve
 * function takes the message's wParam and lParam, finds the active or requested drawing view, and
 * hands the work to the drawing, preview, status-bar, layout and loupe services; its return value
 * is the message result. Most requests carry a CmdRequest pointer in lParam. RequestView turns a
 * zero view handle into the active view and refuses handles that CheckedViewInfo does not accept.
 * The current-attribute services copy one fixed block of the active view's record in and out. The
 * drag preview runs inside a structured-exception guard, so a fault is logged and the host keeps
 * running.
 */
#include "cmdhost/ViewServices.h"

#include <wine/exception.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "cmdhost/UndoServices.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanel.h"
#include "pbox/PBoxEdit.h"
#include "view/CadStatusBar.h"
#include "view/LayoutView.h"
#include "view/Redraw.h"
#include "view/TransformPreview.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

int g_cmdOpenHidden = 0;

namespace {

// The current-attribute record: the view record from the pen colour to the end of the text
// defaults, read and written whole.
constexpr size_t kCurAttrOffset = offsetof(PDBINFO, defColor);
// The span runs from defColor to the end of the text member, so it takes in every field laid out
// between them, padding included; if the layout of PDBINFO moves that span away from its fixed
// size, the static_assert below stops the build.
constexpr size_t kCurAttrSize = offsetof(PDBINFO, text) + sizeof(TextDefaults) - kCurAttrOffset;
static_assert(kCurAttrSize == 339, "the current-attribute record is 339 bytes");

// Start of the current-attribute block inside a view record; r must not be null.
BYTE* CurAttr(PDBINFO* r)
{
    return reinterpret_cast<BYTE*>(r) + kCurAttrOffset;
}

// No check is made here; the host-message entry has already checked lParam.
CmdRequest* Request(LPARAM lParam)
{
    return reinterpret_cast<CmdRequest*>(lParam);
}

// The view of a request: a listed drawing view, or the active view for 0.
HWND RequestView(const CmdRequest* req)
{
    // A zero handle means the active view, which is itself null when no view is open.
    if (!req->hView)
        return GetActiveView();
    // A handle that the view list does not know gives null, so callers refuse the request.
    return CheckedViewInfo(req->hView) ? req->hView : nullptr;
}

// Invalidates the whole client area and paints it at once, without waiting for the next WM_PAINT.
void Repaint(HWND view, BOOL erase)
{
    InvalidateRect(view, nullptr, erase);
    UpdateWindow(view);
}

// Filter for the guard below: every exception is handled there, whatever its code.
LONG WINAPI AnyFault(EXCEPTION_POINTERS*)
{
    return EXCEPTION_EXECUTE_HANDLER;
}

int GuardedTransformPreview(const CmdRequest* req)
{
    // A missing or unreadable angle counts as 0 and a missing or unreadable scale as 1, so the
    // preview then shows only the move from base to target.
    const double angle = req->pdValue1 && IsReadableBlock(req->pdValue1, sizeof(double)) ? *req->pdValue1 : 0.0;
    const double scale = req->pdValue2 && IsReadableBlock(req->pdValue2, sizeof(double)) ? *req->pdValue2 : 1.0;
    const double base[3] = {req->pt1.x, req->pt1.y, req->pt1.z};
    const double target[3] = {req->pt2.x, req->pt2.y, req->pt2.z};
    int faulted = 0;
    DWORD code = 0;
    // A fault anywhere inside the preview drawing lands in the handler, which records the
    // exception code for the log line.
    __TRY
    {
        DrawTransformPreview(base, target, angle, scale, req->nMode, reinterpret_cast<ElementMark*>(req->pMark),
                             req->hView);
    }
    __EXCEPT(AnyFault)
    {
        faulted = 1;
        code = GetExceptionCode();
    }
    __ENDTRY
    if (faulted)
        WriteLog(0, "[VIEW service] : drag preview of a marked set faulted (%08lx)", static_cast<unsigned long>(code));
    // The answer is 1 whether or not the preview faulted, so the command carries on.
    return 1;
}

// False for a null or destroyed handle as well as for a hidden window.
bool IsVisible(HWND w)
{
    return w && IsWindow(w) && IsWindowVisible(w);
}

// Draws the request's element in the views of its view's drawing, in the request's mode when
// withMode is set, else in mode -2; 0 without a view or a live element.
LRESULT DrawRequestElement(LPARAM lParam, bool withMode)
{
    CmdRequest* req = Request(lParam);
    HWND view = RequestView(req);
    ElementRecord* element = reinterpret_cast<ElementRecord*>(req->pElement);
    // A request without a usable view or a live element draws nothing and answers 0.
    if (!view || !IsLiveElement(element))
        return 0;
    return DrawElementInViews(view, withMode ? req->nMode : -2, element);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Operations

int ZoomViewToBox(const CmdPoint3& p1, const CmdPoint3& p2)
{
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r)
        return 0;
    // The paper size of the drawing's page-info 0, or none when the drawing or that page info is
    // missing.
    const DrawingInfo* info = r->pDb && r->pDb->pageInfo0 ? &r->pDb->pageInfo0->drawing : nullptr;
    double w = std::fabs(p1.x - p2.x);
    double h = std::fabs(p1.y - p2.y);
    // A side of zero length takes the paper's: for example, two points on one vertical line give w
    // = 0 and so the paper width.
    if (w == 0.0)
        w = info ? info->paperWidth : 0.0;
    if (h == 0.0)
        h = info ? info->paperHeight : 0.0;
    RECT rc = {};
    GetClientRect(view, &rc);
    // A box without extent on a paper without extent, or a view without client area, has no
    // scale: the view stays as it is.
    if (!(w > 0.0) || !(h > 0.0) || rc.right <= 0 || rc.bottom <= 0) {
        Repaint(view, TRUE);
        return 1;
    }
    // The scale that fits both sides is the smaller of the two client-to-box ratios. For example,
    // an 800x600 client and a 400x100 box give 600/100 = 6 and 800/400 = 2, so the scale is 2.
    double scale = std::fabs(rc.bottom / h);
    const double sx = std::fabs(rc.right / w);
    if (sx < scale)
        scale = sx;
    // Only slots 0 to 2 are changed; any other slot keeps its origin and scale, but the view is
    // still repainted.
    if (r->curSlot >= 0 && r->curSlot <= 2) {
        SaveCurrentViewSlot(r);
        ViewSlot& s = CurrentViewSlot(r);
        s.ox = -(p1.x + p2.x) / 2.0;
        s.oy = -(p1.y + p2.y) / 2.0;
        // With bScTestBtn set, the fitted scale is multiplied by the view's fit ratio.
        s.scale = g_sysParam.bScTestBtn ? scale * GetViewFitRatio(view) : scale;
    }
    Repaint(view, TRUE);
    SendMessageA(GetStatusBarWnd(), WM_COMMAND, 100, 0);
    return 1;
}

int ShowLoupeWindow(int mode)
{
    HWND loupe = g_loupeWnd;
    HWND view = GetActiveView();
    if (!loupe || !IsWindow(loupe))
        return 0;
    // Both showing modes first erase the drag preview, send command 2222 to the loupe and mark the
    // views dirty. The centred form then moves the loupe's middle onto the cursor and keeps its
    // size.
    auto show = [&](bool centred) {
        UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
        SendMessageA(loupe, WM_COMMAND, 2222, 0);
        g_viewsDirty = 1;
        if (centred) {
            POINT pt = {};
            GetCursorPos(&pt);
            RECT rc = {};
            GetWindowRect(loupe, &rc);
            const int w = rc.right - rc.left, h = rc.bottom - rc.top;
            SetWindowPos(loupe, nullptr, pt.x - w / 2, pt.y - h / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        ShowWindow(loupe, SW_SHOW);
        // Activation goes back to the main window after the loupe is shown.
        SetActiveWindow(GetMainWnd());
    };
    if (mode == 0) {
        ShowWindow(loupe, SW_HIDE);
    } else if (mode == 2) {
        show(false);
    } else if (mode == 3) {
        show(true);
    } else if (IsVisible(loupe)) {
        UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
        ShowWindow(loupe, SW_HIDE);
    } else {
        show(true);
    }
    // Repainted without erasing in every mode, whether hidden or shown.
    InvalidateRect(loupe, nullptr, FALSE);
    return 1;
}

void RestoreInputFocus()
{
    // A parameter-box edit in progress keeps the focus. Otherwise the focus goes to the active
    // view, and nothing changes when there is no view.
    if (g_pboxEditActive && g_pboxEditWnd && IsWindow(g_pboxEditWnd)) {
        SetFocus(g_pboxEditWnd);
        return;
    }
    if (HWND view = GetActiveView())
        SetFocus(view);
}

COLORREF GetContrastColor(COLORREF colour, COLORREF background)
{
    // Only the RGB bits are compared and returned; the high byte of both colours is dropped.
    const COLORREF c = colour & 0xFFFFFF;
    if (c != (background & 0xFFFFFF))
        return c;
    const int mode = g_sysParam.bColorMode;
    // Mode 0 leaves a colour that equals the background as it is.
    if (mode == 0)
        return c;
    auto channel = [mode](int v) {
        if (mode == 2)
            return 255 - v;
        // Mode 2 inverts each channel. Any other non-zero mode moves it by 16, up when it is 230
        // or less and down above that, so it stays within 0..255: 240 becomes 224 and 10 becomes
        // 26.
        return v <= 230 ? v + 16 : v - 16;
    };
    return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

COLORREF GetVisibleColor(COLORREF colour)
{
    return GetContrastColor(colour, GetDrawBkColor());
}

// ---------------------------------------------------------------------------------------------
// Host-message services

LRESULT ServeGetCurAttr(HWND, WPARAM, LPARAM lParam)
{
    // Only the active view is read; without one, nothing is copied and 0 is returned.
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (!r)
        return 0;
    // lParam must point to at least kCurAttrSize bytes; the block is copied whole.
    std::memcpy(reinterpret_cast<void*>(lParam), CurAttr(r), kCurAttrSize);
    return 1;
}

LRESULT ServeSetCurAttr(HWND, WPARAM, LPARAM lParam)
{
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (!r)
        return 0;
    // The whole block is overwritten from lParam, which must hold kCurAttrSize bytes, before
    // NotifyAttrChanged runs.
    std::memcpy(CurAttr(r), reinterpret_cast<const void*>(lParam), kCurAttrSize);
    NotifyAttrChanged();
    return 1;
}

LRESULT ServeQueryCurAttr(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    // Gives the same answer as CWM_GET_CUR_ATTR.
    return ServeGetCurAttr(hWnd, wParam, lParam);
}

LRESULT ServeSetPrompt(HWND, WPARAM, LPARAM lParam)
{
    // lParam goes on to the status bar's prompt slot, and the status bar's reply becomes the
    // result.
    return SendMessageA(GetStatusBarWnd(), CWM_STATUS_TEXT, kStatusPrompt, lParam);
}

LRESULT ServeViewDrawElement(HWND, WPARAM, LPARAM lParam)
{
    // Draws in mode -2 rather than in the request's own mode.
    return DrawRequestElement(lParam, false);
}

LRESULT ServeViewDrawElementEx(HWND, WPARAM, LPARAM lParam)
{
    return DrawRequestElement(lParam, true);
}

LRESULT ServeViewRepaint(HWND, WPARAM, LPARAM)
{
    HWND view = GetActiveView();
    // The answer is 1 with or without an active view.
    if (view)
        Repaint(view, TRUE);
    return 1;
}

LRESULT ServeViewFitPaper(HWND, WPARAM, LPARAM)
{
    HWND view = GetActiveView();
    if (!view)
        return 1;
    FitViewToPaper();
    Repaint(view, TRUE);
    return 1;
}

LRESULT ServeViewDrawMarked(HWND, WPARAM, LPARAM lParam)
{
    // The views are marked dirty even when nothing is drawn.
    g_viewsDirty = 1;
    if (GetActiveView() && lParam)
        DrawMarkInViews(0, kOwnColors, reinterpret_cast<ElementMark*>(lParam));
    return 1;
}

LRESULT ServeViewDrawMarkedEx(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    // Here the mark list travels in the request's pElement field and is drawn in the request's
    // mode.
    if (req->pElement)
        DrawMarkInViews(0, req->nMode, reinterpret_cast<ElementMark*>(req->pElement));
    return 1;
}

LRESULT ServeShowElementCount(HWND, WPARAM, LPARAM)
{
    // The element count is sent to the status bar's count slot as lParam.
    SendMessageA(GetStatusBarWnd(), CWM_STATUS_TEXT, kStatusCount, GetViewElementCount(nullptr));
    return 1;
}

LRESULT ServeGetElementCount(HWND, WPARAM, LPARAM)
{
    // 0 without an active view; otherwise the count that GetViewElementCount gives for a null
    // argument.
    return GetActiveView() ? GetViewElementCount(nullptr) : 0;
}

LRESULT ServeViewZoomRect(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    return ZoomViewToBox(req->pt1, req->pt2);
}

LRESULT ServePreviewAdd(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    // A request without a view is answered as done but adds nothing.
    if (!req->hView)
        return 1;
    const ElementRecord* record = reinterpret_cast<const ElementRecord*>(req->pMember);
    // The member must be readable for a full element's data size; otherwise the answer is 0.
    if (!IsReadableBlock(record, kElementDataSize))
        return 0;
    AppendPreviewElement(0, req->nMode, record);
    return 1;
}

LRESULT ServePreviewDraw(HWND, WPARAM wParam, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    // wParam is passed through to UpdateDragPreview. An unknown view draws nothing but still
    // answers 1.
    if (req->hView && CheckedViewInfo(req->hView))
        UpdateDragPreview(req->hView, static_cast<int>(wParam), req->nMode, PREVIEW_SHOW_COLLECTED);
    return 1;
}

LRESULT ServePreviewDrag(HWND, WPARAM, LPARAM lParam)
{
    return GuardedTransformPreview(Request(lParam));
}

LRESULT ServeMaximizeView(HWND hWnd, WPARAM, LPARAM)
{
    HWND view = GetActiveView();
    if (view) {
        // The main window is restored before the view's parent frame is maximized.
        ShowWindow(hWnd, SW_RESTORE);
        ShowWindow(GetParent(view), SW_SHOWMAXIMIZED);
    }
    return 1;
}

LRESULT ServeMinimizeMain(HWND hWnd, WPARAM, LPARAM)
{
    ShowWindow(hWnd, SW_MINIMIZE);
    return 1;
}

LRESULT ServeMainToFront(HWND hWnd, WPARAM, LPARAM)
{
    SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    return 1;
}

LRESULT ServeGetActiveDb(HWND, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(GetActiveDb());
}

LRESULT ServeActivateView(HWND, WPARAM wParam, LPARAM)
{
    HWND view = reinterpret_cast<HWND>(wParam);
    // A null or unlisted handle leaves the activation unchanged and answers with the active view.
    if (!view || !CheckedViewInfo(view))
        return reinterpret_cast<LRESULT>(GetActiveView());
    // Otherwise the answer is whatever ActivateView returns for that view.
    return reinterpret_cast<LRESULT>(ActivateView(view));
}

LRESULT ServeFocusInput(HWND, WPARAM, LPARAM)
{
    RestoreInputFocus();
    return 1;
}

LRESULT ServeGetColor(HWND, WPARAM, LPARAM lParam)
{
    // lParam 0 asks for the drawing background colour.
    if (lParam == 0)
        return GetDrawBkColor();
    // Only colour numbers of the table; anything else has no colour.
    if (lParam < 1 || lParam >= kColorTableSize)
        return 0;
    return g_colorTable[lParam];
}

LRESULT ServeGetMessageText(HWND, WPARAM, LPARAM lParam)
{
    // The answer is the text pointer for the message number in lParam.
    return reinterpret_cast<LRESULT>(GetMsgText(static_cast<int>(lParam)));
}

LRESULT ServeGetUiLanguage(HWND, WPARAM, LPARAM)
{
    return g_sysParam.LANGUAGE;
}

LRESULT ServeLayoutToggle(HWND hWnd, WPARAM, LPARAM)
{
    // The views are marked dirty before the layout window is looked up, so they stay marked even
    // when that window is missing.
    g_viewsDirty = 1;
    HWND layout = g_layoutViewWnd;
    if (!layout || !IsWindow(layout))
        return 1;
    // The drag preview is erased before the layout view is shown or hidden.
    UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_ERASE);
    if (IsWindowVisible(layout)) {
        ShowWindow(layout, SW_HIDE);
    } else {
        ShowWindow(layout, SW_SHOW);
        // Activation returns to the main window once the layout view is showing.
        SetActiveWindow(hWnd);
    }
    return 1;
}

LRESULT ServeLayoutShow(HWND hWnd, WPARAM, LPARAM)
{
    g_viewsDirty = 1;
    if (g_layoutViewWnd && IsWindow(g_layoutViewWnd)) {
        ShowWindow(g_layoutViewWnd, SW_SHOW);
        SetActiveWindow(hWnd);
    }
    return 1;
}

LRESULT ServeLayoutHide(HWND, WPARAM, LPARAM)
{
    g_viewsDirty = 1;
    if (g_layoutViewWnd && IsWindow(g_layoutViewWnd))
        ShowWindow(g_layoutViewWnd, SW_HIDE);
    return 1;
}

LRESULT ServeLoupeToggle(HWND, WPARAM, LPARAM)
{
    // Mode 1 falls into the toggling branch of ShowLoupeWindow.
    ShowLoupeWindow(1);
    return 1;
}

LRESULT ServeFastAccessOn(HWND, WPARAM, LPARAM)
{
    // Turning fast access on empties the undo buffer and sets the active drawing's undo count to
    // 0.
    MZioFastAccessOn();
    ClearUndoBuffer(nullptr);
    if (DrawingDb* db = GetActiveDb())
        MZioUndoFgSet(db, 0);
    return 1;
}

LRESULT ServeFastAccessOff(HWND, WPARAM, LPARAM)
{
    MZioFastAccessOff();
    // Turning it off sets the drawing's undo count back from iUndoCount; the undo content emptied
    // when fast access went on is not brought back.
    if (DrawingDb* db = GetActiveDb())
        MZioUndoFgSet(db, g_sysParam.iUndoCount);
    return 1;
}

LRESULT ServeSetLayoutMode(HWND hWnd, WPARAM, LPARAM lParam)
{
    CmdRequest* req = Request(lParam);
    PDBINFO* r = CheckedViewInfo(req->hView);
    if (!r)
        return 0;
    // Command 1230 is sent only when the view's tiles mode differs from the requested mode of 0 or
    // 1; any other requested mode sends nothing.
    if (r->tilesMode && req->nMode == 0)
        SendMessageA(hWnd, WM_COMMAND, 1230, 0);
    else if (!r->tilesMode && req->nMode == 1)
        SendMessageA(hWnd, WM_COMMAND, 1230, 0);
    return 1;
}

LRESULT ServeClearKeepCmd(HWND, WPARAM, LPARAM)
{
    g_cmdOpenHidden = 0;
    // Answers 0, unlike most services here.
    return 0;
}
