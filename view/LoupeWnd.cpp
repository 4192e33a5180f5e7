/*
 * Runs the loupe window: it keeps a drawing rectangle around the cursor, paints it through a
 * cached picture, and converts pointer positions in its client into drawing coordinates for the
 * command loop. The rectangle is recomputed on resize and on command 2222, and the picture is
 * marked stale alongside, so the next paint redraws it.
 */
#include "view/LoupeWnd.h"

#include <cmath>

#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "dialogs/Dentaku.h"
#include "view/AuxPicture.h"
#include "view/DeviceContextDraw.h"
#include "view/LayoutView.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

LoupeState g_loupeState = {0, 0, 0, 0, 0, 0, 0, 0.05};
int g_keyClick = 0;

namespace {

constexpr int kLoupeCommandRefresh = 2222;
constexpr int kLoupeButtonEaten = 4;
constexpr double kPickPixels = 8.0;

CAuxPicture& Picture() {
    // One picture for the whole process, created on first use.
    static CAuxPicture picture;
    return picture;
}

LRESULT OnPaint(HWND h) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    // The state is copied so the drawing callback sees a single consistent rectangle.
    const LoupeState s = g_loupeState;
    Picture().Paint(h, [h, &s](HDC dc, int, int) { DrawLoupeToDC(h, 0, 0, dc, s.left, s.top, s.right, s.bottom); });
    return 0;
}

void OnPointer(HWND h, LPARAM l, int event) {
    // The flag and event are set even when the client is empty and no point can be computed.
    g_keyClick = 1;
    g_cmdEvent.event = event;
    RECT rc = {};
    GetClientRect(h, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    LoupeState& s = g_loupeState;
    const int px = static_cast<short>(LOWORD(l)), py = static_cast<short>(HIWORD(l));
    // Pixel to drawing: with left 10, right 30 and a 200-pixel client, x = 50 maps to 10 + 20 /
    // 200 * 50 = 15. Y counts down from top.
    s.pointerX = s.left + std::fabs(s.right - s.left) / rc.right * px;
    s.pointerY = s.top - std::fabs(s.top - s.bottom) / rc.bottom * py;
    s.pickDist = std::fabs(s.top - s.bottom) / rc.bottom * kPickPixels;
}

}  // namespace

HWND GetLoupeWnd() { return g_loupeWnd; }

int SetLoupeWindow(int mode) {
    ShowLoupeWindow(mode);
    if (g_loupeWnd) InvalidateRect(g_loupeWnd, nullptr, FALSE);
    return 1;
}

void RecomputeLoupeRect(HWND loupe) {
    HWND view = GetActiveView();
    RECT rc = {};
    if (!view || !GetClientRect(loupe, &rc) || rc.right <= 0 || rc.bottom <= 0) return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, cx = 0, cy = 0;
    if (!GetViewDrawingRect(view, &x0, &y0, &x1, &y1) || !GetCursorDrawPoint(&cx, &cy)) return;
    LoupeState& s = g_loupeState;
    // Half width is half the view's width times the magnification: a 400-unit-wide view at 0.05
    // gives 10, and a 200 x 100 client then gives a half height of 5.
    const double e = std::fabs(x1 - x0) * 0.5 * s.magnification;
    const double ey = e * rc.bottom / rc.right;
    s.left = cx - e;
    s.right = cx + e;
    s.top = cy + ey;
    s.bottom = cy - ey;
}

LRESULT CALLBACK LoupeWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    bool handled = false;
    const LRESULT common = AuxWindowCommon(h, m, w, l, &handled);
    if (handled) return common;
    switch (m) {
    case WM_DESTROY:
        Picture().Free();
        break;
    case WM_SIZE:
        g_viewsDirty = 1;
        Picture().MarkStale();
        RecomputeLoupeRect(h);
        break;
    case WM_COMMAND:
        if (LOWORD(w) == kLoupeCommandRefresh && GetActiveView()) {
            RecomputeLoupeRect(h);
            Picture().MarkStale();
        }
        break;
    case WM_PAINT:
        return OnPaint(h);
    case WM_NCMOUSEMOVE:
        UpdateDragPreview(GetActiveView(), 0, 0, PREVIEW_ERASE);
        break;
    case WM_MOUSEMOVE:
        OnPointer(h, l, PEV_MOUSEMOVE);
        break;
    case WM_LBUTTONDOWN:
        // While the calculator is active, clicks return 4 without feeding the command loop.
        if (IsDentakuActive()) return kLoupeButtonEaten;
        OnPointer(h, l, PEV_LDOWN);
        return 0;
    case WM_LBUTTONUP:
        if (IsDentakuActive()) return kLoupeButtonEaten;
        SetActiveWindow(GetMainWnd());
        return 0;
    default:
        break;
    }
    return DefWindowProcA(h, m, w, l);
}
