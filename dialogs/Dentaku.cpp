/*
 * Runs the calculator pop-up through one global DentakuState holding the CDentakuCalc, the window,
 * the display control and the owner, since only one calculator is open at a time. RunDentaku
 * resets that state, disables the owner, creates the window and pumps messages until DentakuProc
 * destroys it. Key presses, mouse clicks and typed characters are turned into WM_COMMAND messages
 * carrying a key's command. OnCommand feeds those to the calculator and turns the outcome into a
 * display update, a message box or closing. g_calcKeys holds each key's rectangle and pressed
 * state, copied from DentakuKeyLayout, and serves both painting and hit tests.
 */
#include "dialogs/Dentaku.h"

#include <algorithm>
#include <cstring>

#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/SysParam.h"
#include "dialogs/DentakuCalc.h"
#include "pbox/RoundButtonFace.h"
#include "platform/Handles.h"
#include "view/MonitorRects.h"

namespace {

const char kClassName[] = "DENTAKU";
constexpr int kDisplayId = 1000;
// Indices into g_calcKeys in DentakuKeyLayout order; indices 13 and 14 are the multiply and minus
// keys.
constexpr int kKeyOk = 17, kKeyCancel = 18, kKeyClear = 16;
constexpr int kKeyPoint = 10, kKeyEquals = 11, kKeyDivide = 12, kKeyPlus = 15;

// The state of the one calculator (it is modal and never nested).
struct DentakuState {
    CDentakuCalc calc;
    HWND wnd = nullptr;
    HWND display = nullptr;
    HFONT displayFont = nullptr;
    HWND owner = nullptr;
    // Set from the start of RunDentaku until the window closes; while set, a second RunDentaku
    // returns 0 at once.
    int active = 0;
    // What RunDentaku returns: Close sets 1 or 0, and it stays 0 when the window goes through
    // WM_CLOSE.
    int result = 0;
    // Set when a typed operator character is shown down; OnDentakuChar ignores further characters
    // until a key-up or a division by zero clears it.
    int keyHeld = 0;
    // Index of the key held by the mouse, -1 for none; OnPaint draws only this key down.
    int pressedKey = -1;
    // The window caption, also the title of the refusal message box.
    char title[32] = "";
};
DentakuState s_calc;

// Places a key on a 31-pixel grid starting at (5, 38), 30 pixels wide, with inclusive right and
// bottom; rows lets a key span rows. Row 2, column 1 gives left 36, top 100, right 66, bottom 130,
// and the plus key at row 2, column 4 over 2 rows reaches bottom 161.
CDentakuButton GridKey(const char* caption, int command, int row, int column, int rows = 1)
{
    CDentakuButton key;
    key.caption = caption;
    key.command = command;
    key.left = 5 + 31 * column;
    key.top = 38 + 31 * row;
    key.right = 5 + 31 * (column + 1) - 1;
    key.bottom = 38 + 31 * (row + rows) - 1;
    return key;
}

CDentakuButton RectKey(const char* caption, int command, int l, int t, int r, int b)
{
    CDentakuButton key;
    key.caption = caption;
    key.command = command;
    key.left = l;
    key.top = t;
    key.right = r;
    key.bottom = b;
    return key;
}

void DrawKey(HDC dc, const CDentakuButton& key, bool pressed)
{
    DrawDentakuKey(dc, key, pressed, ItemTextColor(key.textColor, RGB(50, 50, 50)));
}

// Paints one key at once through a window DC, outside WM_PAINT, and records the pressed state in
// the key; out-of-range indices and a missing window are ignored.
void RedrawKey(int index, bool pressed)
{
    if (index < 0 || index >= kCalcKeyCount || !s_calc.wnd)
        return;
    g_calcKeys[index].set(pressed ? 1 : 0);
    HDC dc = GetDC(s_calc.wnd);
    if (!dc)
        return;
    DrawKey(dc, g_calcKeys[index], pressed);
    ReleaseDC(s_calc.wnd, dc);
}

// Casting each half to short keeps negative coordinates, which arrive while the mouse is captured
// and lies left of or above the client area.
POINT PointOf(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void ShowDisplay()
{
    if (s_calc.display)
        SetWindowTextA(s_calc.display, s_calc.calc.Display());
}

// The owner is enabled before the window is destroyed, so WM_DESTROY can hand it the activation;
// result becomes what RunDentaku returns.
void Close(int result)
{
    s_calc.active = 0;
    s_calc.result = result;
    if (s_calc.owner)
        EnableWindow(s_calc.owner, TRUE);
    DestroyWindow(s_calc.wnd);
}

void OnCommand(HWND hWnd, int command)
{
    // Every command goes to the calculator first; the outcome decides whether the window closes,
    // reports a problem or only shows the new display.
    const CDentakuCalc::Outcome outcome = s_calc.calc.Press(command);
    switch (outcome) {
    case CDentakuCalc::kConfirmed:
        Close(1);
        return;
    case CDentakuCalc::kCancelled:
        Close(0);
        return;
    case CDentakuCalc::kRefused:
        ShowDisplay();
        // The window stays open after a refusal so the user can correct the value.
        MessageBoxA(hWnd, GetMsgText(s_calc.calc.RefusalText()), s_calc.title, MB_ICONERROR);
        return;
    case CDentakuCalc::kDivideByZero:
        ShowDisplay();
        // Keys 0 to 15 (digits, point, equals, the operators and clear) are drawn up before the
        // modal message box appears.
        for (int i = 0; i <= kKeyPlus; ++i)
            RedrawKey(i, false);
        MessageBoxA(hWnd, GetMsgText(7115), GetMsgText(7618), MB_ICONINFORMATION);
        // Clearing keyHeld lets the next typed operator through OnDentakuChar.
        s_calc.keyHeld = 0;
        return;
    default:
        ShowDisplay();
        return;
    }
}

void OnPaint(HWND hWnd)
{
    CPaintDC dc(hWnd);
    RECT rc;
    GetClientRect(hWnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    // Only the mouse-held key is painted down here; keys shown down through the keyboard come back
    // up on a full repaint.
    for (int i = 0; i < kCalcKeyCount; ++i)
        if (g_calcKeys[i].shown)
            DrawKey(dc, g_calcKeys[i], i == s_calc.pressedKey);
    // Frame around the display control, which sits at (3, 7) with size 156 x 26, inside the
    // frame's 1..161 x 1..35.
    DrawDentakuDisplayFrame(dc, RECT{1, 1, 161, 35});
}


void OnKeyDown(HWND hWnd, WPARAM vk)
{
    // Enter only shows the OK key down; the confirm command is posted on key-up, so auto-repeat
    // cannot confirm more than once.
    if (vk == VK_RETURN) {
        RedrawKey(kKeyOk, true);
        return;
    }
    // Escape cancels already on key-down.
    if (vk == VK_ESCAPE) {
        RedrawKey(kKeyCancel, true);
        PostMessageA(hWnd, WM_COMMAND, kCalcCancel, 0);
        return;
    }
    // Digits and C post their command on every WM_KEYDOWN, so auto-repeat enters a digit
    // repeatedly.
    const int key = DentakuKeyOfVirtualKey(vk);
    if (key >= 0) {
        RedrawKey(key, true);
        PostMessageA(hWnd, WM_COMMAND, static_cast<WPARAM>(g_calcKeys[key].command), 0);
    }
}

void OnKeyUp(HWND hWnd, WPARAM vk)
{
    if (vk == VK_RETURN) {
        RedrawKey(kKeyOk, false);
        PostMessageA(hWnd, WM_COMMAND, kCalcOk, 0);
        return;
    }
    if (vk == VK_ESCAPE) {
        RedrawKey(kKeyCancel, false);
        return;
    }
    const int key = DentakuKeyOfVirtualKey(vk);
    if (key >= 0) {
        RedrawKey(key, false);
        return;
    }
    // Any other key-up, such as that of an operator character, releases the operator keys drawn
    // down by OnDentakuChar and clears keyHeld.
    if (s_calc.keyHeld) {
        for (int i : {kKeyPoint, kKeyEquals, kKeyDivide, 13, 14, kKeyPlus})
            RedrawKey(i, false);
        s_calc.keyHeld = 0;
    }
}

// Binds the shared mouse and character handlers to this window's key array and state.
const DentakuKeyInput kKeyInput = {
    [](HWND, int key, bool pressed) { RedrawKey(key, pressed); },
    [](int key) { return g_calcKeys[key].command; },
    &s_calc.pressedKey,
    &s_calc.keyHeld,
};

LRESULT CALLBACK DentakuProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        s_calc.wnd = hWnd;
        // The display font lives as long as the window and is deleted in WM_DESTROY.
        s_calc.displayFont =
            CreateFontA(23, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
        // A right-aligned static control with child id kDisplayId shows the calculator's text.
        s_calc.display = CreateWindowExA(0, "static", "0", WS_CHILD | WS_VISIBLE | SS_RIGHT, 3, 7, 156, 26, hWnd,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDisplayId)),
                                         reinterpret_cast<LPCREATESTRUCTA>(lParam)->hInstance, nullptr);
        if (s_calc.display && s_calc.displayFont)
            SendMessageA(s_calc.display, WM_SETFONT, reinterpret_cast<WPARAM>(s_calc.displayFont), FALSE);
        ShowDisplay();
        return 0;
    case WM_PAINT:
        OnPaint(hWnd);
        return 0;
    case WM_COMMAND:
        OnCommand(hWnd, LOWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hWnd, wParam);
        return 0;
    case WM_KEYUP:
        OnKeyUp(hWnd, wParam);
        return 0;
    case WM_CHAR:
        OnDentakuChar(hWnd, wParam, kKeyInput);
        return 0;
    case WM_LBUTTONDOWN:
        OnDentakuMouseDown(hWnd, DentakuKeyAt(PointOf(lParam)), kKeyInput);
        return 0;
    case WM_LBUTTONUP:
        OnDentakuMouseUp(hWnd, DentakuKeyAt(PointOf(lParam)), kKeyInput);
        return 0;
    // Focus changes return 0 without reaching DefWindowProcA.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return 0;
    // A WM_CLOSE leaves result at 0, re-enables the owner and goes on to DefWindowProcA, which
    // destroys the window.
    case WM_CLOSE:
        s_calc.active = 0;
        if (s_calc.owner)
            EnableWindow(s_calc.owner, TRUE);
        break;
    case WM_DESTROY:
        if (s_calc.displayFont)
            DeleteObject(s_calc.displayFont);
        s_calc.displayFont = nullptr;
        s_calc.display = nullptr;
        s_calc.active = 0;
        // The window that opened the calculator gets the activation back.
        if (s_calc.owner && IsWindow(s_calc.owner))
            SetActiveWindow(s_calc.owner);
        s_calc.wnd = nullptr;
        // GetMessageA blocks until a message comes, and the loop tests IsWindow only after one, so
        // without this post RunDentaku could wait for unrelated input.
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);  // wakes the loop of RunDentaku
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

// The table is a function-local static, built on first use, so g_calcKeys can be initialized from
// it during static initialization; an index outside 0..21 yields the last, hidden entry.
const CDentakuButton& DentakuKeyLayout(int index)
{
    static const CDentakuButton layout[kCalcKeyCount] = {
    GridKey("0", 2000, 3, 0),
    GridKey("1", 2001, 2, 0), GridKey("2", 2002, 2, 1), GridKey("3", 2003, 2, 2),
    GridKey("4", 2004, 1, 0), GridKey("5", 2005, 1, 1), GridKey("6", 2006, 1, 2),
    GridKey("7", 2007, 0, 0), GridKey("8", 2008, 0, 1), GridKey("9", 2009, 0, 2),
    GridKey("・", 2010, 2, 3),
    GridKey("＝", 2011, 3, 3),
    GridKey("÷", 2012, 0, 3),
    GridKey("×", 2013, 1, 3),
    GridKey("－", 2014, 1, 4),
    GridKey("＋", 2015, 2, 4, 2),
    GridKey("C", 2016, 0, 4),
    RectKey("設定", 2017, 5, 173, 70, 203),
    RectKey("取消", 2018, 94, 173, 159, 203),
    GridKey("00", 2019, 3, 1),
    GridKey("000", 2020, 3, 2),
    [] {
        // The 22nd entry is neither drawn nor hit.
        CDentakuButton empty;
        empty.shown = 0;
        return empty;
    }(),
};
    return layout[index >= 0 && index < kCalcKeyCount ? index : kCalcKeyCount - 1];
}

// Working copy of the layout: RedrawKey changes the state field, and RunDentaku sets it back to 0
// for every key.
CDentakuButton g_calcKeys[kCalcKeyCount] = {
    DentakuKeyLayout(0),  DentakuKeyLayout(1),  DentakuKeyLayout(2),  DentakuKeyLayout(3),  DentakuKeyLayout(4),
    DentakuKeyLayout(5),  DentakuKeyLayout(6),  DentakuKeyLayout(7),  DentakuKeyLayout(8),  DentakuKeyLayout(9),
    DentakuKeyLayout(10), DentakuKeyLayout(11), DentakuKeyLayout(12), DentakuKeyLayout(13), DentakuKeyLayout(14),
    DentakuKeyLayout(15), DentakuKeyLayout(16), DentakuKeyLayout(17), DentakuKeyLayout(18), DentakuKeyLayout(19),
    DentakuKeyLayout(20), DentakuKeyLayout(21),
};

void DrawDentakuKey(HDC dc, const CDentakuButton& key, bool pressed, COLORREF textColor)
{
    // Key rectangles are inclusive, so right and bottom get 1 added for the exclusive RECT.
    const RECT rc = {key.left, key.top, key.right + 1, key.bottom + 1};
    DrawButtonFaceState(dc, rc, key.enabled != 0, pressed, key.pressedColor);
    // A font sized to the key's height is created on each draw.
    CFontHandle font(CreateFontA(FaceFontHeight(rc.bottom - rc.top), 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                                 0, 0, key.faceName));
    DrawFaceCaption(dc, rc, key.caption, font, key.enabled ? textColor : GetSysColor(COLOR_GRAYTEXT));
}

// Main-keyboard and numeric-keypad digits map to key indices 0 to 9 and the letter C to clear;
// VK_NUMPAD7, for example, gives 7.
int DentakuKeyOfVirtualKey(WPARAM vk)
{
    if (vk >= '0' && vk <= '9')
        return static_cast<int>(vk - '0');
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<int>(vk - VK_NUMPAD0);
    if (vk == 'C')
        return kKeyClear;
    return -1;
}

int DentakuKeyOfChar(WPARAM ch)
{
    // Only operator characters are mapped; digits return -1 here, so the WM_CHAR that follows a
    // digit's WM_KEYDOWN does not enter it a second time.
    switch (ch) {
    case '*': return 13;
    case '+': return kKeyPlus;
    case '-': return 14;
    case '.': return kKeyPoint;
    case '/': return kKeyDivide;
    case '=': return kKeyEquals;
    default: return -1;
    }
}

void OnDentakuMouseDown(HWND wnd, int key, const DentakuKeyInput& input)
{
    if (key < 0)
        return;
    // With the mouse captured, the button-up arrives even when it is released outside the window.
    SetCapture(wnd);
    *input.pressedKey = key;
    input.redraw(wnd, key, true);
}

void OnDentakuMouseUp(HWND wnd, int keyAtMouse, const DentakuKeyInput& input)
{
    const int key = *input.pressedKey;
    if (key < 0)
        return;
    ReleaseCapture();
    *input.pressedKey = -1;
    input.redraw(wnd, key, false);
    // A click counts only when it is released over the key it started on; dragging off cancels it.
    if (keyAtMouse == key)
        PostMessageA(wnd, WM_COMMAND, static_cast<WPARAM>(input.command(key)), 0);
}

void OnDentakuChar(HWND wnd, WPARAM ch, const DentakuKeyInput& input)
{
    const int key = DentakuKeyOfChar(ch);
    if (key < 0 || *input.keyHeld)
        return;  // no auto-repeat of an operator
    input.redraw(wnd, key, true);
    PostMessageA(wnd, WM_COMMAND, static_cast<WPARAM>(input.command(key)), 0);
    *input.keyHeld = 1;
}

void DrawDentakuDisplayFrame(HDC dc, const RECT& frame)
{
    // The null brush leaves only the outline; the previous objects are selected back so the pen is
    // out of the DC when its handle object releases it.
    CPenHandle pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

int DentakuKeyAt(POINT pt)
{
    // Hit checks shown, so hidden keys never match.
    for (int i = 0; i < kCalcKeyCount; ++i)
        if (g_calcKeys[i].Hit(pt))
            return i;
    return -1;
}

void DentakuTitle(const char* title, char (&out)[32])
{
    // A null or empty title falls back to the default caption.
    const char* text = title && *title ? title : "数値入力";
    // SjisCut gives the byte count to copy, at most 31, so the terminator fits.
    const size_t n = SjisCut(text, std::strlen(text), sizeof out - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Centres the window horizontally on the cursor with the cursor about four fifths down it, kept
// inside the monitor area. With w 176, h 241 and cursor (500, 400) on a 1920 x 1080 monitor: x =
// 500 - 88 = 412 and y = 400 - 4 * 48 = 208; with cursor.x 1900, 1900 + 88 passes the right edge,
// so x = 1920 - 176 = 1744.
POINT PlaceDentaku(POINT cursor, const RECT& monitor, int w, int h)
{
    POINT at;
    if (cursor.x + w / 2 > monitor.right)
        at.x = monitor.right - w;
    else
        at.x = (std::max<int>)(cursor.x - w / 2, monitor.left + GetSystemMetrics(SM_CXDLGFRAME));
    if (cursor.y + h / 5 > monitor.bottom)
        at.y = monitor.bottom - h;
    else
        at.y = (std::max<int>)(cursor.y - 4 * (h / 5), monitor.top + GetSystemMetrics(SM_CYDLGFRAME));
    return at;
}

int RegisterDentaku(HINSTANCE hInstance)
{
    WNDCLASSA wc = {};
    // CS_SAVEBITS lets the system restore what the pop-up covered without repainting the windows
    // beneath.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    wc.lpfnWndProc = DentakuProc;
    wc.cbWndExtra = 4;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) ? 1 : 0;
}

int UnregisterDentaku(HINSTANCE hInstance)
{
    return UnregisterClassA(kClassName, hInstance) ? 1 : 0;
}

int RunDentaku(HWND owner, int mode, const char* title, char* text)
{
    // Kinds 0 and 7 open nothing, and a call while a calculator is open returns 0 at once.
    if (mode == 0 || mode == 7 || s_calc.active)
        return 0;
    s_calc.calc.Reset(mode);
    s_calc.pressedKey = -1;
    s_calc.keyHeld = 0;
    s_calc.result = 0;
    s_calc.active = 1;
    s_calc.owner = owner;
    DentakuTitle(title, s_calc.title);
    // Clears pressed states left from a previous run.
    for (CDentakuButton& key : g_calcKeys)
        key.state = 0;
    // Disabling the owner makes the pop-up modal; Close, WM_CLOSE and the failure branch below
    // enable it again.
    if (owner)
        EnableWindow(owner, FALSE);
    // The instance comes from the owner, else from the executable.
    HINSTANCE instance = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    if (!instance)
        instance = GetModuleHandleA(nullptr);
    // The window is created without an owner window, topmost, at (0, 0), and is moved next to the
    // cursor once its outer size is known.
    HWND wnd = CreateWindowExA(WS_EX_TOPMOST, kClassName, s_calc.title, WS_POPUP | WS_CAPTION, 0, 0, 170, 235, nullptr,
                               nullptr, instance, nullptr);
    if (!wnd) {
        if (owner)
            EnableWindow(owner, TRUE);
        s_calc.active = 0;
        s_calc.owner = nullptr;
        return 0;
    }
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    RECT monitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetMonitorRectAt(cursor.x, cursor.y, &monitor, -1);
    RECT rc;
    GetWindowRect(wnd, &rc);
    // PlaceDentaku positions this outer size, the window rectangle plus the dialog frame on both
    // sides.
    const int w = rc.right - rc.left + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int h = rc.bottom - rc.top + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    const POINT at = PlaceDentaku(cursor, monitor, w, h);
    SetWindowPos(wnd, nullptr, at.x, at.y, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE);
    SetFocus(wnd);

    // Runs until the calculator is gone; a quit posted meanwhile by anyone else is kept for
    // the loop outside.
    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    while (IsWindow(wnd)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // On a GetMessageA error the loop ends, and the window is destroyed below.
        if (got == -1)
            break;
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (IsWindow(wnd))
        DestroyWindow(wnd);
    s_calc.active = 0;
    s_calc.owner = nullptr;
    // The final display, at most 31 characters plus the terminator, is copied whether the user
    // confirmed or not.
    if (text)
        std::strcpy(text, s_calc.calc.Display());
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
    return s_calc.result;
}

int IsDentakuActive()
{
    return s_calc.active;
}

int GetDspNumDlgFg()
{
    return g_sysParam.bDspNumDlgFg;
}

HWND GetDentakuWnd()
{
    return s_calc.wnd;
}
