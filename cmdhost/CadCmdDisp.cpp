#include "cmdhost/CadCmdDisp.h"

#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "core/CadSystem.h"
#include "engine/EngineDb.h"
#include "view/KeyCursor.h"
#include "view/LayerTiles.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

#include <memory>

namespace {

// The window a zoom or pan works on: the first layer tile when the view shows
// tiles, else the view.
HWND TargetWindow(HWND view, bool* isTile) {
    HWND first = GetFirstPaneWindow(view);
    char cls[16] = {};
    *isTile = first && GetClassNameA(first, cls, sizeof cls) && lstrcmpiA(cls, kTileClassName) == 0;
    return *isTile ? first : view;
}

// New origin of a slot: the keyboard cursor, or the drawing point under the
// mouse at m, goes to the client centre (cx, cy).
void CentreSlotOn(ViewSlot& s, MousePoint m, int cx, int cy) {
    if (IsKeyCursorMode()) {
        s.ox = -g_keyCursor.x;
        s.oy = -g_keyCursor.y;
    } else if (s.scale != 0.0) {
        s.ox -= (m.x - cx) / s.scale;
        s.oy += (m.y - cy) / s.scale;
    }
}

// Repaints the view or every tile from the first on (renumbering them), centres
// the scroll bars and tells the waiting command about the redraw.
void RepaintAfterChange(HWND view, HWND target, bool isTile) {
    if (isTile) {
        LONG_PTR index = 0;
        for (HWND t = target; t; t = GetNextPaneWindow(t)) {
            InvalidateRect(t, nullptr, TRUE);
            UpdateWindow(t);
            SetWindowLongPtrA(t, kTileIndexOffset, index++);
        }
    } else {
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
    }
    CenterViewScrollBars(view);
    g_cmdEvent.event = PEV_REDRAW;
    g_viewsDirty = 1;
}

PDBINFO* TargetRecord(HWND target) {
    return reinterpret_cast<PDBINFO*>(GetWindowLongPtrA(target, 0));
}

// What a zoom or pan works on: the active view (its preview erased), the target
// window with its record, and whether the target is a layer tile. The record, or
// 0 without a view or record.
struct DisplayTarget {
    HWND view = nullptr;
    HWND window = nullptr;
    bool isTile = false;
};

PDBINFO* FindDisplayTarget(DisplayTarget& t) {
    t.view = GetActiveView();
    if (!t.view) return nullptr;
    UpdateDragPreview(t.view, 0, 0, PREVIEW_ERASE);
    t.window = TargetWindow(t.view, &t.isTile);
    return TargetRecord(t.window);
}

}  // namespace

CCadCmdDisp::CCadCmdDisp() : m_zoomFactor(2.0) {}

CCadCmdDisp::~CCadCmdDisp() = default;

int CCadCmdDisp::ZoomIn(int moveCursor, double factor) { return Zoom(moveCursor, factor, true); }

int CCadCmdDisp::ZoomOut(int moveCursor, double factor) { return Zoom(moveCursor, factor, false); }

int CCadCmdDisp::Zoom(int moveCursor, double factor, bool in) {
    double f = factor > 0.0 && factor <= 9.0 ? factor * m_zoomFactor : m_zoomFactor;
    if (f == 0.0) f = 1.0;
    DisplayTarget t;
    PDBINFO* r = FindDisplayTarget(t);
    if (!r) return 0;

    RECT rc = {};
    GetClientRect(t.window, &rc);
    const int cx = rc.right / 2, cy = rc.bottom / 2;
    const MousePoint m = g_lastMousePt;
    if (moveCursor && !t.isTile) {
        g_lastMousePt.x = static_cast<short>(cx);
        g_lastMousePt.y = static_cast<short>(cy);
        POINT pt = {cx, cy};
        ClientToScreen(t.window, &pt);
        SetCursorPos(pt.x, pt.y);
    }
    const bool frameView = r->pDb && r->pDb->page0.on;
    if (!frameView) {
        SaveCurrentViewSlot(r);
        ViewSlot& s = CurrentViewSlot(r);
        CentreSlotOn(s, m, cx, cy);
        s.scale = in ? s.scale * f : s.scale / f;
        const double lo = GetDbUnitFactor(r, 0) * 0.00001;
        const double hi = GetDbUnitFactor(r, 1) * 1000;
        if (s.scale < lo) s.scale = lo;
        if (s.scale > hi) s.scale = hi;
    }
    RepaintAfterChange(t.view, t.window, t.isTile);
    return 1;
}

int CCadCmdDisp::Pan() {
    DisplayTarget t;
    PDBINFO* r = FindDisplayTarget(t);
    if (!r) return 0;
    RECT rc = {};
    GetClientRect(t.window, &rc);
    SaveCurrentViewSlot(r);
    CentreSlotOn(CurrentViewSlot(r), g_lastMousePt, rc.right / 2, rc.bottom / 2);
    RepaintAfterChange(t.view, t.window, t.isTile);
    return 1;
}

int ZoomInView(int moveCursor, double factor) { return GetCadSystem().m_cmdDisp.ZoomIn(moveCursor, factor); }

int ZoomOutView(int moveCursor, double factor) { return GetCadSystem().m_cmdDisp.ZoomOut(moveCursor, factor); }

int PanView(int) { return GetCadSystem().m_cmdDisp.Pan(); }

double GetDbUnitFactor(PDBINFO* record, int flag) {
    if (!record || !record->pDb) return 1.0;
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), record->pDb);
    // A drawing without a scale of its own is drawn at 1:1.
    const double scale = info->drawing.scale > 0.0 ? info->drawing.scale : 1.0;
    return scale * (flag ? 1000000.0 : 0.0001);
}
