// The push buttons of the kit: "PPush" and the command-panel family "NPush", "NPush2",
// "NPush3" and "NPushCmdMenu". They differ in their paint and in which presses they take.
#include "pbox/KitButtons.h"

#include <cstring>

#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "engine/EngineSupport.h"
#include "pbox/ButtonHover.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PushButtonKit.h"

namespace {

enum class Family {
    PPush,        // takes presses in the yes/no questions while the main window is disabled
    NPush,        // a press that closed the right-click popup does nothing else
    NPushToggle,  // "NPush2", "NPush3": used inside the popup, so they leave it open
};

struct KitVariant {
    KitLook look;
    Family family;
};

// The press state is kept in window long PPUSH_LONG_PRESS. A mouse release or a Space key-up sends
// the command only while it is still 1.
int PressState(HWND button) { return GetWindowLongA(button, PPUSH_LONG_PRESS); }
void SetPressState(HWND button, int state) { SetWindowLongA(button, PPUSH_LONG_PRESS, state); }

// FALSE skips erasing, and UpdateWindow paints at once instead of waiting until the queue is idle.
void Repaint(HWND button)
{
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);
}

void SendToOwner(HWND button, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Nothing is sent when the button has no parent or owner.
    if (HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(button, GWLP_HWNDPARENT)))
        SendMessageA(owner, msg, wParam, lParam);
}

WPARAM Id(HWND button) { return static_cast<WPARAM>(GetDlgCtrlID(button)); }

bool MainWindowDisabled()
{
    // A missing main window counts as enabled.
    HWND main = GetMainWnd();
    return main && !IsWindowEnabled(main);
}

// While the main window is disabled only the buttons of a question take presses: its
// caption (first 19 characters) is "?" or the configured yes/no caption.
bool PPushTakesPress(HWND button)
{
    if (!MainWindowDisabled())
        return true;
    // The 20-byte buffer holds the first 19 characters, the same 19 compared below. An empty
    // YESNOMSG matches nothing.
    char caption[20] = {};
    GetWindowTextA(GetParent(button), caption, sizeof caption);
    if (std::strcmp(caption, "?") == 0)
        return true;
    return g_sysParam.YESNOMSG[0] != '\0' && std::strncmp(caption, g_sysParam.YESNOMSG, sizeof caption - 1) == 0;
}

bool TakesPress(HWND button, Family family)
{
    switch (family) {
    case Family::PPush:
        return PPushTakesPress(button);
    case Family::NPush:
        // Closing an open popup is all such a press does.
        if (CloseRightPopup())
            return false;
        // The popup is closed before this check, so a press still closes it while the main window
        // is disabled.
        return !MainWindowDisabled();
    case Family::NPushToggle:
        return !MainWindowDisabled();
    }
    return true;
}

void OnFocusChange(HWND button, WPARAM other)
{
    // Buttons with ids above 7999 hand the focus back through RestoreInputFocus and are not
    // repainted.
    if (GetDlgCtrlID(button) > 7999) {
        RestoreInputFocus();
        return;
    }
    // wParam is the other window in the focus change; when it is the button itself, a pending
    // press is dropped. The repaint shows or hides the focus frame.
    if (reinterpret_cast<HWND>(other) == button && PressState(button))
        SetPressState(button, 0);
    Repaint(button);
}

void OnPaint(HWND button, KitLook look)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    PaintKitButton(button, dc, look);
    EndPaint(button, &ps);
}

LRESULT OnPress(HWND button, UINT msg, WPARAM wParam, LPARAM lParam, Family family)
{
    if (!TakesPress(button, family))
        return 0;
    // A PPush takes the focus on any press. The other families pass a right press on to the owner
    // instead of pressing.
    if (family == Family::PPush) {
        SetFocus(button);
    } else if (msg == WM_RBUTTONDOWN) {
        SendToOwner(button, WM_RBUTTONDOWN, wParam, lParam);
        return 0;
    }
    // Capture makes the release come to this button even after the cursor has left it.
    SetCapture(button);
    SetPressState(button, 1);
    Repaint(button);
    return 0;
}

// Ends a press: the owner hears that the hover ended, then the command when the cursor
// was still over the button.
void OnRelease(HWND button, WPARAM commandId)
{
    ReleaseCapture();
    const int was = PressState(button);
    SetPressState(button, 0);
    Repaint(button);
    // lParam 1 tells the owner the hover ended; this is sent before the command.
    SendToOwner(button, CWM_BUTTON_HOVER, Id(button), 1);
    if (was == 1)
        SendToOwner(button, WM_COMMAND, commandId, 0);
}

LRESULT KitButtonProc(HWND button, UINT msg, WPARAM wParam, LPARAM lParam, const KitVariant& v)
{
    const bool ppush = v.family == Family::PPush;
    switch (msg) {
    case WM_SETFOCUS:
    // After this handling the message still goes on to DefWindowProcA.
    case WM_KILLFOCUS:        OnFocusChange(button, wParam); break;
    case WM_PAINT:            OnPaint(button, v.look); return 0;
    case WM_ERASEBKGND:       return Eslib_OnEraseBkgnd(button, wParam);
    case WM_DRAWITEM:         Eslib_OnDrawItem(button, lParam); return 0;
    case WM_CTLCOLORBTN:      return reinterpret_cast<LRESULT>(Eslib_OnCtlColor(button, wParam, lParam, 3));
    case WM_CTLCOLORSTATIC:   return reinterpret_cast<LRESULT>(Eslib_OnCtlColor(button, wParam, lParam, 6));
    case WM_INITDIALOG:
        SetPressState(button, 0);
        SetWindowLongA(button, PPUSH_LONG_LATCH, 0);
        return 0;
    case WM_GETDLGCODE:       return DLGC_BUTTON;
    case WM_KEYDOWN:
        // Only Space presses the button from the keyboard; other keys go to DefWindowProcA.
        if (wParam != VK_SPACE)
            break;
        SetPressState(button, 1);
        Repaint(button);
        return 0;
    case WM_KEYUP:
        // The command is sent only while the press state is still 1.
        if (wParam != VK_SPACE || PressState(button) != 1)
            break;
        SetPressState(button, 0);
        Repaint(button);
        SendToOwner(button, WM_COMMAND, Id(button), 0);
        return 0;
    case WM_MOUSEMOVE:        TrackButtonHover(button, lParam); return 0;
    case WM_NCMOUSEMOVE:
        // Only the NPush families are told of a move over the frame, as a hover end.
        if (!ppush)
            SendToOwner(button, CWM_BUTTON_HOVER, Id(button), 1);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:      return OnPress(button, msg, wParam, lParam, v.family);
    // Every left release runs OnRelease, even after a press that TakesPress refused. Without a
    // press state of 1, only the hover end is sent.
    case WM_LBUTTONUP:        OnRelease(button, Id(button)); return 0;
    case WM_RBUTTONUP:
        // A PPush right release sends the command id plus one. The NPush families report it to the
        // owner as WM_RBUTTONDOWN.
        if (ppush)
            OnRelease(button, Id(button) + 1);
        else
            SendToOwner(button, WM_RBUTTONDOWN, wParam, lParam);
        return 0;
    default:                  break;
    }
    return DefWindowProcA(button, msg, wParam, lParam);
}

// Each class procedure below is KitButtonProc with one of these look and family pairs. The round
// and flat NPush2 share a family and differ only in paint.
constexpr KitVariant kPPush = {KitLook::PPush, Family::PPush};
constexpr KitVariant kNPushFlat = {KitLook::NPushFlat, Family::NPush};
constexpr KitVariant kNPushRound = {KitLook::Round, Family::NPush};
constexpr KitVariant kNPush2Flat = {KitLook::NPush2Flat, Family::NPushToggle};
constexpr KitVariant kNPush2Round = {KitLook::Round, Family::NPushToggle};
constexpr KitVariant kNPush3 = {KitLook::NPush3, Family::NPushToggle};
constexpr KitVariant kNPushCmdMenu = {KitLook::CmdMenu, Family::NPush};

}  // namespace

LRESULT CALLBACK PPushProc(HWND b, UINT m, WPARAM w, LPARAM l) { return KitButtonProc(b, m, w, l, kPPush); }
LRESULT CALLBACK NPushFlatProc(HWND b, UINT m, WPARAM w, LPARAM l) { return KitButtonProc(b, m, w, l, kNPushFlat); }
LRESULT CALLBACK NPushRoundProc(HWND b, UINT m, WPARAM w, LPARAM l) { return KitButtonProc(b, m, w, l, kNPushRound); }
LRESULT CALLBACK NPush2FlatProc(HWND b, UINT m, WPARAM w, LPARAM l) { return KitButtonProc(b, m, w, l, kNPush2Flat); }
LRESULT CALLBACK NPush2RoundProc(HWND b, UINT m, WPARAM w, LPARAM l)
{
    return KitButtonProc(b, m, w, l, kNPush2Round);
}
LRESULT CALLBACK NPush3Proc(HWND b, UINT m, WPARAM w, LPARAM l) { return KitButtonProc(b, m, w, l, kNPush3); }
LRESULT CALLBACK NPushCmdMenuProc(HWND b, UINT m, WPARAM w, LPARAM l)
{
    return KitButtonProc(b, m, w, l, kNPushCmdMenu);
}
