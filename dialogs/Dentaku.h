#pragma once
// The calculator pop-up "DENTAKU": numeric fields of parameter boxes and some dialogs take their
// value from it. RunDentaku opens it near the cursor as a topmost pop-up, disables the owner
// and runs its own message loop until the user confirms ("設定") or cancels ("取消").
#include <windows.h>

// One key of the calculator.
struct CDentakuButton {
    int shown = 1;                       // 1: drawn and hit-tested
    int left = 0, top = 0, right = 0, bottom = 0;  // client rectangle, inclusive for hit tests
    const char* caption = "";
    int command = 0;                     // posted when the key is clicked
    int width = 30, height = 30;
    int notifyMessage = 1074;
    int reserved = 0;
    const char* faceName = "ＭＳ ゴシック";
    COLORREF pressedColor = RGB(255, 222, 0);
    int state = 0;
    int enabled = 1;
    int textColor = -1;

    int get() const { return state; }
    int set(int v) { const int old = state; state = v; return old; }
    int toggle() { return set(!state); }
    bool Hit(POINT pt) const { return shown && pt.x >= left && pt.x <= right && pt.y >= top && pt.y <= bottom; }
};

constexpr int kCalcKeyCount = 22;
extern CDentakuButton g_calcKeys[kCalcKeyCount];
// The keys as the calculator is laid out (rectangles, captions, commands); the last one empty.
const CDentakuButton& DentakuKeyLayout(int index);
// Paints one key: its face, pressed or not, and its caption in the colour.
void DrawDentakuKey(HDC dc, const CDentakuButton& key, bool pressed, COLORREF textColor);
// The key index a typed key (WM_KEYDOWN) or character (WM_CHAR) stands for, -1 for none.
int DentakuKeyOfVirtualKey(WPARAM vk);
int DentakuKeyOfChar(WPARAM ch);

// What the mouse and typed characters do to a calculator window's keys: how the
// window redraws a key up or down, the command a key posts, and where it keeps
// the key held by the mouse (-1 none) and whether a typed operator is held.
struct DentakuKeyInput {
    void (*redraw)(HWND wnd, int key, bool pressed);
    int (*command)(int key);
    int* pressedKey;
    int* keyHeld;
};
// WM_LBUTTONDOWN on key (-1 none): captures the mouse and shows the key down.
void OnDentakuMouseDown(HWND wnd, int key, const DentakuKeyInput& input);
// WM_LBUTTONUP over keyAtMouse: shows the held key up and clicks it when the mouse is still on it.
void OnDentakuMouseUp(HWND wnd, int keyAtMouse, const DentakuKeyInput& input);
// WM_CHAR: an operator or digit character clicks its key, without auto-repeat.
void OnDentakuChar(HWND wnd, WPARAM ch, const DentakuKeyInput& input);
// The dark frame around the display.
void DrawDentakuDisplayFrame(HDC dc, const RECT& frame);

int RegisterDentaku(HINSTANCE hInstance);
int UnregisterDentaku(HINSTANCE hInstance);
// Opens the calculator for a field of the given kind (0 and 7: none, returns 0 at once); the
// displayed number goes to text (at least 32 bytes). 1 when the user confirmed.
int RunDentaku(HWND owner, int mode, const char* title, char* text);
// 1 while the calculator pop-up is open, else 0.
int IsDentakuActive();
// The calculator setting: 1 when numeric fields open the calculator ("bDspNumDlgFg").
int GetDspNumDlgFg();

// The calculator window while it is open, else 0.
HWND GetDentakuWnd();
// Where the calculator (outer size w x h) opens for the cursor on the monitor area.
POINT PlaceDentaku(POINT cursor, const RECT& monitor, int w, int h);
// The index of the first shown key at a client point, -1 when none.
int DentakuKeyAt(POINT pt);
// The title shown: the given one cut on a character to 31 bytes, "数値入力" when empty.
void DentakuTitle(const char* title, char (&out)[32]);
