/*
 * Runs the layer list dialog for the active view's current page: a list box of layer lines, a
 * header naming the page, and a close button. OnInitDialog records the initial window size and the
 * close button's and list's offsets from the client edges, fills the list, and registers the
 * dialog with the thread's message loop. OnSize and OnGetMinMaxInfo then use those saved values to
 * keep the controls anchored and to bound resizing. Picking a line reads the layer number back
 * from the line's text and makes that layer current.
 */
#include "dialogs/LayerDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CadSystem.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "view/MonitorRects.h"
#include "view/ViewList.h"

namespace {

constexpr int kMinListHeight = 100;

// The loop may be absent, so every caller checks the result before adding or removing handlers.
CMessageLoop* ThreadLoop() { return g_windowModule.GetMessageLoop(); }

}  // namespace

// Both sizes come from the same icon resource; LR_SHARED leaves the handles to the system, so they
// are never destroyed here.
void SetLayerDialogIcons(HWND dlg) {
    HINSTANCE inst = GetWindowModuleInstance();
    HICON large = static_cast<HICON>(LoadImageA(inst, MAKEINTRESOURCEA(IDI_LAYER_DLG), IMAGE_ICON, 32, 32, LR_SHARED));
    HICON little = static_cast<HICON>(LoadImageA(inst, MAKEINTRESOURCEA(IDI_LAYER_DLG), IMAGE_ICON, 16, 16, LR_SHARED));
    if (large) SendMessageA(dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    if (little) SendMessageA(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
}

CLayerSetCurrDlg::~CLayerSetCurrDlg() {
    // Unregisters so the message loop cannot call into the object after it is destroyed.
    if (CMessageLoop* loop = ThreadLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
}

LRESULT CLayerSetCurrDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    SetLayerDialogIcons(m_hWnd);
    m_list = GetDlgItem(m_hWnd, IDC_LS_LIST);
    RECT w, c, b;
    GetWindowRect(m_hWnd, &w);
    m_initSize = {w.right - w.left, w.bottom - w.top};
    GetClientRect(m_hWnd, &c);
    GetWindowRect(GetDlgItem(m_hWnd, IDCANCEL), &b);
    // The two-point mapping converts the screen rectangle to client coordinates. The close button
    // keeps its left and top edges at these distances from the client's right and bottom edges.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&b), 2);
    m_closeRight = c.right - b.left;
    m_closeBottom = c.bottom - b.top;
    GetWindowRect(m_list, &b);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&b), 2);
    // The list keeps its right and bottom edges at these distances, so OnSize can stretch it.
    m_listRight = c.right - b.right;
    m_listBottom = c.bottom - b.bottom;
    UpdateLayerList();
    // Registering as a message filter routes the loop's messages through PreTranslateMessage,
    // which gives the dialog keyboard navigation via IsDialogMessageA.
    if (CMessageLoop* loop = ThreadLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    handled = TRUE;
    return TRUE;
}

BOOL CLayerSetCurrDlg::PreTranslateMessage(MSG* msg) {
    return m_hWnd && IsWindow(m_hWnd) && IsDialogMessageA(m_hWnd, msg);
}

// Returns -1 without touching the list when there is no list, view database or page info, and 0
// after refilling.
int CLayerSetCurrDlg::UpdateLayerList() {
    if (!m_list) return -1;
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) return -1;
    const int page = GetCurrentPage();
    PageInfo* info = MZioGetDbInfoPtr(page, r->pDb);
    if (!info) return -1;
    char text[300], name[kLayerNameSize] = {};
    GetPageName(page, name);
    // A named page shows its name in the header; otherwise it shows the page number.
    if (name[0]) snprintf(text, sizeof text, "ﾍﾟｰｼﾞ:%s", name);
    else snprintf(text, sizeof text, "ﾍﾟｰｼﾞ:%d", page);
    SetDlgItemTextA(m_hWnd, IDC_LS_HEADER, text);
    WORD used[kLayerMaskWords] = {};
    CollectUsedLayers(view, used, page);
    SendMessageA(m_list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(m_list, LB_RESETCONTENT, 0, 0);
    int inputLine = -1;
    const int input = info->layers.inputLayer;
    for (int l = 0; l < kLayerCount; ++l) {
        const char* n = info->layers.layerNames[l];
        const bool named = n && n[0];
        // The used mask holds 16 layers per WORD. Layer 17, for example, is bit 1 of used[1].
        const bool holds = (used[l / 16] & (1u << (l % 16))) != 0;
        // A layer is listed only if it has a name or holds something on this page.
        if (!named && !holds) continue;
        if (named) snprintf(name, sizeof name, "%s", n);
        else DefaultLayerName(l, name);
        // The number is left-aligned in a four-character field, and OnListSelChange relies on this
        // when it parses the line. Layer index 11 becomes "12   name".
        snprintf(text, sizeof text, "%-4d %s", l + 1, name);
        const int line = static_cast<int>(SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
        if (l == input) inputLine = line;
    }
    if (SendMessageA(m_list, LB_GETCOUNT, 0, 0) > 0) {
        // If the input layer was not listed, inputLine stays -1 and no line is selected.
        SendMessageA(m_list, LB_SETCURSEL, inputLine, 0);
    } else {
        // When no layer qualifies, one fixed line for layer 1 is shown and selected.
        SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1    レイヤ 1"));
        SendMessageA(m_list, LB_SETCURSEL, 0, 0);
    }
    SendMessageA(m_list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_list, nullptr, TRUE);
    return 0;
}

LRESULT CLayerSetCurrDlg::OnListSelChange(WORD code, WORD, HWND, BOOL&) {
    if (code != LBN_SELCHANGE) return 0;
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (!r || !r->pDb) return 0;
    const int page = GetCurrentPage();
    if (!MZioGetDbInfoPtr(page, r->pDb)) return 0;
    const int line = static_cast<int>(SendMessageA(m_list, LB_GETCURSEL, 0, 0));
    if (line < 0) return 0;
    char text[300] = {};
    // Lines too long for the buffer are ignored rather than read.
    if (SendMessageA(m_list, LB_GETTEXTLEN, line, 0) >= static_cast<LRESULT>(sizeof text)) return 0;
    SendMessageA(m_list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text));
    // Keeps only the number field, so atoi stops before the name. "12   Walls" becomes "12  ",
    // giving 12, which sets layer index 11.
    text[4] = '\0';
    const int number = atoi(text);
    if (number >= 1) GetCadSystem().SetCurrentLayer(page, number - 1);
    return 0;
}

LRESULT CLayerSetCurrDlg::OnHide(WORD, WORD, HWND, BOOL&) {
    ShowWindow(m_hWnd, SW_HIDE);
    return 0;
}

LRESULT CLayerSetCurrDlg::OnSize(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    // Leaves the message unhandled so default processing continues after the controls are moved.
    handled = FALSE;
    if (!m_list) return 0;
    const int cx = LOWORD(lParam), cy = HIWORD(lParam);
    HWND close = GetDlgItem(m_hWnd, IDCANCEL);
    // Only moves the close button, keeping its saved offsets from the new right and bottom edges.
    SetWindowPos(close, nullptr, cx - m_closeRight, cy - m_closeBottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT l;
    GetWindowRect(m_list, &l);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&l), 2);
    // The list keeps its top and its bottom margin, but never shrinks below kMinListHeight.
    int height = cy - m_listBottom - l.top;
    if (height < kMinListHeight) height = kMinListHeight;
    SetWindowPos(m_list, nullptr, 0, 0, cx - m_listRight - l.left, height, SWP_NOMOVE | SWP_NOZORDER);
    HWND header = GetDlgItem(m_hWnd, IDC_LS_HEADER);
    RECT h;
    GetWindowRect(header, &h);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&h), 2);
    // The header keeps its height and is widened to the same right margin as the list.
    SetWindowPos(header, nullptr, 0, 0, cx - m_listRight - h.left, h.bottom - h.top, SWP_NOMOVE | SWP_NOZORDER);
    InvalidateRect(header, nullptr, TRUE);
    return 0;
}

LRESULT CLayerSetCurrDlg::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    MINMAXINFO* mm = reinterpret_cast<MINMAXINFO*>(lParam);
    handled = FALSE;
    // Until OnInitDialog has recorded the size, the default limits are left unchanged.
    if (m_initSize.cx <= 0) return 0;
    // The window cannot be dragged smaller than half its initial width and height.
    mm->ptMinTrackSize = {m_initSize.cx / 2, m_initSize.cy / 2};
    RECT win, work = {};
    GetWindowRect(m_hWnd, &win);
    GetMonitorRectAt((win.left + win.right) / 2, (win.top + win.bottom) / 2, &work, 1);
    // The maximum size is the monitor rectangle under the window's centre, applied only if that
    // rectangle is non-empty.
    if (work.right > work.left && work.bottom > work.top) {
        mm->ptMaxTrackSize = {work.right - work.left, work.bottom - work.top};
        mm->ptMaxSize = mm->ptMaxTrackSize;
    }
    return 0;
}
