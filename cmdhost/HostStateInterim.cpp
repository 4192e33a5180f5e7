// Interim: the host-wide flags with their initial values; the unit value of a
// database is not built yet, and the zoom
// knows neither the keyboard cursor nor the layer tiles nor the frame-element view.
#include "cmdhost/HostState.h"

#include "cmdhost/HostInterface.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

int g_interruptActive = 0;
int g_cmdOpenHidden = 0;
int g_viewNotifyOn = 0;
int g_gridOn = 0;
GridOrigin g_gridOrigin = {0.0, 0.0};
int g_rubberActive = 0;
RubberBase g_rubberBase = {0.0, 0.0, 0.0};

double GetDbUnitFactor(PDBINFO*, int flag) { return flag ? 1e6 : 0.0001; }

namespace {

constexpr double kZoomStep = 2.0;

int Zoom(double factor, bool in) {
    double f = factor > 0.0 && factor <= 9.0 ? factor * kZoomStep : kZoomStep;
    if (f == 0.0) f = 1.0;
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    UpdateDragPreview(view, 0, 0, 1);
    RECT rc;
    GetClientRect(view, &rc);
    const int cx = rc.right / 2, cy = rc.bottom / 2;
    SaveCurrentViewSlot(r);
    ViewSlot& s = CurrentViewSlot(r);
    s.ox -= (g_lastMousePt.x - cx) / s.scale;
    s.oy += (g_lastMousePt.y - cy) / s.scale;
    s.scale = in ? s.scale * f : s.scale / f;
    if (s.scale < 1e-9) s.scale = 1e-9;
    if (s.scale > 1e9) s.scale = 1e9;
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    CenterViewScrollBars(view);
    g_cmdEvent.event = PEV_REDRAW;
    g_viewsDirty = 1;
    return 1;
}

}  // namespace

int ZoomInView(int, double factor) { return Zoom(factor, true); }

int ZoomOutView(int, double factor) { return Zoom(factor, false); }
