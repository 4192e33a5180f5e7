#include "pbox/PushButtonKit.h"

#include <cstring>
#include <string>

#include "core/CadSystem.h"
#include "core/SysParam.h"

namespace {

const char kPPushClass[] = "PPush";

int PressState(HWND button) { return GetWindowLongA(button, PPUSH_LONG_PRESS); }
void SetPressState(HWND button, int state) { SetWindowLongA(button, PPUSH_LONG_PRESS, state); }

void Repaint(HWND button) {
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);
}

// Number of bytes of a code page 932 text that fit in count characters without
// splitting a double-byte character.
size_t CutToChars(const std::string& text, size_t count) {
    if (text.size() <= count) return text.size();
    size_t i = 0;
    while (i < count) {
        size_t step = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[i])) ? 2 : 1;
        if (i + step > count) break;
        i += step;
    }
    return i;
}

std::string WindowText(HWND hWnd) {
    char buffer[256] = {};
    int n = GetWindowTextA(hWnd, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

void DrawLine(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintPPush(HWND button) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    RECT rc;
    GetClientRect(button, &rc);
    int w = rc.right, h = rc.bottom;
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));

    bool pressed = PressState(button) != 0 || GetWindowLongA(button, PPUSH_LONG_LATCH) != 0;
    COLORREF light = GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
    DrawLine(dc, light, 0, h - 1, 0, 0);
    DrawLine(dc, light, 0, 0, w - 1, 0);
    DrawLine(dc, dark, w - 1, 0, w - 1, h - 1);
    DrawLine(dc, dark, w - 1, h - 1, 0, h - 1);

    HFONT font = CreateFontA(h < 18 ? h - 2 : 16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET,
                             0, 0, 0, 0, g_sysParam.SYSTEMFONT);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    std::string text = WindowText(button);
    if (tm.tmAveCharWidth > 0) text.resize(CutToChars(text, w / tm.tmAveCharWidth));
    int textWidth = static_cast<int>(text.size()) * tm.tmAveCharWidth;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TextOutA(dc, (w - textWidth) / 2 - tm.tmAveCharWidth / 2 + 1, h / 2 - tm.tmHeight / 2,
             text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, oldFont);
    DeleteObject(font);

    if (GetFocus() == button) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(127, 127, 127));
        HGDIOBJ old = SelectObject(dc, pen);
        POINT frame[] = {{5, 5}, {5, h - 5}, {w - 5, h - 5}, {w - 5, 5}, {5, 5}};
        Polyline(dc, frame, 5);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    EndPaint(button, &ps);
}

HWND Owner(HWND button) { return reinterpret_cast<HWND>(GetWindowLongPtrA(button, GWLP_HWNDPARENT)); }

void Notify(HWND button, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND owner = Owner(button);
    if (!owner) owner = GetParent(button);
    if (owner) SendMessageA(owner, msg, wParam, lParam);
}

// While the main window is disabled (a modal question is open) only the buttons
// of a question dialog take presses: its caption is "?" or the configured caption.
bool TakesPress(HWND button) {
    HWND main = GetMainWnd();
    if (!main || IsWindowEnabled(main)) return true;
    char caption[20] = {};
    GetWindowTextA(GetParent(button), caption, sizeof caption);
    if (std::strcmp(caption, "?") == 0) return true;
    return g_sysParam.YESNOMSG[0] != '\0' &&
           std::strncmp(caption, g_sysParam.YESNOMSG, sizeof caption - 1) == 0;
}

void OnPress(HWND button) {
    if (!TakesPress(button)) return;
    SetFocus(button);
    SetCapture(button);
    SetPressState(button, 1);
    Repaint(button);
}

void OnRelease(HWND button, bool right) {
    ReleaseCapture();
    int was = PressState(button);
    SetPressState(button, 0);
    Repaint(button);
    int id = GetDlgCtrlID(button);
    Notify(button, CWM_BUTTON_HOVER, id, 1);
    if (was == 1) Notify(button, WM_COMMAND, id + (right ? 1 : 0), 0);
}

void OnMouseMove(HWND button, LPARAM lParam) {
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(button, &pt);
    int state = PressState(button);
    int id = GetDlgCtrlID(button);
    if (WindowFromPoint(pt) == button) {
        if (state == 2) {
            SetPressState(button, 1);
            Repaint(button);
        } else if (state == 0 && GetCapture() != button) {
            SetCapture(button);
            Notify(button, CWM_BUTTON_HOVER, id, 0);
        }
    } else {
        if (state == 1) {
            SetPressState(button, 2);
            Repaint(button);
        } else if (state == 0 && GetCapture() == button) {
            ReleaseCapture();
            Notify(button, CWM_BUTTON_HOVER, id, 1);
        }
    }
}

LRESULT CALLBACK PPushProc(HWND button, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (reinterpret_cast<HWND>(wParam) == button && PressState(button)) SetPressState(button, 0);
        Repaint(button);
        break;
    case WM_PAINT:       PaintPPush(button); return 0;
    case WM_ERASEBKGND:  return 1;
    case WM_INITDIALOG:
        SetPressState(button, 0);
        SetWindowLongA(button, PPUSH_LONG_LATCH, 0);
        return 0;
    case WM_GETDLGCODE:  return DLGC_BUTTON;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            SetPressState(button, 1);
            Repaint(button);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && PressState(button) == 1) {
            SetPressState(button, 0);
            Repaint(button);
            Notify(button, WM_COMMAND, GetDlgCtrlID(button), 0);
        }
        return 0;
    case WM_MOUSEMOVE:   OnMouseMove(button, lParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: OnPress(button); return 0;
    case WM_LBUTTONUP:   OnRelease(button, false); return 0;
    case WM_RBUTTONUP:   OnRelease(button, true); return 0;
    default:             break;
    }
    return DefWindowProcA(button, msg, wParam, lParam);
}

}  // namespace

HFONT g_kitFontMedium = nullptr;
HFONT g_kitFontLarge = nullptr;

// Interim: the kit's 14- and 16-pixel fonts, made here until the kit itself is built.
int CreateKitFonts() {
    if (!g_kitFontMedium)
        g_kitFontMedium = CreateFontA(14, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                                      g_sysParam.SYSTEMFONT);
    if (!g_kitFontLarge)
        g_kitFontLarge = CreateFontA(16, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                                     g_sysParam.SYSTEMFONT);
    return g_kitFontMedium && g_kitFontLarge ? 1 : 0;
}

int RegisterPushButtonClasses(HINSTANCE instance) {
    CreateKitFonts();
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PPushProc;
    wc.cbWndExtra = 8;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kPPushClass;
    return RegisterClassA(&wc) ? 1 : 0;
}

int UnregisterPushButtonClasses(HINSTANCE instance) {
    return UnregisterClassA(kPPushClass, instance) ? 1 : 0;
}
