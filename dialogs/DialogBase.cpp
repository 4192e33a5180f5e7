/*
 * Provides dialog helpers and the shared message handlers of CDialogBaseCore: a panel-coloured
 * background, an owner-drawn IDOK and control 1000, and optional centring. OnInitDialog creates
 * m_hBkBrush, makes the two buttons owner-drawn and centres the dialog when m_bCenter is set. The
 * colour handlers hand that brush back to the system, and the destructor deletes it. OnDrawItem
 * paints the two buttons, and OnCloseCmd ends the dialog with the command id as its result.
 */
#include "dialogs/DialogBase.h"

#include <vector>

#include "core/SettingsApply.h"
#include "core/SysParam.h"

// Centres on the visible, unminimized owner, else on the monitor's work area, then clamps into the
// work area, right and bottom first and left and top last, so a dialog larger than the area keeps
// its top-left corner visible. For an owner spanning x 1700..2100 and a 400-wide dialog on a work
// area ending at 1920, x = 1900 - 200 = 1700 becomes 1920 - 400 = 1520.
void CenterOnOwner(HWND hWnd) {
    RECT dlg;
    if (!GetWindowRect(hWnd, &dlg)) return;
    HMONITOR mon = MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi = {sizeof mi};
    // Screen size is the fallback when monitor information cannot be read.
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (mon && GetMonitorInfoA(mon, &mi)) area = mi.rcWork;
    RECT centre = area;
    HWND owner = GetWindow(hWnd, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &centre);
    int w = dlg.right - dlg.left, h = dlg.bottom - dlg.top;
    int x = (centre.left + centre.right) / 2 - w / 2;
    int y = (centre.top + centre.bottom) / 2 - h / 2;
    if (x + w > area.right) x = area.right - w;
    if (y + h > area.bottom) y = area.bottom - h;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillPanelFace(HWND hWnd, HDC dc) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    HBRUSH brush = CreateSolidBrush(GetPanelColor());
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // With the null pen Rectangle fills one pixel short on the right and bottom, hence the + 1 to
    // cover the whole client area.
    Rectangle(dc, rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
}

CDialogBaseCore::~CDialogBaseCore() {
    if (m_hBkBrush) DeleteObject(m_hBkBrush);
}

LRESULT CDialogBaseCore::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
    FillPanelFace(m_hWnd, reinterpret_cast<HDC>(wParam));
    return 0;
}

LRESULT CDialogBaseCore::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID == IDOK) DrawDefaultColorButton(item);
    else if (item->CtlID == 1000) DrawColorButton(item, 0);
    // Reported as not handled: the default processing after it draws nothing.
    handled = FALSE;
    return 0;
}

LRESULT CDialogBaseCore::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    // The brush is made once and kept until the destructor.
    if (!m_hBkBrush) m_hBkBrush = CreateSolidBrush(GetPanelColor());
    for (int id : {IDOK, 1000}) {
        HWND button = GetDlgItem(m_hWnd, id);
        if (!button) continue;
        LONG_PTR style = GetWindowLongPtrA(button, GWL_STYLE);
        // BS_OWNERDRAW makes the two buttons send WM_DRAWITEM, which OnDrawItem paints.
        SetWindowLongPtrA(button, GWL_STYLE, style | BS_OWNERDRAW);
    }
    if (m_bCenter) CenterOnOwner(m_hWnd);
    return 0;
}

LRESULT CDialogBaseCore::OnCtlColorBtn(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    if (id != IDOK && id != 1000) return 0;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(m_hBkBrush);
}

LRESULT CDialogBaseCore::OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    // Static text gets the panel colour as background, matching the returned brush.
    SetBkColor(dc, GetPanelColor());
    SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(m_hBkBrush);
}

LRESULT CDialogBaseCore::OnCloseCmd(WORD, WORD id, HWND, BOOL&) {
    // The command id, such as IDOK or IDCANCEL, becomes the dialog's result.
    EndDialog(id);
    return 0;
}

// Returns the text length, 0 when the control is missing or empty; text is cleared first so it is
// empty in those cases.
int CDialogBaseCore::GetDlgItemText(int id, std::string& text) const {
    text.clear();
    HWND item = GetDlgItem(m_hWnd, id);
    if (!item) return 0;
    int length = GetWindowTextLengthA(item);
    if (length <= 0) return 0;
    std::vector<char> buffer(length + 1);
    int got = GetWindowTextA(item, buffer.data(), length + 1);
    // Uses the count actually read, in case the text got shorter after its length was taken.
    text.assign(buffer.data(), got > 0 ? got : 0);
    return static_cast<int>(text.size());
}
