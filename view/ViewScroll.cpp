/*
 * Moves and fits a drawing view by changing the origin (ox, oy) and scale of the view record's
 * current slot. Each mover looks up the view record, calls SaveCurrentViewSlot, then adjusts the
 * current slot by a share of the visible drawing extents or by a cursor distance. Repaint then
 * redraws the view at once and raises g_viewScrolled and g_viewsDirty. Fitting derives the scale
 * from the client size less the margin, clamps it, and resets the origin.
 */
#include "view/ViewScroll.h"

#include <cmath>
#include <memory>

#include "cmdhost/HostInterface.h"
#include "cmdhost/CadCmdDisp.h"
#include "core/FrameFlags.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/LayerTiles.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

int g_viewScrolled = 0;

namespace {

void ClientSize(HWND w, int* cx, int* cy) {
    RECT rc = {};
    GetClientRect(w, &rc);
    *cx = rc.right - rc.left;
    *cy = rc.bottom - rc.top;
}

// Paints synchronously, so the new origin shows before the flags are raised.
void Repaint(HWND view) {
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    g_viewScrolled = 1;
    g_viewsDirty = 1;
}

// The visible extents of a view in drawing units.
void VisibleExtents(HWND view, double* ex, double* ey) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetViewDrawingRect(view, &x0, &y0, &x1, &y1);
    *ex = std::fabs(x1 - x0);
    *ey = std::fabs(y1 - y0);
}

}  // namespace

int PaperFitMargin() { return g_sysParam.bScTestBtn ? 60 : 20; }

int UsableExtent(int side) {
    const int usable = side - PaperFitMargin();
    return usable > 1 ? usable : 1;
}

// Taking the smaller ratio keeps both sides inside, e.g. 600 by 400 pixels for 300 by 100 units
// gives 2 and 4, so 2.
double FitScale(int aw, int ah, double w, double h) {
    const double sx = aw / w;
    const double sy = ah / h;
    return sx < sy ? sx : sy;
}

int ScrollViewBySteps(HWND view, int dx, int dy) {
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    // Tile panes are only repainted here; no slot is saved or moved.
    if (r->tilesMode) {
        for (HWND t = GetFirstPaneWindow(view); t; t = GetNextPaneWindow(t)) {
            InvalidateRect(t, nullptr, TRUE);
            UpdateWindow(t);
        }
        return 1;
    }
    SaveCurrentViewSlot(r);
    double ex, ey;
    VisibleExtents(view, &ex, &ey);
    ViewSlot& s = CurrentViewSlot(r);
    // dx and dy are hundredths of the visible extent, e.g. ex 200 and dx 5 move ox by 10 drawing
    // units.
    s.ox += ex / 100 * dx;
    s.oy += ey / 100 * dy;
    Repaint(view);
    return 1;
}

int ScrollViewAtEdge(int direction, HWND view) {
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    SaveCurrentViewSlot(r);
    const double p = g_sysParam.bScTestBtn ? 15 : 5;
    double ex, ey;
    VisibleExtents(view, &ex, &ey);
    ViewSlot& s = CurrentViewSlot(r);
    // Directions 1 to 4 move along y and x; any other value still saves the slot and repaints
    // without moving.
    switch (direction) {
    case 1: s.oy += ey / 100 * p; break;
    case 2: s.oy -= ey / 100 * p; break;
    case 3: s.ox -= ex / 100 * p; break;
    case 4: s.ox += ex / 100 * p; break;
    default: break;
    }
    Repaint(view);
    return 1;
}

int PanViewByCursorFrom(HWND view, int lx, int ly, int x, int y) {
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    SaveCurrentViewSlot(r);
    double ex, ey;
    VisibleExtents(view, &ex, &ey);
    int w, h;
    ClientSize(view, &w, &h);
    ViewSlot& s = CurrentViewSlot(r);
    // Pixel moves become drawing units through extent per pixel, e.g. 500 units over 1000 pixels
    // and a 20 pixel move add 10; y is reversed against the screen. Zero-size clients skip the
    // move.
    if (x != lx && w != 0) s.ox += (x - lx) * ex / w;
    if (y != ly && h != 0) s.oy += (ly - y) * ey / h;
    Repaint(view);
    return 1;
}

int PanViewByCursor(HWND view, int x, int y) {
    return PanViewByCursorFrom(view, g_viewMouse.panLast.x, g_viewMouse.panLast.y, x, y);
}

int FitViewToPaperOf(HWND view) {
    if (!view) view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) return 0;
    int w, h;
    // With tiles the first pane is measured and tripled, not the view itself.
    HWND firstTile = r->tilesMode ? GetFirstPaneWindow(view) : nullptr;
    if (firstTile) {
        ClientSize(firstTile, &w, &h);
        w *= 3;
        h *= 3;
    } else {
        ClientSize(view, &w, &h);
    }
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), r->pDb);
    double W = info->drawing.extentX;
    double H = info->drawing.extentY;
    // A zero extent would make FitScale divide by zero, so both sides fall back to 1.
    if (W == 0.0 || H == 0.0) W = H = 1.0;
    r->clientWidth = w;
    r->clientHeight = h;

    SaveCurrentViewSlot(r);
    ViewSlot& s = CurrentViewSlot(r);
    double scale = FitScale(UsableExtent(w), UsableExtent(h), std::fabs(W), std::fabs(H));
    // The scale is clamped between bounds taken from the database unit factors.
    const double lo = GetDbUnitFactor(r, 0) * 1e-5;
    const double hi = GetDbUnitFactor(r, 1) * 1000;
    if (scale < lo) scale = lo;
    if (scale > hi) scale = hi;
    s.scale = scale;
    if (info->drawing.originMode) {
        s.ox = -W / 2;
        s.oy = -H / 2;
    } else {
        s.ox = 0.0;
        s.oy = 0.0;
    }

    if (firstTile) {
        int index = 0;
        for (HWND t = firstTile; t; t = GetNextPaneWindow(t)) {
            InvalidateRect(t, nullptr, TRUE);
            // Tiles are renumbered from 0 in pane order.
            SetWindowLongPtrA(t, kTileIndexOffset, index++);
        }
    } else {
        InvalidateRect(view, nullptr, TRUE);
        CenterViewScrollBars(view);
    }
    g_cmdEvent.event = PEV_REDRAW;
    return 1;
}

int FitViewToPaper() { return FitViewToPaperOf(GetActiveView()); }
