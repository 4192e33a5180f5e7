#pragma once
// The in-house library's calculator: a window procedure that a host uses by
// registering a class with it and creating the window with a creation record.
// It is the calculator pop-up's twin (the same keys, arithmetic and key faces)
// with its own key objects, its own display object, fixed message texts and a
// sixteen-colour key text table. It registers nothing and never reactivates
// the main window; on destruction it posts the quit message that ends the
// host's loop.
#include <windows.h>

#include <string>

// One key of the calculator copy: the fields of the pop-up's keys, owning its
// caption and face name.
class CTqDentakuButton {
public:
    CTqDentakuButton() = default;
    CTqDentakuButton(const CTqDentakuButton&) = delete;
    CTqDentakuButton& operator=(const CTqDentakuButton&) = delete;
    virtual ~CTqDentakuButton() = default;

    virtual int get() const { return state; }
    virtual int set(int v) {
        const int old = state;
        state = v;
        return old;
    }
    virtual int toggle() { return set(!state); }
    const char* GetFontName() const { return faceName.c_str(); }

    int shown = 1;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string caption;
    int command = 0;
    int width = 30, height = 30;
    int notifyMessage = 1074;
    int reserved = 0;
    std::string faceName = "ＭＳ ゴシック";
    COLORREF pressedColor = RGB(255, 222, 0);
    int state = 0;
    int enabled = 1;
    int textColor = -1;
};

constexpr int kTqCalcKeyCount = 22;
// The copy's keys, built when the program starts and destroyed at its exit.
extern CTqDentakuButton g_tqCalcKeys[kTqCalcKeyCount];

// The copy's display object.
struct DentakuState {
    DentakuState();
    ~DentakuState() = default;
    HWND wnd = nullptr;
    int flag = 1;
    RECT frame = {1, 1, 161, 35};
    std::string text;
    int width = 160;
    int height = 34;
    HFONT font = nullptr;
    std::string text2;
};
extern DentakuState g_tqDentakuDisplay;

// The creation record a host passes as the window's creation parameter.
struct TqDentakuCreate {
    HWND owner;
    INT_PTR kind;
    const char* title;
    char* result;        // receives the display (32 bytes) when confirmed; may be null
};

LRESULT CALLBACK TqDentakuWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after "設定" confirmed the last calculator, else 0 (0 again at every creation).
int GetTqDentakuResult();
// The colour of a key caption for a text colour number: 1..15 from the copy's
// own table, -1 RGB(50, 50, 50), anything else black.
COLORREF TqDentakuTextColor(int number);
