/*
 * Builds and shows the right-click popup of a view: ShowRightPopup resets the shared layout and
 * fills the panel g_rightPopupWnd in order (box copy, stack entries, history submenu, OK/ESC/End
 * entries, the user menu replayed through PopupBuilder, snap buttons), then sizes it and places it
 * at the cursor. AddRightPopupItem creates each entry as a child window at the layout cursor and
 * moves the cursor down; RPITEM_NEW_COLUMN closes the current column, adds a divider and starts a
 * column to its right. BeginRightPopupSubmenu saves the outer layout on s_saved and starts a fresh
 * one for the submenu window, and EndRightPopupSubmenu sizes that window and restores the outer
 * layout, so the two calls must pair. Dismiss, reached through a posted CWM_POPUP_DISMISS, hides
 * the panel, destroys its children and clears all layout state.
 */
#include "pbox/RightPopup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "panels/ToolPanel.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxDisplay.h"
#include "pbox/PBoxEdit.h"
#include "pbox/PBoxTable.h"
#include "pbox/PanelItem.h"
#include "pbox/PopupEntry.h"
#include "pbox/PopupMenuDef.h"
#include "pbox/RightPopupServices.h"
#include "view/MonitorRects.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

HWND g_rightPopupWnd = nullptr;

namespace {

// The class of both the popup panel and every submenu window, so PanelProc serves them all.
const char kPanelClass[] = "MyRPitem";
const char kDividerClass[] = "MyRTPitem";

// Widths come from strlen, which counts bytes, so every byte of a multibyte caption adds 8 pixels.
constexpr int kCharWidth = 8;      // entry width per character of its text
constexpr int kEntryHeight = 14;
// The layout moves down 8 for a separator, leaving one pixel below its 7-pixel window.
constexpr int kSeparatorHeight = 7;
// The lowest bottom given to the popup when the box copy is shown, and the least height given to
// dividers.
constexpr int kMinCopyBottom = 215;

// The builder's state; a submenu saves it and starts a fresh one.
struct Layout {
    // x and y are the next entry's top-left, width is the widest entry of the current column, and
    // bottom is the lowest edge reached so far.
    RightPopupLayout pos;
    std::vector<HWND> column;  // entries of the current column, widened when it closes
    // True while building inside a submenu window; entries then go into the caller's window and
    // are marked -1 in RPMENU_IN_SUBMENU.
    bool submenu = false;
};
// s_dividers holds the panel's dividers, which are heightened at the end of ShowRightPopup;
// s_saved holds one outer layout for each submenu still open.
Layout s_layout;
std::vector<HWND> s_dividers;
std::vector<Layout> s_saved;
// The view the popup was opened for; submenu windows are owned by it, or by the main window when
// it is null.
HWND s_ownerView = nullptr;

// Gives every entry of the column the column's width (once per column, not per entry).
void CloseColumn() {
    for (HWND entry : s_layout.column) {
        RECT rc;
        GetClientRect(entry, &rc);
        if (rc.right != s_layout.pos.width)
            SetWindowPos(entry, nullptr, 0, 0, s_layout.pos.width, rc.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    s_layout.column.clear();
}

int TextWidth(const char* text) { return kCharWidth * static_cast<int>(text ? strlen(text) : 0); }

// For example, x 2 and width 80 give 87; an empty last column adds no margin.
int FinalWidth(const RightPopupLayout& l) { return l.x + l.width + (l.width ? 5 : 0); }

// Creates a hidden child at the layout cursor, at least 1 pixel wide, and stores the submenu flag,
// id and submenu handle in the entry's window longs; the caller moves the cursor down.
HWND CreateEntry(HWND parent, int height, int inSubmenu, int id, HWND submenu, const char* text) {
    HWND entry = CreateWindowExA(0, kPopupEntryClass, text ? text : "", WS_CHILD | WS_CLIPSIBLINGS, s_layout.pos.x,
                                 s_layout.pos.y, std::max(s_layout.pos.width, 1), height, parent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    if (!entry) return nullptr;
    SetWindowLongA(entry, RPMENU_IN_SUBMENU, inSubmenu);
    SetWindowLongA(entry, RPMENU_ID, id);
    SetWindowLongPtrA(entry, RPMENU_SUBMENU, reinterpret_cast<LONG_PTR>(submenu));
    s_layout.column.push_back(entry);
    return entry;
}

// Builds the user menu file's groups as submenus; a group inside a group is laid out
// inline between separators, as one submenu is open at a time.
class PopupBuilder : public PopupMenuSink {
public:
    explicit PopupBuilder(HWND target) : m_target(target) {}
    void Entry(int flags, int id, const char* caption) override {
        AddRightPopupItem(Target(), flags, id, caption);
    }
    void Separator(int flags) override { AddRightPopupItem(Target(), flags | RPITEM_SEPARATOR, 0, ""); }
    void BeginGroup(int flags, const char* caption) override {
        // Only the outermost group opens a submenu window, and it stays the target of all entries
        // until that group closes; each inner group boundary becomes a separator in the same
        // submenu.
        if (m_depth++ == 0) {
            m_submenu = BeginRightPopupSubmenu(flags, caption);
        } else {
            AddRightPopupItem(Target(), RPITEM_SEPARATOR, 0, "");
        }
    }
    void EndGroup() override {
        if (--m_depth == 0) {
            EndRightPopupSubmenu(m_submenu);
            m_submenu = nullptr;
        } else {
            AddRightPopupItem(Target(), RPITEM_SEPARATOR, 0, "");
        }
    }

private:
    // Inside a group the submenu window, else the window given to the constructor.
    HWND Target() const { return m_submenu ? m_submenu : m_target; }
    HWND m_target;
    HWND m_submenu = nullptr;
    int m_depth = 0;
};

// A pen is created and deleted on each call, so no GDI object outlives it.
void DrawLine(HDC dc, int colourIndex, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void FillPanel(HDC dc, const RECT& rc) {
    HBRUSH brush = CreateSolidBrush(g_sysParam.COLOR_PANEL);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// Fills with the panel colour and draws a raised edge: highlight on the top and left, dark shadow
// on the bottom and on the right, inset 2 pixels.
void PaintPanel(HWND panel) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(panel, &ps);
    RECT rc;
    GetClientRect(panel, &rc);
    FillPanel(dc, rc);
    const int w = rc.right, h = rc.bottom;
    DrawLine(dc, COLOR_3DDKSHADOW, w - 2, 0, w - 2, h);
    DrawLine(dc, COLOR_3DDKSHADOW, 0, h - 1, w, h - 1);
    DrawLine(dc, COLOR_BTNHIGHLIGHT, 0, 1, w, 1);
    DrawLine(dc, COLOR_BTNHIGHLIGHT, 1, 0, 1, h);
    EndPaint(panel, &ps);
}

// Maps a snap command id to its bit in g_sysParam.LMsFg; 3403 and 3407 share bit 0x02.
struct SnapBit {
    int id;
    int bit;
};
const SnapBit kSnapBits[] = {{3402, 0x01}, {3403, 0x02}, {3407, 0x02}, {3404, 0x04}, {3405, 0x08},
                             {3418, 0x10}, {3410, 0x20}, {3411, 0x40}, {3412, 0x80}};

// For example, with LMsFg 0x20, id 3410 leaves it at 0x20, while with LMsFg 0x21 the same id gives
// 0x01; unknown ids return false so WM_COMMAND falls through to DefWindowProcA.
bool ToggleSnap(int id) {
    for (const SnapBit& s : kSnapBits) {
        if (s.id != id) continue;
        // The last snap mode cannot be switched off.
        if (g_sysParam.LMsFg != s.bit) g_sysParam.LMsFg ^= s.bit;
        RestoreInputFocus();
        SyncSnapButtons();
        return true;
    }
    return false;
}

void Dismiss(HWND panel) {
    ShowWindow(panel, SW_HIDE);
    ClosePopupPBox();
    g_rightPopupShown = 0;
    // Entries destroy their submenu windows with themselves.
    std::vector<HWND> children;
    // The children are listed before any is destroyed, so the sibling walk never steps from a
    // destroyed window.
    for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    for (HWND c : children)
        if (IsWindow(c)) DestroyWindow(c);
    // Clears the layout, dividers and saved layouts so the next build starts fresh.
    s_layout = Layout();
    s_dividers.clear();
    s_saved.clear();
    if (HWND main = GetMainWnd()) UpdateWindow(main);
}

LRESULT CALLBACK PanelProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        PaintPanel(panel);
        return 0;
    case WM_MOUSEACTIVATE:
        // While the calculator is active, clicks on the popup neither activate it nor reach it.
        if (IsDentakuActive()) return MA_NOACTIVATEANDEAT;
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // IDOK and IDCANCEL of the box copy are passed to the box edit as the Enter and Escape key
        // codes; the message counts as handled even when no edit window exists.
        if (id == 1 || id == 2) {
            if (g_pboxEditWnd) PostMessageA(g_pboxEditWnd, WM_COMMAND, id == 1 ? 13 : 27, 0);
            return 1;
        }
        if (ToggleSnap(id)) return 0;
        break;
    }
    case WM_LBUTTONDOWN:
        if (!IsDentakuActive()) {
            // The short casts keep coordinates left of or above the panel negative.
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(panel, &pt);
            RECT rc;
            GetWindowRect(panel, &rc);
            // The dismissal is posted, so Dismiss runs only after this message has returned.
            if (!PtInRect(&rc, pt)) PostMessageA(panel, CWM_POPUP_DISMISS, 0, 0);
        }
        return 0;
    case CWM_POPUP_DISMISS:
        // A submenu panel gets the same message through the same procedure but ignores it.
        if (panel == g_rightPopupWnd) Dismiss(panel);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(panel, msg, wParam, lParam);
}

// Paints a vertical groove, a dark line at x 2 and a highlight at x 3, stopping 3 pixels above the
// bottom; item draw and measure requests are answered with 1 and nothing drawn.
LRESULT CALLBACK DividerProc(HWND divider, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(divider, &ps);
        RECT rc;
        GetClientRect(divider, &rc);
        FillPanel(dc, rc);
        DrawLine(dc, COLOR_3DDKSHADOW, 2, 0, 2, rc.bottom - 3);
        DrawLine(dc, COLOR_BTNHIGHLIGHT, 3, 0, 3, rc.bottom - 3);
        EndPaint(divider, &ps);
        return 0;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return 1;
    default:
        return DefWindowProcA(divider, msg, wParam, lParam);
    }
}

// True only while a command runs with the stack enabled and at least one stack slot is an entry
// (kind 1) or a separator (kind 2).
bool IsRunningWithStack() {
    if (!IsCmdActive() || g_stackEnabled != 1) return false;
    for (const StackCommand& s : g_stackCommands)
        if (s.kind == 1 || s.kind == 2) return true;
    return false;
}

// The box copy; answers whether it made windows.
bool BuildBoxCopy() {
    // On success every child is shown, the first menu column starts right of the copy's widest
    // child (at least 197), and bottom is at least 215 or 32 below the copy; on failure the menu
    // starts at x 2.
    int maxY = 0;
    if (!g_stackEnabled || !BuildPBoxItems(g_rightPopupWnd, &maxY, 1)) {
        s_layout.pos.bottom = 0;
        s_layout.pos.x = 2;
        return false;
    }
    int right = 0;
    for (HWND c = GetWindow(g_rightPopupWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT rc;
        GetWindowRect(c, &rc);
        // Turns the child's screen rectangle into panel client coordinates.
        MapWindowPoints(nullptr, g_rightPopupWnd, reinterpret_cast<POINT*>(&rc), 2);
        right = std::max<int>(right, rc.right);
    }
    s_layout.pos.bottom = std::max(kMinCopyBottom, maxY + 32);
    s_layout.pos.x = std::max(197, right + 3);
    return true;
}

// Kind 1 adds an entry with id 1260 plus its slot (slot 3 gives 1263), kind 2 adds a separator,
// and kind 4 makes the next entry or separator open a new column; other kinds are ignored.
void AddStackEntries() {
    int flags = 0;
    for (int i = 0; i < kStackCommandCount; ++i) {
        const StackCommand& s = g_stackCommands[i];
        if (s.kind == 1) {
            // One more zeroed byte than the field, so a caption that fills all of s.text still
            // ends in a NUL.
            char text[sizeof s.text + 1] = {};
            memcpy(text, s.text, sizeof s.text);
            AddRightPopupItem(g_rightPopupWnd, flags, 1260 + i, text);
            flags = 0;
        } else if (s.kind == 2) {
            AddRightPopupItem(g_rightPopupWnd, flags | RPITEM_SEPARATOR, 0, "");
            flags = 0;
        } else if (s.kind == 4) {
            flags = RPITEM_NEW_COLUMN;
        }
    }
}

void AddSnapButtons() {
    AddRightPopupItem(g_rightPopupWnd, RPITEM_SEPARATOR, 0, "");
    struct Button {
        int id, dx, row;
        const char* text;
    };
    static const Button kButtons[] = {{3410, 0, 0, "端点"}, {3411, 41, 0, "交点"}, {3404, 82, 0, "中点"},
                                      {3405, 0, 1, "任意"}, {3418, 41, 1, "円心"}, {3412, 82, 1, "線上"}};
    // Two rows of three 41-by-19 NPush2 buttons at the layout cursor, rows 20 pixels apart; they
    // are not entries, so no column widening applies to them.
    const int x = s_layout.pos.x, y = s_layout.pos.y;
    for (const Button& b : kButtons)
        CreateWindowExA(0, "NPush2", b.text, WS_CHILD | WS_VISIBLE, x + b.dx, y + 20 * b.row, 41, 19, g_rightPopupWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), GetModuleHandleA(nullptr), nullptr);
    s_layout.pos.y += 40;
    s_layout.pos.bottom = std::max(s_layout.pos.bottom, s_layout.pos.y);
    // The popup half of the snap buttons' state.
    static const int kIds[] = {3402, 3403, 3404, 3405, 3406, 3410, 3411, 3412, 3418};
    for (int id : kIds)
        if (HWND c = GetDlgItem(g_rightPopupWnd, id)) SetWindowLongA(c, 4, 0);
    for (const SnapBit& s : kSnapBits)
        if (g_sysParam.LMsFg & s.bit)
            if (HWND c = GetDlgItem(g_rightPopupWnd, s.id)) SetWindowLongA(c, 4, 1);
    InvalidateRect(g_rightPopupWnd, nullptr, TRUE);
}

// A non-zero LANGUAGE picks the English text.
const char* Text(const char* english, const char* japanese) { return g_sysParam.LANGUAGE ? english : japanese; }

}  // namespace

// Centres the popup on the cursor, moves it left to fit the monitor's right edge but not past its
// left edge, and puts its top 2 above the cursor or raises it so its bottom is 2 above the
// monitor's bottom; for example, x 1900, w 200 and right 1920 give x 1720.
POINT PlaceRightPopup(int x, int y, int w, int h, const RECT& monitor) {
    POINT p;
    p.x = x + w / 2 > monitor.right ? monitor.right - w : x - w / 2;
    if (p.x < monitor.left) p.x = monitor.left;
    p.y = y + h > monitor.bottom ? monitor.bottom - h - 2 : y - 2;
    return p;
}

RightPopupLayout GetRightPopupLayout() { return s_layout.pos; }

void ResetRightPopupLayout(int x, int y) {
    s_layout = Layout();
    s_layout.pos.x = x;
    s_layout.pos.y = y;
    s_layout.pos.bottom = y;
    s_dividers.clear();
    s_saved.clear();
}

// A new column puts a divider at the old column's right edge, temporarily y plus 2 high, and moves
// x there plus 5; for example, x 2 and width 80 give a divider at 82 and the new column at 87,
// with y back at 5.
int AddRightPopupItem(HWND parent, int flags, INT_PTR v, const char* text) {
    Layout& l = s_layout;
    if (flags & RPITEM_NEW_COLUMN) {
        CloseColumn();
        HWND divider = CreateWindowExA(0, kDividerClass, "", WS_CHILD | WS_VISIBLE, l.pos.x + l.pos.width, 2, 5,
                                       l.pos.y + 2, g_rightPopupWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (divider) s_dividers.push_back(divider);
        l.pos.x = l.pos.x + l.pos.width + 5;
        l.pos.width = 0;
        l.pos.y = 5;
        l.pos.bottom = std::max(l.pos.bottom, 5);
    }
    // The width grows before the entry is made, so each entry is at least as wide as its own text.
    l.pos.width = std::max(l.pos.width, TextWidth(text));
    HWND owner = l.submenu ? parent : g_rightPopupWnd;
    const int inSubmenu = l.submenu ? -1 : 0;
    HWND entry = nullptr;
    // Submenu entries always go into g_rightPopupWnd and carry the submenu window in
    // RPMENU_SUBMENU, whatever parent was passed.
    if (flags & RPITEM_SUBMENU) {
        entry = CreateEntry(g_rightPopupWnd, kEntryHeight, 0, RPMENU_SUBMENU_ENTRY, reinterpret_cast<HWND>(v), text);
        l.pos.y += kEntryHeight;
    } else if (flags & RPITEM_SEPARATOR) {
        entry = CreateEntry(owner, kSeparatorHeight, inSubmenu, RPMENU_SEPARATOR, nullptr, "");
        l.pos.y += 8;
    } else {
        entry = CreateEntry(owner, kEntryHeight, inSubmenu, static_cast<int>(v), nullptr, text);
        l.pos.y += kEntryHeight;
    }
    if (entry) ShowWindow(entry, SW_SHOWNA);
    l.pos.bottom = std::max(l.pos.bottom, l.pos.y);
    return entry ? 1 : 0;
}

// The entry is added before the layout is saved, so it stays in the outer column; the submenu
// window is created hidden, and its own layout starts at 2, 2.
HWND BeginRightPopupSubmenu(int flags, const char* caption) {
    HWND submenu = CreateWindowExA(0, kPanelClass, "", WS_POPUP, 0, 0, 132, 155, s_ownerView ? s_ownerView : GetMainWnd(),
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    AddRightPopupItem(g_rightPopupWnd, RPITEM_SUBMENU | flags, reinterpret_cast<INT_PTR>(submenu), caption);
    s_saved.push_back(s_layout);
    s_layout = Layout();
    s_layout.pos = RightPopupLayout{2, 2, 0, 2};
    s_layout.submenu = true;
    return submenu;
}

// Closes the submenu's last column, sizes the window to its content plus 4 below, then restores
// the outer layout; with nothing saved, the current layout is kept.
void EndRightPopupSubmenu(HWND submenu) {
    CloseColumn();
    if (submenu)
        SetWindowPos(submenu, nullptr, 0, 0, FinalWidth(s_layout.pos), s_layout.pos.bottom + 4,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!s_saved.empty()) {
        s_layout = s_saved.back();
        s_saved.pop_back();
    }
}

// Replays the system's menu buffer; ReplayPopupMenu returns 1 even when no buffer was allocated.
int AppendUserPopupMenu(HWND target, int flags) {
    PopupBuilder builder(target);
    return ReplayPopupMenu(GetCadSystem().m_popupMenu, flags, builder);
}

int ShowRightPopup(HWND view, LPARAM point, int force) {
    if (!g_rightPopupWnd) return 0;
    // Mode 0 shows nothing and mode 1 leaves the stack out; with right-click-enter on and no
    // force, the OK command 1219 is posted instead of showing the popup.
    const int mode = GetCadSystem().m_configData.Menu.RightMenuMode;
    if (mode == 0) return 0;
    if (mode == 1) g_stackEnabled = 0;
    if (g_rightClickEnter == 1 && force != 1) {
        PostMessageA(GetMainWnd(), WM_COMMAND, 1219, 0);
        return 0;
    }
    // A popup still shown is torn down first, since its layout and children are rebuilt from
    // scratch.
    if (g_rightPopupShown) Dismiss(g_rightPopupWnd);
    if (g_cmdEvent.mask & PEV_TRACK) UpdateDragPreview(GetActiveView(), 0, 0, 1);

    ResetRightPopupLayout(2, 5);
    s_ownerView = view;
    g_rightPopupShown = 1;
    g_pboxBuildFloating = 1;
    BuildBoxCopy();
    g_pboxBuildFloating = 0;
    // Menu entries start at the top again, in the column placed right of the box copy.
    s_layout.pos.y = 5;

    const bool stack = IsRunningWithStack();
    // With stack entries shown, the history submenu opens a new column after them.
    const int columnFlag = stack ? RPITEM_NEW_COLUMN : 0;
    if (stack) AddStackEntries();

    // g_popupHideFlags bits: 4 hides the history, 1 OK, 2 Cancel, and 8 the user menu.
    if (!(g_popupHideFlags & 4)) {
        HWND history = BeginRightPopupSubmenu(columnFlag, Text("Stack Command", "コマンド履歴"));
        AppendRecentCmdMenu(history);
        EndRightPopupSubmenu(history);
        AddRightPopupItem(g_rightPopupWnd, RPITEM_SEPARATOR, 0, "");
    }
    if (IsCmdActive()) {
        if (!(g_popupHideFlags & 1)) AddRightPopupItem(g_rightPopupWnd, 0, 1219, Text("OK - [ ENTER ]", "完了 - [ ENTER ]"));
        if (!(g_popupHideFlags & 2)) AddRightPopupItem(g_rightPopupWnd, 0, 1211, Text("Cancel - [  ESC  ]", "[  ESC  ]"));
        AddRightPopupItem(g_rightPopupWnd, 0, 1305, Text("End of COMMAND", "コマンド終了"));
        AddRightPopupItem(g_rightPopupWnd, RPITEM_SEPARATOR, 0, "");
    }
    if (!(g_popupHideFlags & 8)) AppendUserPopupMenu(g_rightPopupWnd, 0);
    if (g_sysParam.RMENU_SNAP == 1) AddSnapButtons();
    // Closes the last column so its entries are widened before the final size is taken.
    CloseColumn();

    const int w = FinalWidth(s_layout.pos);
    const int h = s_layout.pos.bottom + 4;
    POINT cursor = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    if (view) ClientToScreen(view, &cursor);
    RECT monitor = {};
    GetMonitorRectAt(cursor.x, cursor.y, &monitor, 0);
    const POINT at = PlaceRightPopup(cursor.x, cursor.y, w, h, monitor);
    // Dividers are stretched to the full popup height, at least kMinCopyBottom.
    for (HWND divider : s_dividers)
        SetWindowPos(divider, nullptr, 0, 0, 5, std::max(s_layout.pos.bottom, kMinCopyBottom),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(g_rightPopupWnd, HWND_TOP, at.x, at.y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(g_rightPopupWnd, nullptr, TRUE);
    // The popup is shown without activation, and activation goes back to the main window.
    if (HWND main = GetMainWnd()) SetActiveWindow(main);
    return 1;
}

// Returns 0 when no popup is shown; hides it at once and leaves the teardown to the posted
// message.
int CloseRightPopup() {
    if (!g_rightPopupShown || !g_rightPopupWnd) return 0;
    ShowWindow(g_rightPopupWnd, SW_HIDE);
    PostMessageA(g_rightPopupWnd, CWM_POPUP_DISMISS, 0, 0);
    return 1;
}

int CreateRightPopupWindow(HWND hWndMain, HINSTANCE hInstance) {
    // A frame made without the start-up (as the tests make theirs) still gets its popup.
    WNDCLASSA known = {};
    // The classes are registered here only when the panel class is not yet known.
    if (!GetClassInfoA(hInstance, kPanelClass, &known)) RegisterRightPopupClasses(hInstance);
    g_rightPopupWnd = CreateWindowExA(0, kPanelClass, "", WS_POPUP, 0, 0, 132, 155, hWndMain, nullptr, hInstance, nullptr);
    return g_rightPopupWnd ? 1 : 0;
}

// Both classes share style, 8 extra bytes, cursor and grey background; returns 0 if either fails,
// and a failed divider class leaves the panel class registered.
int RegisterRightPopupClasses(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    wc.cbWndExtra = 8;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpfnWndProc = PanelProc;
    wc.lpszClassName = kPanelClass;
    if (!RegisterClassA(&wc)) return 0;
    wc.lpfnWndProc = DividerProc;
    wc.lpszClassName = kDividerClass;
    return RegisterClassA(&wc) ? 1 : 0;
}

int UnregisterRightPopupClasses(HINSTANCE instance) {
    // Both classes are tried even when the first fails.
    int ok = UnregisterClassA(kPanelClass, instance) ? 1 : 0;
    if (!UnregisterClassA(kDividerClass, instance)) ok = 0;
    return ok;
}
