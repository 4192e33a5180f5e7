// The classic push control "PBox_Push".
#include "pbox/ClassicButtons.h"

#include "core/SysParam.h"
#include "pbox/ClassicControl.h"
#include "pbox/PBoxFonts.h"
#include "pbox/RoundButtonFace.h"
#include "cmdhost/HostInterface.h"
#include "dialogs/Dentaku.h"

namespace {

// kPressedIn means held with the pointer over the push, and kPressedOut means held with the
// pointer dragged off it; only kPressedIn draws sunken, and only a release in it counts.
enum PushState { kReleased = 0, kPressedIn = 1, kPressedOut = 2 };

int State(HWND w) { return GetWindowLongA(w, kClassicPressLong); }

// Each change repaints at once, so the face follows the pointer while captured.
void SetState(HWND w, int state)
{
    SetWindowLongA(w, kClassicPressLong, state);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
}

void PaintFlat(HWND w, HDC dc, const RECT& rc)
{
    const PBoxItem* item = ClassicItem(w, PBOX_PUSH);
    // An unbound push paints as enabled, with default colours and no background rectangle.
    bool enabled = !item || item->enabled;
    FillClassicRect(dc, rc, g_sysParam.BtnColors[BTNCOL_SLOT4_BKGND]);
    COLORREF text = ClassicTextColor(item ? item->textColor : -1,
                                     GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    COLORREF back;
    if (item && ClassicBackColor(item->backColor, back)) {
        DrawClassicRectangle(dc, 1, 1, rc.right - 1, rc.bottom - 1, back, back);
        if (!enabled)
            DrawClassicDither(dc, rc);
    }
    int r = rc.right - 1, b = rc.bottom - 1;
    COLORREF dark = GetSysColor(COLOR_3DDKSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Sunken means dark top and left, light bottom and right; raised swaps them and starts the
    // light edge one row lower.
    if (State(w) == kPressedIn) {
        DrawClassicLine(dc, dark, {{0, b}, {0, 0}, {r, 0}});
        DrawClassicLine(dc, light, {{0, b}, {r, b}, {r, 0}});
    } else {
        DrawClassicLine(dc, light, {{0, b}, {0, 1}, {r, 1}});
        DrawClassicLine(dc, dark, {{0, b}, {r, b}, {r, 0}});
    }
    DrawClassicCaption(dc, rc, ClassicWindowText(w), g_pboxFont, text, 0);
}

void PaintRound(HWND w, HDC dc, const RECT& rc)
{
    const PBoxItem* item = ClassicItem(w, PBOX_PUSH);
    bool enabled = !item || item->enabled;
    // While held in, the round face is amber in all four bands.
    if (State(w) == kPressedIn)
        DrawRoundButtonFace(dc, rc, kClassicAmber, kClassicAmber, kClassicAmber, kClassicAmber,
                            GetSysColor(COLOR_3DDKSHADOW), RGB(255, 255, 255));
    else
        DrawRoundButtonFace(dc, rc, kFaceTop, kFaceUpper, kFaceLower, kFaceBottom, GetSysColor(COLOR_3DDKSHADOW),
                            RGB(255, 255, 255));
    DrawClassicCaption(dc, rc, ClassicWindowText(w), g_pboxFontBold,
                       enabled ? kClassicRoundText : GetSysColor(COLOR_GRAYTEXT), 0);
}

LRESULT OnButtonDown(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    PBoxItem* item;
    // A disabled or unbound push answers true with a null item, so the press is swallowed without
    // capture or a state change.
    if (!AcceptClassicPress(w, PBOX_PUSH, item))
        return DefWindowProcA(w, msg, wParam, lParam);
    if (item) {
        SetCapture(w);
        SetState(w, kPressedIn);
    }
    return 0;
}

LRESULT OnMouseMove(HWND w, LPARAM lParam)
{
    int state = State(w);
    if (state == kReleased)
        return 0;
    // Coordinates are signed, since the capture reports points left of or above the window as
    // negative.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(w, &pt);
    // Through WindowFromPoint, a window lying over the push counts as outside too.
    bool inside = WindowFromPoint(pt) == w;
    if (inside && state == kPressedOut)
        SetState(w, kPressedIn);
    else if (!inside && state == kPressedIn)
        SetState(w, kPressedOut);
    return 0;
}

LRESULT OnButtonUp(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsDentakuActive())
        return DefWindowProcA(w, msg, wParam, lParam);
    PBoxItem* item = ClassicItem(w, PBOX_PUSH);
    // Only an item whose enabled value is exactly 1 completes a press.
    if (!item || item->enabled != 1)
        return 0;
    if (GetCapture() == w)
        ReleaseCapture();
    int was = State(w);
    SetState(w, kReleased);
    // A release off the push (kPressedOut) only repaints it raised and reports nothing.
    if (was != kPressedIn)
        return 0;
    // The order is: report to the waiting command, dismiss the owner's popup, then send
    // WM_COMMAND.
    ReportClassicUse(*item, PBOX_EVENT_PUSH, nullptr);
    DismissClassicOwner(w);
    WPARAM id = static_cast<WPARAM>(GetDlgCtrlID(w));
    // The right button sends id + 1, so a push with id 100 sends 101 for a right click.
    CommandClassicOwner(w, msg == WM_RBUTTONUP ? id + 1 : id);
    return 0;
}

LRESULT OnKey(HWND w, UINT msg, WPARAM wParam)
{
    // A disabled or unbound push ignores the space bar, as it ignores the mouse.
    PBoxItem* item = ClassicItem(w, PBOX_PUSH);
    if (!item || item->enabled != 1)
        return 0;
    if (msg == WM_KEYDOWN && wParam == VK_SPACE) {
        // Space presses; the next key-up of any key releases and sends the plain id, with no
        // report and no dismissal.
        SetState(w, kPressedIn);
    } else if (msg == WM_KEYUP && State(w) == kPressedIn) {
        SetState(w, kReleased);
        CommandClassicOwner(w, static_cast<WPARAM>(GetDlgCtrlID(w)));
    }
    return 0;
}

LRESULT PushProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, bool flat)
{
    switch (msg) {
    case WM_CREATE: BindClassicControl(w, reinterpret_cast<CREATESTRUCTA*>(lParam), PBOX_PUSH); return 0;
    case WM_DESTROY: UnbindClassicControl(w, PBOX_PUSH); return 0;
    case WM_PAINT:
        // The flat and round classes share this procedure and differ only in painting.
        return PaintClassic(w, [&](HDC dc, const RECT& rc) { flat ? PaintFlat(w, dc, rc) : PaintRound(w, dc, rc); });
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return OnButtonDown(w, msg, wParam, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(w, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return OnButtonUp(w, msg, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP: return OnKey(w, msg, wParam);
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK PBoxPushFlatProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PushProc(w, msg, wParam, lParam, true);
}

LRESULT CALLBACK PBoxPushRoundProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PushProc(w, msg, wParam, lParam, false);
}
