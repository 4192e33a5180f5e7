/*
 * Window procedure for popup menu entries, each a child window whose id word makes it a command, a
 * separator or a submenu entry. Hovering works through mouse capture: the first WM_MOUSEMOVE
 * captures and highlights the entry, and a later move outside its client area releases capture and
 * repaints it plain. s_openSubmenu, shared by all entries, records the one visible submenu.
 * Hovering another submenu entry therefore opens no second one, and hovering a plain entry outside
 * the submenu hides it. A click closes the popup and posts the entry's id to the main window.
 */
#include "pbox/PopupEntry.h"

#include <cstring>

#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxFonts.h"
#include "view/MonitorRects.h"

const char kPopupEntryClass[] = "RPMENU";

namespace {

const char kListOwnClass[] = "LISTOWNSUBCLASS";

HWND s_openSubmenu = nullptr;  // one submenu window at a time

int EntryId(HWND entry) { return GetWindowLongA(entry, RPMENU_ID); }
bool InSubmenu(HWND entry) { return GetWindowLongA(entry, RPMENU_IN_SUBMENU) == -1; }
HWND SubmenuOf(HWND entry) { return reinterpret_cast<HWND>(GetWindowLongPtrA(entry, RPMENU_SUBMENU)); }

void Line(HDC dc, int colourIndex, int x0, int y, int x1) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y, nullptr);
    LineTo(dc, x1, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintPopupEntry(HWND entry, HDC dc, bool highlighted) {
    RECT rc;
    GetClientRect(entry, &rc);
    const int w = rc.right, h = rc.bottom;
    const int id = EntryId(entry);
    // The highlight brush is a system brush and is not deleted; the panel brush is made here and
    // deleted after the fill.
    HBRUSH fill = highlighted ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(g_sysParam.COLOR_PANEL);
    FillRect(dc, &rc, fill);
    if (!highlighted) DeleteObject(fill);
    if (id == RPMENU_SEPARATOR) {
        Line(dc, COLOR_3DDKSHADOW, 1, h / 2, w - 1);
        Line(dc, COLOR_BTNHIGHLIGHT, 1, h / 2 + 1, w - 1);
        return;
    }
    char text[260] = {};
    int len = GetWindowTextA(entry, text, sizeof text);
    HGDIOBJ oldFont = g_pboxFont ? SelectObject(dc, g_pboxFont) : nullptr;
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    const int ave = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    // Centres by average character width: w 120, ave 6 and len 10 give x = 60 - 3 - 30 = 27.
    int x = w / 2 - ave / 2 - ave * (len / 2);
    int y = h / 2 - tm.tmHeight / 2;
    // Cut to the characters that fit, never inside a double-byte character.
    int fit = w / ave, n = 0;
    while (n < len) {
        // A lead byte of code page 932 takes its trail byte with it. A lead byte in the last
        // position counts as one byte.
        int step = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[n])) && n + 1 < len ? 2 : 1;
        if (n + step > fit) break;
        n += step;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    TextOutA(dc, x, y, text, n);
    if (oldFont) SelectObject(dc, oldFont);
    if (id == RPMENU_SUBMENU_ENTRY) {
        const int m = h / 2;
        // A small black triangle pointing right marks a submenu entry at its right edge.
        POINT tri[3] = {{w - 3, m - 1}, {w - 8, m - 5}, {w - 8, m + 3}};
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Polygon(dc, tri, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
}

void PaintNow(HWND entry, bool highlighted) {
    HDC dc = GetDC(entry);
    if (!dc) return;
    PaintPopupEntry(entry, dc, highlighted);
    ReleaseDC(entry, dc);
}

void OpenSubmenu(HWND entry) {
    RECT rc;
    GetWindowRect(entry, &rc);
    int monitorRight = 0;
    GetMonitorExtentAt(rc.right, rc.top, &monitorRight, nullptr);
    // The submenu opens right of the entry when 137 pixels fit before the monitor's right edge,
    // otherwise to the left. With rc.right 1850 and monitor right 1920, 1987 is past the edge, so
    // x is rc.left - 117.
    const int x = rc.right + 137 < monitorRight ? rc.right + 5 : rc.left - 117;
    HWND submenu = SubmenuOf(entry);
    if (!submenu) return;
    // SWP_NOACTIVATE shows the submenu without taking activation. The submenu is recorded as open
    // only when the entry has one.
    SetWindowPos(submenu, HWND_TOP, x, rc.top - 2, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    s_openSubmenu = submenu;
}

LRESULT OnMouseMove(HWND entry, LPARAM lParam) {
    // Nothing highlights while IsDentakuActive() is true, and separators never highlight.
    if (IsDentakuActive() || EntryId(entry) == RPMENU_SEPARATOR) return 0;
    if (GetCapture() != entry) {
        SetCapture(entry);
        PaintNow(entry, true);
        // Only one submenu opens at a time. Entries inside a submenu window keep it open, while a
        // plain entry outside it hides it.
        if (!s_openSubmenu && EntryId(entry) == RPMENU_SUBMENU_ENTRY) {
            OpenSubmenu(entry);
        } else if (s_openSubmenu && EntryId(entry) != RPMENU_SUBMENU_ENTRY && !InSubmenu(entry)) {
            ShowWindow(s_openSubmenu, SW_HIDE);
            s_openSubmenu = nullptr;
        }
        return 0;
    }
    // The coordinates are cast to short because captured moves left of or above the entry are
    // negative.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT rc;
    GetClientRect(entry, &rc);
    if (!PtInRect(&rc, pt)) {
        // Releasing capture lets the next entry under the cursor start with its own first move.
        ReleaseCapture();
        PaintNow(entry, false);
    }
    return 0;
}

LRESULT OnButtonDown(HWND entry) {
    if (IsDentakuActive()) return 0;
    const int id = EntryId(entry);
    // A separator is no entry: it neither closes the popup nor posts a command.
    if (id == RPMENU_SEPARATOR) return 0;
    // A click on any entry other than a separator forgets the open submenu; a click on a submenu
    // entry does nothing more.
    s_openSubmenu = nullptr;
    if (id == RPMENU_SUBMENU_ENTRY) return 0;
    // Capture is released before the popup closes. The command is posted with lParam 0, as a menu
    // command would be.
    if (GetCapture() == entry) ReleaseCapture();
    CloseRightPopup();
    PostMessageA(GetMainWnd(), WM_COMMAND, static_cast<WPARAM>(static_cast<UINT>(id)), 0);
    return 0;
}

LRESULT CALLBACK PopupEntryProc(HWND entry, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // Each new entry clears the record, so a rebuilt popup starts with no submenu open.
        s_openSubmenu = nullptr;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(entry, &ps);
        PaintPopupEntry(entry, dc, false);
        EndPaint(entry, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
        return OnMouseMove(entry, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return OnButtonDown(entry);
    case WM_DESTROY:
        if (GetCapture() == entry) ReleaseCapture();
        s_openSubmenu = nullptr;
        if (EntryId(entry) == RPMENU_SUBMENU_ENTRY) {
            HWND submenu = SubmenuOf(entry);
            // The word is cleared before DestroyWindow, and IsWindow skips a submenu that is
            // already gone.
            SetWindowLongPtrA(entry, RPMENU_SUBMENU, 0);
            if (submenu && IsWindow(submenu)) DestroyWindow(submenu);
        }
        return 0;
    default:
        return DefWindowProcA(entry, msg, wParam, lParam);
    }
}

// Answers everything with 0, so that no window of this class can be made.
LRESULT CALLBACK ListOwnProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace

HWND GetOpenPopupSubmenu() { return s_openSubmenu; }

int RegisterPopupEntryClasses(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PopupEntryProc;
    wc.cbWndExtra = RPMENU_BYTES;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupEntryClass;
    // Both classes are tried even if the first one fails; the result is 1 only when both register.
    int ok = 1;
    if (!RegisterClassA(&wc)) ok = 0;
    WNDCLASSA list = {};
    list.lpfnWndProc = ListOwnProc;
    list.cbWndExtra = 16;
    list.hInstance = instance;
    list.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    list.lpszClassName = kListOwnClass;
    if (!RegisterClassA(&list)) ok = 0;
    return ok;
}

int UnregisterPopupEntryClasses(HINSTANCE instance) {
    // The same rule applies to unregistering: 1 only when both classes are removed.
    int ok = UnregisterClassA(kPopupEntryClass, instance) ? 1 : 0;
    if (!UnregisterClassA(kListOwnClass, instance)) ok = 0;
    return ok;
}
