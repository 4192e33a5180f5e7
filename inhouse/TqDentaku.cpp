/*
 * Runs a calculator window whose handlers all share one static run state (CopyRun), the global key
 * table and the global display object. A static builder fills the keys from the pop-up's layout
 * when the program starts. Key presses, clicks and characters become WM_COMMAND messages, and the
 * outcome of the calculator's Press decides whether the display is refreshed, an error box is
 * shown or the window closes. Confirming copies the display into the creation record's result
 * buffer and sets the flag that GetTqDentakuResult reports. Confirm, cancel and close re-enable
 * the owner window before the window goes.
 */
#include "inhouse/TqDentaku.h"

#include <cstring>

#include "core/StrUtil.h"
#include "dialogs/Dentaku.h"
#include "dialogs/DentakuCalc.h"

namespace {

// Child id of the static control that shows the calculator's display.
constexpr int kDisplayId = 1000;
// Indexes into g_tqCalcKeys of the keys that are drawn pressed for Enter and Esc.
constexpr int kKeyOk = 17, kKeyCancel = 18;

// TqDentakuTextColor reads this table only for colour numbers 1..15.
const COLORREF kTextColors[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(255, 0, 0),     RGB(255, 0, 255),
    RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(255, 255, 0),   RGB(255, 255, 255),
    RGB(191, 191, 191), RGB(0, 0, 127),     RGB(127, 0, 0),     RGB(127, 0, 127),
    RGB(0, 127, 0),     RGB(0, 127, 127),   RGB(127, 127, 0),   RGB(127, 127, 127),
};

// The state of the calculator the copy runs (one at a time).
struct CopyRun {
    CDentakuCalc calc;
    HWND owner = nullptr;
    // Passed to calc.Reset and used to pick the refusal message: kinds 2 and 5 ask for zero or
    // more, every other kind for more than zero.
    int kind = 1;
    // The caller's buffer from the creation record; when it is null a confirmed result is not
    // copied anywhere.
    char* result = nullptr;
    // Cleared at each creation and set only by Confirm, so a cancelled or closed run reports 0.
    int confirmed = 0;
    int active = 0;
    // Shared with the character and mouse handlers through kKeyInput; it is cleared after the
    // divide-by-zero box and when an unmapped key is released.
    int keyHeld = 0;
    // -1 when no key is pressed; OnPaint draws this key pressed, and the shared input handlers
    // write it through kKeyInput.
    int pressedKey = -1;
    char title[32] = "";
};
// A single instance, so creating a second window overwrites the state of the first.
CopyRun s_run;

// Copies geometry, caption and command from the pop-up's layout; the style fields keep their
// constructor defaults.
void BuildKey(CTqDentakuButton& key, int index) {
    const CDentakuButton& layout = DentakuKeyLayout(index);
    if (index == kTqCalcKeyCount - 1)
        return;   // the last key stays as constructed
    key.shown = layout.shown;
    key.left = layout.left;
    key.top = layout.top;
    key.right = layout.right;
    key.bottom = layout.bottom;
    key.caption = layout.caption;
    key.command = layout.command;
}

// Constructing s_buildKeys runs this once at start-up. It is defined after g_tqCalcKeys in this
// file, so the keys are already constructed when it runs.
struct KeyTableBuilder {
    KeyTableBuilder() {
        for (int i = 0; i < kTqCalcKeyCount; ++i)
            BuildKey(g_tqCalcKeys[i], i);
    }
};

// The pop-up's key painter draws a copy key through a view of its fields.
CDentakuButton ViewOf(const CTqDentakuButton& key) {
    CDentakuButton view;
    view.shown = key.shown;
    view.left = key.left;
    view.top = key.top;
    view.right = key.right;
    view.bottom = key.bottom;
    // The view borrows the key's strings, so it is valid only while the key's caption and face
    // name stay unchanged.
    view.caption = key.caption.c_str();
    view.command = key.command;
    view.faceName = key.GetFontName();
    view.pressedColor = key.pressedColor;
    view.state = key.state;
    view.enabled = key.enabled;
    view.textColor = key.textColor;
    return view;
}

// Ignores indexes out of range and hidden keys. It paints through its own DC straight away instead
// of invalidating, so the pressed state shows without waiting for WM_PAINT.
void RedrawKey(HWND hWnd, int index, bool pressed) {
    if (index < 0 || index >= kTqCalcKeyCount || !g_tqCalcKeys[index].shown)
        return;
    g_tqCalcKeys[index].set(pressed ? 1 : 0);
    if (HDC dc = GetDC(hWnd)) {
        DrawDentakuKey(dc, ViewOf(g_tqCalcKeys[index]), pressed, TqDentakuTextColor(g_tqCalcKeys[index].textColor));
        ReleaseDC(hWnd, dc);
    }
}

int KeyAt(LPARAM lParam) {
    // Casting through short keeps negative coordinates negative, e.g. a LOWORD of 0xFFFF gives x =
    // -1.
    const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    for (int i = 0; i < kTqCalcKeyCount; ++i) {
        const CTqDentakuButton& k = g_tqCalcKeys[i];
        // Edges are inclusive and the first matching key wins; -1 means no key was hit.
        if (k.shown && pt.x >= k.left && pt.x <= k.right && pt.y >= k.top && pt.y <= k.bottom)
            return i;
    }
    return -1;
}

void ShowDisplay() {
    g_tqDentakuDisplay.text = s_run.calc.Display();
    // Before CreateDisplay and after WM_DESTROY the handle is null, and only the stored text is
    // updated.
    if (g_tqDentakuDisplay.wnd)
        SetWindowTextA(g_tqDentakuDisplay.wnd, s_run.calc.Display());
}

void CreateDisplay(HWND hWnd, HINSTANCE instance) {
    g_tqDentakuDisplay.font = CreateFontA(23, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
    g_tqDentakuDisplay.wnd = CreateWindowExA(0, "static", "0", WS_CHILD | WS_VISIBLE | SS_RIGHT, 3, 7, 156, 26, hWnd,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDisplayId)), instance,
                                             nullptr);
    // If the font or the control could not be made, the control keeps its default font.
    if (g_tqDentakuDisplay.wnd && g_tqDentakuDisplay.font)
        SendMessageA(g_tqDentakuDisplay.wnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_tqDentakuDisplay.font), FALSE);
    ShowDisplay();
}

void OnCreate(HWND hWnd, const CREATESTRUCTA* cs) {
    const auto* record = static_cast<const TqDentakuCreate*>(cs->lpCreateParams);
    // Without a record, the previous run's state stays as it was and only the display is
    // recreated.
    if (record) {
        s_run.result = nullptr;
        s_run.kind = static_cast<int>(record->kind);
        s_run.owner = record->owner;
        s_run.pressedKey = -1;
        s_run.calc.Reset(s_run.kind);
        s_run.active = 1;
        s_run.keyHeld = 0;
        // Only "設定" confirms a run.
        s_run.confirmed = 0;
        DentakuTitle(record->title, s_run.title);
        SetWindowTextA(hWnd, s_run.title);
        s_run.result = record->result;
    }
    CreateDisplay(hWnd, cs->hInstance);
}

void Confirm(HWND hWnd) {
    s_run.active = 0;
    s_run.confirmed = 1;
    if (s_run.owner)
        EnableWindow(s_run.owner, TRUE);
    // The display is copied before DestroyWindow, which sends WM_DESTROY (and so posts the quit
    // message) before it returns. This copies the full kDisplaySize bytes, so the caller's buffer
    // must hold that many.
    char display[CDentakuCalc::kDisplaySize];
    CopyTextBounded(display, s_run.calc.Display());
    DestroyWindow(hWnd);
    if (s_run.result)
        std::memcpy(s_run.result, display, sizeof display);
}

void OnCommand(HWND hWnd, int command) {
    switch (s_run.calc.Press(command)) {
    case CDentakuCalc::kConfirmed:
        Confirm(hWnd);
        return;
    case CDentakuCalc::kCancelled:
        s_run.active = 0;
        if (s_run.owner)
            EnableWindow(s_run.owner, TRUE);
        DestroyWindow(hWnd);
        return;
    case CDentakuCalc::kRefused: {
        ShowDisplay();
        // Example: kind 5 shows the "zero or more" text, kind 1 the "greater than zero" text.
        const bool atLeastZero = s_run.kind == 2 || s_run.kind == 5;
        MessageBoxA(hWnd, atLeastZero ? "０以上の数値を\n入力してください" : "０より大きい数値を\n入力してください",
                    s_run.title, MB_ICONERROR);
        return;
    }
    case CDentakuCalc::kDivideByZero:
        ShowDisplay();
        MessageBoxA(hWnd, "０で割ることはできません", "割り算", MB_ICONINFORMATION);
        s_run.keyHeld = 0;
        return;
    // Ordinary digits and operators only refresh the display.
    default:
        ShowDisplay();
        return;
    }
}

void OnPaint(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    for (int i = 0; i < kTqCalcKeyCount; ++i)
        if (g_tqCalcKeys[i].shown)
            DrawDentakuKey(dc, ViewOf(g_tqCalcKeys[i]), i == s_run.pressedKey,
                           TqDentakuTextColor(g_tqCalcKeys[i].textColor));
    DrawDentakuDisplayFrame(dc, g_tqDentakuDisplay.frame);
    EndPaint(hWnd, &ps);
}

void OnKey(HWND hWnd, WPARAM vk, bool down) {
    // OK fires when Enter is released, while cancel and the other mapped keys fire on press.
    // Commands are posted, so they run after this handler has returned.
    if (vk == VK_RETURN) {
        RedrawKey(hWnd, kKeyOk, down);
        if (!down)
            PostMessageA(hWnd, WM_COMMAND, kCalcOk, 0);
        return;
    }
    if (vk == VK_ESCAPE) {
        RedrawKey(hWnd, kKeyCancel, down);
        if (down)
            PostMessageA(hWnd, WM_COMMAND, kCalcCancel, 0);
        return;
    }
    const int key = DentakuKeyOfVirtualKey(vk);
    if (key >= 0) {
        RedrawKey(hWnd, key, down);
        if (down)
            PostMessageA(hWnd, WM_COMMAND, static_cast<WPARAM>(g_tqCalcKeys[key].command), 0);
        return;
    }
    // On releasing an unmapped key, keys 10..15 are drawn unpressed again.
    if (!down && s_run.keyHeld) {
        for (int i : {10, 11, 12, 13, 14, 15})
            RedrawKey(hWnd, i, false);
        s_run.keyHeld = 0;
    }
}

// Lets the shared character and mouse handlers redraw keys, look up key commands and update this
// run's pressed and held state.
const DentakuKeyInput kKeyInput = {
    RedrawKey,
    [](int key) { return g_tqCalcKeys[key].command; },
    &s_run.pressedKey,
    &s_run.keyHeld,
};

}  // namespace

CTqDentakuButton g_tqCalcKeys[kTqCalcKeyCount];
DentakuState g_tqDentakuDisplay;
static KeyTableBuilder s_buildKeys;

DentakuState::DentakuState() = default;

COLORREF TqDentakuTextColor(int number) {
    // -1 is the default text colour of a key.
    if (number == -1)
        return RGB(50, 50, 50);
    if (number >= 1 && number <= 15)
        return kTextColors[number];
    return RGB(0, 0, 0);
}

int GetTqDentakuResult() {
    return s_run.confirmed;
}

LRESULT CALLBACK TqDentakuWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        OnCreate(hWnd, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return 0;
    case WM_PAINT:
        OnPaint(hWnd);
        return 0;
    case WM_COMMAND:
        // Both the posted key commands and the kCalcOk and kCalcCancel commands arrive here as the
        // low word.
        OnCommand(hWnd, LOWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKey(hWnd, wParam, true);
        return 0;
    case WM_KEYUP:
        OnKey(hWnd, wParam, false);
        return 0;
    case WM_CHAR:
        OnDentakuChar(hWnd, wParam, kKeyInput);
        return 0;
    case WM_LBUTTONDOWN:
        OnDentakuMouseDown(hWnd, KeyAt(lParam), kKeyInput);
        return 0;
    case WM_LBUTTONUP:
        OnDentakuMouseUp(hWnd, KeyAt(lParam), kKeyInput);
        return 0;
    // Falls through to DefWindowProcA, which destroys the window.
    case WM_CLOSE:
        s_run.active = 0;
        if (s_run.owner)
            EnableWindow(s_run.owner, TRUE);
        break;
    case WM_DESTROY:
        // Clearing wnd makes later calls to ShowDisplay skip the control.
        if (g_tqDentakuDisplay.font)
            DeleteObject(g_tqDentakuDisplay.font);
        g_tqDentakuDisplay.font = nullptr;
        g_tqDentakuDisplay.wnd = nullptr;
        s_run.active = 0;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}
