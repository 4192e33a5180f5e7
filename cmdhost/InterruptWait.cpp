#include "cmdhost/InterruptWait.h"

#include "cmdhost/CadInterruptCmd.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/PointSnaps.h"
#include "cmdhost/SnapChain.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "pbox/RightPopupServices.h"
#include "view/KeyCursor.h"
#include "view/LayerTiles.h"
#include "view/LoupeWnd.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

CmdPoint3 g_midPoint = {0.0, 0.0, 0.0};
int g_interruptFreePoint = 0;

namespace {

// The request of the running interrupt wait, and the screen position of the last
// cursor move it reported.
CmdWaitRequest* g_interruptRequest = nullptr;
POINT g_lastMoveScreen = {-1, -1};
int g_quitCode = 0;

bool MaskHas(INT32 bit) { return (static_cast<UINT32>(g_cmdEvent.mask) & static_cast<UINT32>(bit)) != 0; }

void ErasePreviewIfTracking() {
    HWND view = GetActiveView();
    if (view && MaskHas(PEV_TRACK)) UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
}

void PlainCursorPoint(CmdPoint3& pt) {
    double x = 0.0, y = 0.0;
    GetCursorDrawPoint(&x, &y);
    pt = CmdPoint3{x, y, 0.0};
}

// The wait's cursor point (loupe pointer, grid point or plain cursor point), read
// afresh: the origin without a view, z 0 where the source has none.
void CursorPoint(CmdPoint3& pt) {
    pt = CmdPoint3{0.0, 0.0, 0.0};
    ReadWaitCursorPoint(&pt);
}

// Tries one snap on the request's point; the found point replaces it.
bool TrySnap(int (*snap)(const double*, double*, ElementMark*), CmdPoint3& pt) {
    const double in[3] = {pt.x, pt.y, pt.z};
    double out[3] = {};
    if (!snap(in, out, nullptr)) return false;
    pt = CmdPoint3{out[0], out[1], out[2]};
    return true;
}

// The interrupt's own snap order, not the event wait's chain (SnapChain.h): the end
// point wins over the intersection whatever their distances, there is no raster
// point, the engine looks near the point itself (no candidate mark), and the point
// stays in drawing coordinates without label or log line.
bool SnapByMask(CmdPoint3& pt) {
    const int m = g_sysParam.LMsFg;
    if ((m & (SNAP_END_OR_CROSS | SNAP_END)) && TrySnap(SnapEndPoint, pt)) return true;
    if (m & (SNAP_END_OR_CROSS | SNAP_CROSS)) {
        MZioSerchSetGrpFind(1);
        const bool found = TrySnap(SnapCrossPoint, pt);
        MZioSerchSetGrpFind(0);
        if (found) return true;
    }
    if ((m & SNAP_CENTER) && TrySnap(SnapCenterPoint, pt)) return true;
    if ((m & SNAP_MIDPOINT) && TrySnap(SnapMidPoint, pt)) return true;
    if ((m & SNAP_ON_LINE) && TrySnap(SnapOnLinePoint, pt)) return true;
    return false;
}

constexpr LRESULT kIgnore = -1;

// A left click: the result, or kIgnore to wait on.
LRESULT OnLeftClick(CmdWaitRequest* req) {
    CursorPoint(req->pt);
    ErasePreviewIfTracking();
    if (MaskHas(PEV_GETPOS_FREE)) {
        if (g_keyClick) {
            double x = 0.0, y = 0.0, z = 0.0;
            GetPointerDrawPoint(&x, &y, &z);
            req->pt = CmdPoint3{x, y, z};
        } else {
            PlainCursorPoint(req->pt);
        }
        return PEV_GETPOS_FREE;
    }
    if (MaskHas(PEV_GETPOS)) {
        CursorPoint(req->pt);
        const bool snapped = !g_interruptFreePoint && SnapByMask(req->pt);
        if (!snapped) {
            if (!(g_sysParam.LMsFg & SNAP_FREE) && !g_interruptFreePoint) {
                g_cmdEvent.event = 0;
                return kIgnore;
            }
            CursorPoint(req->pt);
        }
        MoveRubberBand(req->pt);
        g_keyClick = 0;
        g_cmdEvent.event = 0;
        return PEV_GETPOS;
    }
    if (MaskHas(PEV_GETELEM)) {
        const int mode = TqGetLockLaySearchMode();
        if (mode != 1) TqSetLockLaySearchMode(0);
        ElementRecord* element = nullptr;
        const int found = PickElementAt(&element, req->pt.x, req->pt.y);
        if (mode != 1) TqSetLockLaySearchMode(mode);
        if (!found) {
            g_cmdEvent.event = 0;
            return kIgnore;
        }
        req->result = reinterpret_cast<INT_PTR>(element);
        g_cmdEvent.event = 0;
        return PEV_GETELEM;
    }
    if (MaskHas(PEV_LDOWN)) {
        PlainCursorPoint(req->pt);
        g_cmdEvent.event = 0;
        return PEV_LDOWN;
    }
    g_cmdEvent.event = 0;
    return kIgnore;
}

// A right click: the result, or kIgnore to wait on. The event word stays set on a result.
LRESULT OnRightClick(CmdWaitRequest* req) {
    if (MaskHas(PEV_GETPOS)) {
        switch (g_sysParam.RMOUSE) {
        case 8:
            PlainCursorPoint(req->pt);
            return PEV_GETPOS;
        case 1:
            PlainCursorPoint(req->pt);
            if (TrySnap(SnapEndPoint, req->pt)) return PEV_GETPOS;
            break;
        case 255:
            PlainCursorPoint(req->pt);
            TrySnap(SnapEndPoint, req->pt);
            return PEV_GETPOS;
        default:
            break;
        }
        g_cmdEvent.event = 0;
        return kIgnore;
    }
    if (MaskHas(PEV_RDOWN)) {
        PlainCursorPoint(req->pt);
        return PEV_RDOWN;
    }
    g_cmdEvent.event = 0;
    return kIgnore;
}

// Looks at the event word after a message: the result, or kIgnore to wait on.
LRESULT OnEvent(CmdWaitRequest* req) {
    const INT32 event = g_cmdEvent.event;
    switch (event) {
    case 0:
        return kIgnore;
    case PEV_END:
        ErasePreviewIfTracking();
        UnlockCommandView();
        g_cmdEvent.event = 0;
        return 0;
    case PEV_ESC:
        ErasePreviewIfTracking();
        g_cmdEvent.event = 0;
        return MaskHas(PEV_ESC) ? PEV_ESC : kIgnore;
    case PEV_REDRAW:
        g_cmdEvent.event = 0;
        if (!MaskHas(PEV_TRACK)) return kIgnore;
        CursorPoint(req->pt);
        g_keyClick = 0;
        g_viewScrolled = 0;
        return PEV_REDRAW;
    case PEV_MOUSEMOVE: {
        g_cmdEvent.event = 0;
        if (!MaskHas(PEV_TRACK) || g_rightPopupShown) return kIgnore;
        POINT pos = {};
        GetCursorPos(&pos);
        if (!IsKeyCursorMode() && pos.x == g_lastMoveScreen.x && pos.y == g_lastMoveScreen.y) return kIgnore;
        g_lastMoveScreen = pos;
        ErasePreviewIfTracking();
        CursorPoint(req->pt);
        g_keyClick = 0;
        g_viewScrolled = 0;
        return PEV_TRACK;
    }
    case PEV_UNDO:
        g_cmdEvent.event = 0;
        return MaskHas(PEV_UNDO) ? PEV_UNDO : kIgnore;
    case PEV_LDOWN:
        return OnLeftClick(req);
    case PEV_RDOWN:
        return OnRightClick(req);
    case PEV_PBOX:
        if (!MaskHas(PEV_PBOX)) {
            g_cmdEvent.event = 0;
            return kIgnore;
        }
        req->itemKind = g_cmdEvent.pboxKind;
        req->itemId = g_cmdEvent.pboxId;
        req->itemValue = g_cmdEvent.pboxValue;
        return PEV_PBOX;
    case PEV_LAYER_PICK:
        g_cmdEvent.event = 0;
        if (!MaskHas(PEV_LAYER_PICK)) return kIgnore;
        req->result = g_layerTilePick.layer;
        req->itemId = g_layerTilePick.page;
        return PEV_LAYER_PICK;
    case PEV_PARASAVE:
    case PEV_EBOX_ESC:
        g_cmdEvent.event = 0;
        return event;
    case PEV_MIDPOINT:
        req->pt = g_midPoint;
        return PEV_GETPOS;
    default:
        g_cmdEvent.event = 0;
        return kIgnore;
    }
}

}  // namespace

int GetInterruptQuitCode() { return g_quitCode; }

int SendInterruptWait(WPARAM wParam, CmdWaitRequest* request) {
    return static_cast<int>(
        SendMessageA(GetMainWnd(), CWM_INTERRUPT_WAIT, wParam, reinterpret_cast<LPARAM>(request)));
}

LRESULT CCadInterruptCmd::WaitEvent(UINT, WPARAM, LPARAM lParam) {
    const int savedLockMode = TqGetLockLaySearchMode();
    if (static_cast<UINT32>(g_cmdEvent.mask) & PEV_LOCKLAYER) TqSetLockLaySearchMode(1);
    g_cmdEvent.event = 0;
    g_interruptRequest = reinterpret_cast<CmdWaitRequest*>(lParam);
    HWND main = m_hWndMain ? m_hWndMain : GetMainWnd();

    LRESULT result = 1;
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {  // WM_QUIT is consumed here: result 1
            g_quitCode = got == 0 ? static_cast<int>(msg.wParam) : 0;
            break;
        }
        if (m_hAccel && GetCadSystem().TranslateAccel(main, m_hAccel, &msg)) continue;
        HWND client = GetMDIClientWnd();
        if (client && TranslateMDISysAccel(client, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // A nested interrupt wait may have replaced the request pointer.
        g_interruptRequest = reinterpret_cast<CmdWaitRequest*>(lParam);
        const LRESULT r = OnEvent(g_interruptRequest);
        if (r != kIgnore) {
            result = r;
            break;
        }
    }
    TqSetLockLaySearchMode(savedLockMode);
    return result;
}
