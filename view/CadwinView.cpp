// Interim: the drawing view window until its input handling and full paint
// arrive; see CadwinView.h for what is missing.
#include "view/CadwinView.h"

#include <cmath>
#include <memory>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "cmdhost/HostState.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "platform/Handles.h"
#include "view/LayerTiles.h"
#include "view/ViewList.h"

int CCadwinView::CreateViewDb() {
    if (!m_pDatabase) return -1;
    PenDefaults pen = {};
    pen.color = g_sysParam.iDrawColorMode ? g_sysParam.iDrawColor : g_sysParam.INIT_PARAMETER[0];
    pen.lineType = g_sysParam.INIT_PARAMETER[1];
    for (int i = 0; i < 3; ++i) pen.attr[i] = g_sysParam.INIT_PARAMETER[2 + i];
    TextDefaults text = {};
    CopyTextBounded(text.fontName, sizeof text.fontName, g_sysParam.STRINFO.fontName);
    text.height = g_sysParam.STRINFO.height;
    text.widthRatio = g_sysParam.STRINFO.ratio;
    text.spacing = g_sysParam.STRINFO.interval;
    text.color = static_cast<short>(g_sysParam.STRINFO.color);
    int viewNo = g_newViewNo;
    const int undo = g_sysParam.iUndoCount;
    const int result = m_pDatabase->Create(m_numberIt, &viewNo, &g_newDrawingNo, &undo, &text, &pen);
    g_newViewNo = viewNo;
    PDBINFO* r = m_pDatabase->pDb ? static_cast<PDBINFO*>(m_pDatabase) : nullptr;
    SetWindowLongPtrA(m_hWnd, 0, reinterpret_cast<LONG_PTR>(r));
    return result;
}

LRESULT CCadwinView::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
    CreateViewDb();
    g_viewsDirty = 1;
    if (!g_sysParam.bScTestBtn) {
        SetScrollRange(m_hWnd, SB_HORZ, 0, 100, FALSE);
        SetScrollRange(m_hWnd, SB_VERT, 0, 100, FALSE);
    }
    m_viewKind = GetCadSystem().m_configData.ScrollBarMode;
    if (m_viewKind == 2) {
        ::SendMessageA(GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(1051, 255), 0);
        m_edgeBand = 255;
    }
    handled = FALSE;
    return 0;
}

LRESULT CCadwinView::OnSize(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    handled = FALSE;
    if (wParam == SIZE_MINIMIZED) return 0;
    const int w = LOWORD(lParam), h = HIWORD(lParam);
    PDBINFO* r = GetViewInfo(m_hWnd);
    if (!r) return 0;
    if (r->clientWidth && r->clientHeight && w > 0) {
        const double k = static_cast<double>(w) / r->clientWidth;
        r->slot0.scale *= k;
        r->slot1.scale *= k;
    }
    if (w > 0 && h > 0) {
        r->clientWidth = w;
        r->clientHeight = h;
    }
    if (r->tilesMode) {
        int i = 0;
        for (HWND t = GetFirstPaneWindow(m_hWnd); t; t = GetNextPaneWindow(t), ++i)
            SetWindowPos(t, nullptr, w * (i % 3) / 3, h * (i / 3) / 3, w / 3 + 2, h / 3 + 1,
                         SWP_FRAMECHANGED | SWP_NOZORDER);
    }
    return 0;
}

LRESULT CCadwinView::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (!dc) return 0;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PDBINFO* r = GetViewInfo(m_hWnd);
    if (r && r->pDb && !r->tilesMode) {
        auto info = std::make_unique<PageInfo>();
        MZioGetDBInfo(info.get(), r->pDb);
        const DrawingInfo& di = info->drawing;
        const double x0 = di.originMode ? 0.0 : -di.extentX / 2, y0 = di.originMode ? 0.0 : -di.extentY / 2;
        int l, t, rr, b;
        DrawingToPixel(CurrentViewSlot(r), rc.right, rc.bottom, x0, y0 + di.extentY, &l, &t);
        DrawingToPixel(CurrentViewSlot(r), rc.right, rc.bottom, x0 + di.extentX, y0, &rr, &b);
        CSelectObject pen(dc, GetStockObject(BLACK_PEN));
        CSelectObject brush(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, l, t, rr + 1, b + 1);
    }
    EndPaint(m_hWnd, &ps);
    return 0;
}

void ClearCursorOverlayDrawn(HWND) {}

LRESULT CCadwinView::OnIgnoreMessage(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT CCadwinView::OnMDIActivate(UINT, WPARAM, LPARAM lParam, BOOL&) {
    if (reinterpret_cast<HWND>(lParam) == GetParent(m_hWnd)) {
        RefreshToolPanelLayers();
        if (g_cmdEvent.event == 0) g_cmdEvent.event = PEV_TRACK;
        g_viewsDirty = 1;
    }
    return 0;
}
