/*
 * Runs the layout view window: it paints the paper through a cached picture, draws a red frame
 * over the area the active view shows, and turns a box dragged in it into a zoom of the active
 * view. The drag state, the frame corners and the remembered box all live in g_layoutView, which
 * the button-down, mouse-move and button-up handlers share. Client pixels and drawing units are
 * converted with ClientFitScale, measured from the client centre with y pointing up.
 * AuxWindowCommon gets each message first.
 */
#include "view/LayoutView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cmdhost/BasicOperation.h"
#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "engine/EngineDb.h"
#include "view/DeviceContextDraw.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

HWND g_layoutViewWnd = nullptr;
HWND g_loupeWnd = nullptr;
LayoutViewState g_layoutView;

namespace {

constexpr COLORREF kFrameRed = RGB(255, 0, 0);

// Page 0's drawing info of the active view; null when the record, the database or the page info is
// missing.
const DrawingInfo* ActiveDrawingInfo() {
    PDBINFO* r = GetViewInfo(GetActiveView());
    PageInfo* info = r && r->pDb ? MZioGetDbInfoPtr(0, r->pDb) : nullptr;
    return info ? &info->drawing : nullptr;
}

// Yields 0 without drawing info; callers treat a non-positive scale as nothing to draw or zoom.
double ClientFitScale(HWND h) {
    const DrawingInfo* info = ActiveDrawingInfo();
    RECT rc = {};
    GetClientRect(h, &rc);
    return info ? LayoutFitScale(*info, rc.right, rc.bottom) : 0.0;
}

void DrawBox(HDC dc, int x0, int y0, int x1, int y1) {
    // Five points: the last closes the rectangle back at its start.
    const POINT pts[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    Polyline(dc, pts, 5);
}

// The red frame of what the active view shows.
void DrawViewFrame(HWND h) {
    HWND view = GetActiveView();
    // A drawing point maps to x = cx + u * x and y = cy - u * y. With u = 2, cx = 200 and vis[0] =
    // -50, x1 becomes 100. Clamping to ±1e9 before truncation keeps the int conversion in range.
    const double u = ClientFitScale(h);
    double vis[4];
    if (!view || u <= 0.0 || !GetViewVisibleRect(view, vis)) return;
    RECT rc = {};
    GetClientRect(h, &rc);
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    auto px = [&](double v) { return static_cast<int>(std::trunc(std::clamp(u * v, -1e9, 1e9))); };
    LayoutViewState& s = g_layoutView;
    // The frame corners go into the same fields the drag uses.
    s.x1 = cx + px(vis[0]);
    s.y1 = cy - px(vis[1]);
    s.x2 = cx + px(vis[2]);
    s.y2 = cy - px(vis[3]);
    int lines[4][4];
    const int n = ClipLayoutFrame(s.x1, s.y1, s.x2, s.y2, rc.right, rc.bottom, lines);
    // Nothing is drawn when the frame lies wholly outside the client.
    if (n == 0) return;
    HDC dc = GetDC(h);
    HPEN pen = CreatePen(PS_SOLID, 2, kFrameRed);
    HGDIOBJ old = SelectObject(dc, pen);
    for (int i = 0; i < n; ++i) {
        MoveToEx(dc, lines[i][0], lines[i][1], nullptr);
        LineTo(dc, lines[i][2], lines[i][3]);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(h, dc);
}

LRESULT OnPaint(HWND h) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint validate the window first. The picture then paints with its own
    // device context, and the frame goes on top only when Paint reports it was shown.
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    const bool shown = g_layoutView.picture.Paint(h, [](HDC dc, int w, int hh) { DrawLayoutViewToDC(dc, 0, 0, w, hh); });
    if (shown) DrawViewFrame(h);
    return 0;
}

LRESULT OnLButtonDown(HWND h, LPARAM l) {
    // Ignored while the calculator is active. Otherwise the active view's drag preview is erased,
    // and capture keeps the button-up coming here even outside the client.
    if (IsDentakuActive()) return 0;
    if (g_cmdEvent.mask & PEV_TRACK) UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_ERASE);
    SetCapture(h);
    LayoutViewState& s = g_layoutView;
    s.x1 = s.x2 = static_cast<short>(LOWORD(l));
    s.y1 = s.y2 = static_cast<short>(HIWORD(l));
    s.dragging = 1;
    s.rubberDrawn = 0;
    return 0;
}

LRESULT OnMouseMove(HWND h, LPARAM l) {
    LayoutViewState& s = g_layoutView;
    // The position is recorded on every move, but the rubber box is drawn only during a drag.
    s.mouse = {static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
    if (!s.dragging) return 0;
    HDC dc = GetDC(h);
    HPEN pen = CreatePen(PS_SOLID, 2, kFrameRed);
    HGDIOBJ old = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // With XOR, drawing the same box twice erases it, so the previous box is drawn again to remove
    // it before the new one is drawn.
    const int oldRop = SetROP2(dc, R2_XORPEN);
    if (s.rubberDrawn) DrawBox(dc, s.x1, s.y1, s.x2, s.y2);
    DrawBox(dc, s.x1, s.y1, s.mouse.x, s.mouse.y);
    s.x2 = s.mouse.x;
    s.y2 = s.mouse.y;
    s.rubberDrawn = 1;
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(h, dc);
    return 0;
}

LRESULT OnLButtonUp(HWND h, LPARAM l) {
    if (IsDentakuActive()) return 0;
    LayoutViewState& s = g_layoutView;
    const int ex = static_cast<short>(LOWORD(l)), ey = static_cast<short>(HIWORD(l));
    ReleaseCapture();
    // Activation goes back to the main window after every release.
    SetActiveWindow(GetMainWnd());
    s.dragging = 0;
    double u = ClientFitScale(h);
    if (GetActiveView() && u > 0.0) {
        int box[4] = {s.x1, s.y1, ex, ey};
        // A release within 1 pixel of the press on both axes counts as a click. With a remembered
        // box (10,10)-(70,50), hw = 30 and hh = 20, so a click at (100,100) gives
        // (70,80)-(130,120), converted at the remembered factor.
        if (s.boxRemembered && std::abs(s.x1 - ex) < 2 && std::abs(s.y1 - ey) < 2) {
            // A click: the last box, same size and factor, centred on the click.
            const int hw = std::abs(s.box[2] - s.box[0]) / 2, hh = std::abs(s.box[3] - s.box[1]) / 2;
            const int mx = (s.x1 + ex) / 2, my = (s.y1 + ey) / 2;
            box[0] = mx - hw;
            box[1] = my - hh;
            box[2] = mx + hw;
            box[3] = my + hh;
            u = s.boxFactor;
        } else {
            // A real drag becomes the remembered box, together with the scale it was drawn at.
            std::copy(box, box + 4, s.box);
            s.boxFactor = u;
            s.boxRemembered = 1;
        }
        RECT rc = {};
        GetClientRect(h, &rc);
        double first[2], second[2];
        LayoutBoxToDrawing(box, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, u, ActiveDrawingInfo(), first,
                           second);
        ZoomViewToBox(CmdPoint3{first[0], first[1], 0.0}, CmdPoint3{second[0], second[1], 0.0});
    }
    // Repaints so the frame follows the new zoom.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    return 0;
}

}  // namespace

int ClipLayoutFrame(int x1, int y1, int x2, int y2, int right, int bottom, int lines[4][4]) {
    // Returns 0 for a frame wholly outside the client. For a 200 x 100 client and the frame
    // (-20,10)-(150,120), only the top line (0,10)-(150,10) and the right line (150,10)-(150,100)
    // remain, so n is 2.
    if (x2 < 0 || x1 > right || y1 > bottom || y2 < 0) return 0;
    const int l = std::clamp(x1, 0, right), r = std::clamp(x2, 0, right);
    const int t = std::clamp(y1, 0, bottom), b = std::clamp(y2, 0, bottom);
    int n = 0;
    auto put = [&](int a, int b0, int c, int d) {
        lines[n][0] = a;
        lines[n][1] = b0;
        lines[n][2] = c;
        lines[n][3] = d;
        ++n;
    };
    if (0 <= y1) put(l, y1, r, y1);
    if (0 <= y2 && y2 <= bottom) put(l, y2, r, y2);
    if (0 <= x1 && x1 <= right) put(x1, t, x1, b);
    if (0 <= x2 && x2 <= right) put(x2, t, x2, b);
    return n;
}

void LayoutBoxToDrawing(const int box[4], int cx, int cy, double u, const DrawingInfo* info, double first[2],
                        double second[2]) {
    // Example: cx = 200, cy = 150, u = 2 and box (100,50)-(300,250) give first = (-50, 50) and
    // second = (50, -50).
    const int minX = std::min(box[0], box[2]), maxX = std::max(box[0], box[2]);
    const int minY = std::min(box[1], box[3]), maxY = std::max(box[1], box[3]);
    first[0] = (minX - cx) / u;
    first[1] = (cy - minY) / u;
    second[0] = (maxX - cx) / u;
    second[1] = (cy - maxY) / u;
    if (info && info->originMode) {
        first[0] += info->extentX / 2;
        second[0] += info->extentX / 2;
        first[1] += info->extentY / 2;
        second[1] += info->extentY / 2;
    }
}

LRESULT CALLBACK LayoutViewWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    bool handled = false;
    const LRESULT common = AuxWindowCommon(h, m, w, l, &handled);
    if (handled) return common;
    switch (m) {
    case WM_DESTROY:
        g_layoutView.picture.Free();
        break;
    case WM_SIZE:
        // After a resize, the views are marked dirty and the picture stale, so the next paint
        // renders at the new size.
        g_viewsDirty = 1;
        g_layoutView.picture.MarkStale();
        break;
    case WM_PAINT:
        return OnPaint(h);
    case WM_NCMOUSEMOVE:
        if (g_cmdEvent.mask & PEV_TRACK) UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_ERASE);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(h, l);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(h, l);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(h, l);
        break;
    default:
        break;
    }
    return DefWindowProcA(h, m, w, l);
}

LRESULT AuxWindowCommon(HWND h, UINT m, WPARAM w, LPARAM l, bool* handled) {
    *handled = true;
    switch (m) {
    case WM_CREATE:
        // Places the window at (80, 40) with the size from the system parameters.
        SetWindowPos(h, nullptr, 80, 40, g_sysParam.WINDOW_LAYOUTVIEW_WIDTH, g_sysParam.WINDOW_LAYOUTVIEW_HEIGHT,
                     SWP_NOZORDER | SWP_NOCOPYBITS | SWP_FRAMECHANGED);
        return 0;
    case WM_ACTIVATE:
        return 0;
    case WM_CLOSE:
        ShowWindow(h, SW_HIDE);
        return 0;
    case WM_MOUSEACTIVATE:
        // While the calculator is active, clicks neither activate the window nor reach it;
        // otherwise activation is left to the caller's default handling.
        if (IsDentakuActive()) return MA_NOACTIVATEANDEAT;
        break;
    case WM_KEYDOWN:
        return HandleAssignedKeyDown(h, w, l);
    case WM_CHAR:
        // A character the assigned keys do not take is left to the caller's default handling.
        if (HandleAssignedKeyChar(h, w, l)) return 0;
        break;
    default:
        break;
    }
    *handled = false;
    return 0;
}
