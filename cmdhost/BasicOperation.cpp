/*
 * Dispatches basic-operation ids from two sources: tool-panel commands (the panel twin,
 * ExecutePanelBasicFunction) and assigned keys (the key twin, ExecuteBasicFunction reached through
 * ExecuteAssignedKey). Each call builds a short-lived BasicOperation with the main window and a
 * twin flag, and its Run moves the keyboard cursor, scrolls, zooms, posts undo/redo and other
 * commands, or hands the attribute ids to ValueFunction. ValueFunction edits the active view's
 * default attributes and records that view in s_recordedView, which the redraw and fit operations
 * then target through TargetView. Keystrokes become bracketed names appended to g_keyPending.name
 * with modifier bits, and ExecuteAssignedKey looks the pair up in g_keyAssignTable. The two
 * direction-search flags arm the next arrow to search instead of moving.
 */
#include "cmdhost/BasicOperation.h"

#include <cstdio>
#include <cstring>

#include "cmdhost/CadCmdDisp.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "cmdhost/InterruptCmdRun.h"
#include "cmdhost/PointSnaps.h"
#include "core/CadSystem.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/DocumentServices.h"
#include "panels/PanelCheckButton.h"
#include "panels/ToolPanel.h"
#include "pbox/LineEndList.h"
#include "view/CadStatusBar.h"
#include "view/DirectionalSearch.h"
#include "view/KeyCursor.h"
#include "view/LayoutView.h"
#include "view/Redraw.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

// Scanned in order by ExecuteAssignedKey; while count is 0 no key sequence can match.
KeyAssignTable g_keyAssignTable = {nullptr, 0};
// The modifier bits and joined key names typed since the last match or miss; ExecuteAssignedKey
// compares both against the table.
KeyPending g_keyPending = {0, ""};
// Armed by the key twin (Ctrl+arrow when CURMOVE_CTRL is set, a missed "[=]", or 3054); the next
// arrow then searches instead of moving.
int g_keyDirSearch = 0;
// The panel twin's own arming flag, read by others through IsDirSearchArmed.
int g_dirSearchArmed = 0;

namespace {

// This id is also in kToolButtons, so it can arrive here as a forwarded button.
constexpr UINT kToolKeyCursorButton = 3406;
constexpr int kToolMidPointButton = 3999;
// Ids from here up to 3999 save the configuration; this first one does nothing else.
constexpr UINT kFirstSettingsSaveId = 3800;
constexpr UINT kCmdInteractiveZoom = 1205;
constexpr UINT kCmdPBoxEnter = 1219;

// Tool-panel buttons forwarded with lParam 0, and those forwarded with the button's window.
constexpr UINT kToolButtons[] = {3310, 3311, 3313, 3314, 3404, 3405, 3406, 3410, 3411, 3412, 3418, 3516, 3989};
// Forwarded with the button's own handle as lParam, looked up with GetDlgItem.
constexpr UINT kToolButtonsWithWindow[] = {3408, 3409, 3999};

// Keyboard-cursor directions of MoveKeyCursor.
constexpr int kMoveRight = 1, kMoveLeft = 2, kMoveUp = 3, kMoveDown = 4;

// The view the value functions last acted on; the redraw and fit operations
// act on it while it is still open.
HWND s_recordedView = nullptr;

// A stale handle can be reused by another window, so membership in g_viewList is checked as well
// as IsWindow.
bool IsOpenView(HWND view) {
    if (!view || !IsWindow(view)) return false;
    for (HWND v : g_viewList)
        if (v == view) return true;
    return false;
}

// The recorded view while it is still open, else the active view.
HWND TargetView() { return IsOpenView(s_recordedView) ? s_recordedView : GetActiveView(); }

// Without a status bar the message is dropped.
void SendToPromptBar(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, msg, wParam, lParam);
}

// Wraps by one step only: Wrap(257, 1, 256) gives 1 and Wrap(0, 1, 256) gives 256, but Wrap(300,
// 1, 256) also gives 1 rather than a modulo.
int Wrap(int value, int low, int high) {
    if (value > high) return low;
    if (value < low) return high;
    return value;
}

// Remembers the view so that later value functions pass their needsRecorded check and 3038/3041
// act on it.
void RecordAttrChange(HWND view) {
    s_recordedView = view;
    NotifyAttrChanged();
}

// Both twins of the operations; the key twin differs where the comments say.
class BasicOperation {
public:
    // Built per call; holds nothing beyond the call.
    BasicOperation(HWND main, bool keyTwin) : m_main(main), m_keyTwin(keyTwin) {}

    // 1 when the id is a basic operation.
    int Run(UINT id);

private:
    // A reference, so callers can both read and clear the flag of their own twin.
    int& DirFlag() { return m_keyTwin ? g_keyDirSearch : g_dirSearchArmed; }
    // The panel twin goes through EnsureKeyCursorOn, which presses the panel button so it stays in
    // step and does nothing without an active view; the key twin enters the mode directly.
    void CursorOn() {
        if (m_keyTwin)
            EnterKeyCursorMode();
        else
            EnsureKeyCursorOn();
    }
    // Without a main window the message is dropped.
    void Post(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        if (m_main) PostMessageA(m_main, msg, wParam, lParam);
    }
    void Arrow(const char* direction, UINT bar, WPARAM code, int move);
    void MoveCursor(int direction, double distance) {
        CursorOn();
        MoveKeyCursor(direction, distance);
    }
    void SnapCursor(int (*snap)(const double*, double*, ElementMark*));
    int ValueFunction(UINT id);

    HWND m_main;
    bool m_keyTwin;
};

// Three cases in order: an armed search jumps the cursor to the element found, no key cursor
// scrolls the active view by one line, otherwise the cursor moves by the number typed in the
// status bar.
void BasicOperation::Arrow(const char* direction, UINT bar, WPARAM code, int move) {
    if (DirFlag()) {
        double pt[3] = {};
        if (FindElementInDirection(direction, pt)) {
            CursorOn();
            SetKeyCursorPoint(pt[0], pt[1], 0.0);
        }
        // Cleared whether or not an element was found, so each arming serves one arrow.
        DirFlag() = 0;
        return;
    }
    if (!IsKeyCursorMode()) {
        if (HWND view = GetActiveView()) PostMessageA(view, bar, code, 0);
        return;
    }
    MoveCursor(move, GetStatusBarInputDouble());
}

// Any failure (no cursor point, no snap) leaves the cursor and its mode untouched.
void BasicOperation::SnapCursor(int (*snap)(const double*, double*, ElementMark*)) {
    double pt[3] = {}, out[3] = {};
    if (!GetCursorDrawPoint(&pt[0], &pt[1])) return;
    if (!snap(pt, out, nullptr)) return;
    CursorOn();
    SetKeyCursorPoint(out[0], out[1], out[2]);
}

int BasicOperation::ValueFunction(UINT id) {
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    // Without view info the id counts as taken but nothing changes.
    if (!r) return 1;
    // These wait for a view recorded by an earlier value function.
    const bool needsRecorded = id == 3036 || id == 3044 || id == 3045 || id == 3046;
    // 3036 and 3044–3046 do nothing until an earlier value function has recorded a view that is
    // still open.
    if (needsRecorded && !IsOpenView(s_recordedView)) return 1;
    const double step = GetStatusBarInputDouble();
    const long number = GetStatusBarInputLong();
    switch (id) {
    case 3023: r->defColor = Wrap(r->defColor + 1, 1, 256); break;
    case 3027: r->defColor = Wrap(r->defColor - 1, 1, 256); break;
    case 3024: r->defLineType = Wrap(r->defLineType + 1, 0, 31); break;
    case 3028: r->defLineType = Wrap(r->defLineType - 1, 0, 31); break;
    case 3025: r->defAttr[0] = Wrap(r->defAttr[0] + 1, 0, 15); break;
    case 3029: r->defAttr[0] = Wrap(r->defAttr[0] - 1, 0, 15); break;
    case 3026:
    case 3030: return 1;
    // A negative typed number keeps the current value; a large one wraps once, so 300 gives 1.
    case 3031: r->defColor = Wrap(number >= 0 ? static_cast<int>(number) : r->defColor, 1, 256); break;
    case 3032: r->defLineType = Wrap(number >= 0 ? static_cast<int>(number) : r->defLineType, 0, 31); break;
    case 3033: r->defAttr[0] = Wrap(number >= 0 ? static_cast<int>(number) : r->defAttr[0], 0, 15); break;
    // Steps to the next position of the line-end list and stores the type found there.
    case 3034: r->defAttr[1] = LineEndTypeFromListPos(LineEndListPosFromType(r->defAttr[1]) + 1); break;
    case 3035: r->defAttr[2] = LineEndTypeFromListPos(LineEndListPosFromType(r->defAttr[2]) + 1); break;
    case 3036:
    case 3044:
    case 3045:
        // Height must be positive, width ratio in (0, 10]; spacing takes any value.
        if (id == 3036 && step > 0.0) r->text.height = step;
        if (id == 3044) r->text.spacing = step;
        if (id == 3045 && step > 0.0 && step <= 10.0) r->text.widthRatio = step;
        StubReturnOne();
        StubReturnOne();
        g_cmdEvent.event = PEV_INFO;
        break;
    case 3046:
        // The layer is set only for 0 to 255, truncated: 3.7 gives layer 3.
        if (step >= 0.0 && step <= 255.0) GetCadSystem().SetCurrentLayer(GetCurrentPage(), static_cast<int>(step));
        RefreshToolPanelLayers();
        g_cmdEvent.event = PEV_INFO;
        break;
    default: return 0;
    }
    // Reached only through a break; 3026 and 3030 return before it and record no view.
    RecordAttrChange(view);
    return 1;
}

int BasicOperation::Run(UINT id) {
    // The attribute ids go to ValueFunction, which answers for them.
    if ((id >= 3023 && id <= 3036) || (id >= 3044 && id <= 3046)) return ValueFunction(id);
    const double step = GetStatusBarInputDouble();
    switch (id) {
    case 3000:
        if (m_keyTwin)
            ToggleKeyCursorMode();
        else
            ToggleKeyCursorButton(1);
        return 1;
    case 3001: Arrow("UP", WM_VSCROLL, SB_LINEUP, kMoveUp); return 1;
    case 3002: Arrow("DOWN", WM_VSCROLL, SB_LINEDOWN, kMoveDown); return 1;
    case 3003: Arrow("LEFT", WM_HSCROLL, SB_LINELEFT, kMoveLeft); return 1;
    case 3004: Arrow("RIGHT", WM_HSCROLL, SB_LINERIGHT, kMoveRight); return 1;
    case 3005: MoveCursor(kMoveUp, step); return 1;
    case 3006: MoveCursor(kMoveDown, step); return 1;
    case 3007: MoveCursor(kMoveLeft, step); return 1;
    case 3008: MoveCursor(kMoveRight, step); return 1;
    // One pixel's worth of drawing units, so the cursor moves one screen pixel at any zoom.
    case 3009: MoveCursor(kMoveUp, GetViewUnitsPerPixel()); return 1;
    case 3010: MoveCursor(kMoveDown, GetViewUnitsPerPixel()); return 1;
    case 3011: MoveCursor(kMoveLeft, GetViewUnitsPerPixel()); return 1;
    case 3012: MoveCursor(kMoveRight, GetViewUnitsPerPixel()); return 1;
    case 3013:
        CursorOn();
        ResetKeyCursor();
        return 1;
    case 3014: SnapCursor(SnapEndPoint); return 1;
    case 3015: SnapCursor(SnapCrossPoint); return 1;
    case 3016: SnapCursor(SnapMidPoint); return 1;
    case 3017:
        // Both twins clear the typed number.
        SendToPromptBar(CWM_STATUS_TEXT, kStatusTyped, 0);
        return 1;
    case 3018: Post(CWM_DB_REDO); return 1;
    case 3019: Post(CWM_DB_UNDO); return 1;
    case 3020:
        CursorOn();
        g_cmdEvent.event = PEV_LDOWN;
        return 1;
    case 3021:
        g_cmdEvent.event = PEV_ESC;
        if (!m_keyTwin) SendToPromptBar(WM_COMMAND, kStatusCmdReset, 0);
        return 1;
    case 3022:
        if (m_main) SendMessageA(m_main, CWM_CMD_ABORT, 0, 0);
        return 1;
    case 3037: SetKeyCursorStep(step); return 1;
    case 3038: {
        // The drag preview is erased before the fit so it is not left drawn at the old scale; the
        // layout view is repainted too when it is visible.
        HWND view = TargetView();
        if (!view) return 1;
        UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
        FitViewToPaperOf(view);
        UpdateWindow(view);
        g_viewsDirty = 1;
        if (g_layoutViewWnd && IsWindowVisible(g_layoutViewWnd)) {
            InvalidateRect(g_layoutViewWnd, nullptr, TRUE);
            UpdateWindow(g_layoutViewWnd);
        }
        return 1;
    }
    case 3039: PanView(0); return 1;
    // The typed factor is truncated: 2.5 zooms by 2.
    case 3040: ZoomInView(1, static_cast<double>(static_cast<int>(step))); return 1;
    case 3041: {
        HWND view = TargetView();
        if (!view) return 1;
        UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
        g_cmdEvent.event = PEV_REDRAW;
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
        return 1;
    }
    case 3042: Post(WM_COMMAND, kCmdInteractiveZoom); return 1;
    case 3043: ZoomOutView(1, static_cast<double>(static_cast<int>(step))); return 1;
    case 3047: Post(CWM_LAYOUT_TOGGLE); return 1;
    case 3048:
        if (HWND view = GetActiveView()) UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
        Post(WM_COMMAND, kCmdPBoxEnter);
        return 1;
    case 3049: Post(CWM_LOUPE_TOGGLE); return 1;
    case 3050:
    case 3051:
    case 3052:
    case 3053:
        if (HWND view = GetActiveView()) {
            const UINT bar = id <= 3051 ? WM_HSCROLL : WM_VSCROLL;
            const WPARAM code = (id == 3050 || id == 3052) ? SB_LINEUP : SB_LINEDOWN;  // LINELEFT/RIGHT share the codes
            PostMessageA(view, bar, code, 0);
        }
        return 1;
    // For the key twin ExecuteBasicFunction returns 0 for this id, so ExecuteAssignedKey leaves
    // the flag armed.
    case 3054: DirFlag() = 1; return 1;
    default: return 0;
    }
}

// Forwards a tool-panel button id: 1 when it is one.
int ForwardToolButton(UINT id) {
    // Returns 1 for a listed id even when there is no tool panel to receive it.
    HWND tool = GetToolPanelWnd();
    for (UINT b : kToolButtons)
        if (b == id) {
            if (tool) PostMessageA(tool, WM_COMMAND, id, 0);
            return 1;
        }
    for (UINT b : kToolButtonsWithWindow)
        if (b == id) {
            if (tool) PostMessageA(tool, WM_COMMAND, id, reinterpret_cast<LPARAM>(GetDlgItem(tool, id)));
            return 1;
        }
    return 0;
}

}  // namespace

// ---- the panel twin ----

int ExecutePanelBasicFunction(UINT id, HWND hWnd, LPARAM) {
    // The save happens before the other checks, so ids in this range can still go on to Run or
    // ForwardToolButton.
    if (id >= kFirstSettingsSaveId && id <= 3999) {
        GetCadSystem().SaveConfigData(static_cast<int>(id));
        if (id == kFirstSettingsSaveId) return 1;
    }
    // Ids past the basic operations go to the tool panel, or are refused.
    if (id > kLastBasicOperation) return ForwardToolButton(id);
    int taken = BasicOperation(hWnd, false).Run(id);
    // 3001 also goes on to the frame's own handler, which refreshes the
    // cursor parts of every drawing window.
    return id == 3001 ? 0 : taken;
}

int RunPanelBasicFunction(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    // The frame gets CWM_CMD_STATE with 1 before the operation and 0 after it.
    const UINT id = LOWORD(wParam);
    if (hWnd) SendMessageA(hWnd, CWM_CMD_STATE, id, 1);
    int result = ExecutePanelBasicFunction(id, hWnd, lParam);
    if (hWnd) SendMessageA(hWnd, CWM_CMD_STATE, id, 0);
    return result;
}

int IsDirSearchArmed() { return g_dirSearchArmed; }

void SendToolPanelCommand(UINT id) {
    if (HWND tool = GetToolPanelWnd()) SendMessageA(tool, WM_COMMAND, id, 0);
}

int IsToolPanelButtonDown() {
    HWND panel = GetToolPanelWnd();
    HWND button = panel ? GetDlgItem(panel, kToolMidPointButton) : nullptr;
    // A missing panel or button reads as pressed.
    return button ? (GetCheckButtonOn(button) != 0 ? 1 : 0) : 1;
}

void RepaintWindow(HWND window) {
    if (!window || !IsWindow(window)) return;
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void ToggleKeyCursorButton(int code) {
    const int before = IsKeyCursorMode();
    // The code travels in the high word of wParam beside the button id.
    if (HWND tool = GetToolPanelWnd()) SendMessageA(tool, WM_COMMAND, MAKEWPARAM(kToolKeyCursorButton, code), 0);
    // A panel without the button leaves the mode as it was: switch it here.
    if (IsKeyCursorMode() == before) ToggleKeyCursorMode();
}

int EnsureKeyCursorOn() {
    // Returns 0 only when there is no active view; otherwise the panel button is tried first so
    // that it stays in step.
    if (!GetActiveView()) return 0;
    if (IsKeyCursorMode()) return 1;
    SendToolPanelCommand(kToolKeyCursorButton);
    if (!IsKeyCursorMode()) EnterKeyCursorMode();
    return 1;
}

// ---- the key twin ----

int ExecuteBasicFunction(int, int id) {
    HWND main = GetMainWnd();
    // 4000–39999 run as view commands and 1200–1500 as interrupt commands; everything else is a
    // basic operation.
    if (id >= 4000 && id <= 39999) {
        RunCmdFromView(nullptr, static_cast<WPARAM>(id), nullptr);
        return 1;
    }
    if (id >= 1200 && id <= 1500) {
        RunInterruptCmd(main, static_cast<WPARAM>(id), 0);
        return 1;
    }
    BasicOperation(main, true).Run(static_cast<UINT>(id));
    return id == 3054 ? 0 : 1;
}

namespace {

struct KeyNameRow {
    WPARAM key;
    const char* name;
};
// Names for non-character keys; letters otherwise come through HandleAssignedKeyChar, but 'V' is
// also named on key-down.
constexpr KeyNameRow kKeyNames[] = {
    {VK_ESCAPE, "[ESCAPE]"}, {VK_PRIOR, "[RU]"},       {VK_NEXT, "[RD]"},       {VK_DELETE, "[DEL]"},
    {VK_BACK, "[BS]"},       {VK_TAB, "[TAB]"},        {VK_RETURN, "[RET]"},    {VK_PAUSE, "[PAUSE]"},
    {VK_SPACE, "[SPACE]"},   {VK_END, "[END]"},        {VK_LEFT, "[LEFT]"},     {VK_UP, "[UP]"},
    {VK_RIGHT, "[RIGHT]"},   {VK_DOWN, "[DOWN]"},      {VK_EXECUTE, "[EXECUTE]"}, {VK_INSERT, "[INS]"},
    {VK_HELP, "[HELP]"},     {'V', "[V]"},             {VK_HOME, "[HOME]"},
};

// A negative GetAsyncKeyState means the key is held right now.
BYTE HeldModifiers() {
    BYTE bits = 0;
    if (GetAsyncKeyState(VK_SHIFT) < 0) bits |= kKeyModShift;
    if (GetAsyncKeyState(VK_CONTROL) < 0) bits |= kKeyModCtrl;
    if (GetAsyncKeyState(VK_MENU) < 0) bits |= kKeyModAlt;
    return bits;
}

// The joined name is cut at kKeyNameSize, so over-long sequences are stored truncated.
void AppendPendingName(const char* name) {
    char joined[kKeyNameSize] = {};
    std::snprintf(joined, sizeof joined, "%s%s", g_keyPending.name, name);
    CopyTextBounded(g_keyPending.name, joined);
}

void ClearPendingName() {
    g_keyPending.name[0] = '\0';
    ClearKeySequenceEcho(GetStatusBarWnd());
}

}  // namespace

// F1 to F24 become "[F1]" to "[F24]", which fits in fname; with Ctrl held, an arrow arms the
// search instead of adding modifier bits, so the name stays "[UP]" with no Ctrl bit.
LRESULT HandleAssignedKeyDown(HWND, WPARAM key, LPARAM) {
    const char* name = nullptr;
    char fname[8] = {};
    if (key >= VK_F1 && key <= VK_F24) {
        std::snprintf(fname, sizeof fname, "[F%ld]", static_cast<long>(key - VK_F1 + 1));
        name = fname;
    }
    for (const KeyNameRow& row : kKeyNames)
        if (row.key == key) name = row.name;
    if (name) {
        AppendPendingName(name);
        const bool arrow = key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
        if (arrow && GetAsyncKeyState(VK_CONTROL) < 0 && g_sysParam.CURMOVE_CTRL != 0)
            g_keyDirSearch = 1;
        else
            g_keyPending.modifier |= HeldModifiers();
    }
    // Called for every key down, even one with no name, so an unnamed key runs the lookup on the
    // pending sequence as it stands.
    return ExecuteAssignedKey();
}

int HandleAssignedKeyChar(HWND, WPARAM character, LPARAM) {
    int ch = static_cast<int>(character);
    // Folds letters to upper case, so 'a' and 'A' give the same name "[A]".
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    if (ch >= 32 && ch <= 126) {
        // A point while a number is being typed is its decimal point; otherwise it is the key name
        // "[.]" with the modifiers reset.
        if (ch == '.') {
            if (HasStatusBarInput()) {
                SendToPromptBar(CWM_STATUS_TEXT, kStatusTyped, '.');
            } else {
                g_keyPending.modifier = 0;
                AppendPendingName("[.]");
            }
        } else if (ch == '-') {
            g_keyPending.modifier = kKeyModNumeric;
            SendToPromptBar(CWM_STATUS_TEXT, kStatusTyped, 0);
            SendToPromptBar(CWM_STATUS_TEXT, kStatusTyped, '-');
        } else if (ch >= '0' && ch <= '9') {
            g_keyPending.modifier = kKeyModNumeric;
            SendToPromptBar(CWM_STATUS_TEXT, kStatusTyped, ch);
        } else {
            char name[8] = {};
            std::snprintf(name, sizeof name, "[%c]", ch);
            AppendPendingName(name);
            // Held modifiers are added only for letters; other symbols such as "[=]" keep just the
            // bits already pending.
            if (ch >= 'A' && ch <= 'Z') g_keyPending.modifier |= HeldModifiers();
        }
    }
    ExecuteAssignedKey();
    return 1;
}

// The first entry whose modifier and name both match exactly runs; the name is cleared after it.
int ExecuteAssignedKey() {
    for (int i = 0; i < g_keyAssignTable.count; ++i) {
        const KeyAssignEntry& e = g_keyAssignTable.entries[i];
        if (e.modifier != g_keyPending.modifier || std::strncmp(e.name, g_keyPending.name, kKeyNameSize) != 0)
            continue;
        int r = ExecuteBasicFunction(g_keyPending.modifier, e.id);
        ClearPendingName();
        // Only 3054 returns 0 here, which keeps a direction search armed for the next key.
        if (r != 0) g_keyDirSearch = 0;
        return 1;
    }
    // While digits are being typed and no name is pending, nothing is cleared and the sequence
    // keeps waiting.
    if ((g_keyPending.modifier & kKeyModNumeric) && g_keyPending.name[0] == '\0') return 1;
    // On a miss, "[=]" arms the direction search and anything else disarms it; the pending
    // modifier and name are then reset.
    g_keyDirSearch = std::strcmp(g_keyPending.name, "[=]") == 0 ? 1 : 0;
    g_keyPending.modifier = 0;
    ClearPendingName();
    return 0;
}
