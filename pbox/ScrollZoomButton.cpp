// "SCBTN": the arrow and zoom buttons beside the drawing views. A press sends the button's
// id at once and again every 150 ms while the button stays held with the cursor over it.
#include "pbox/KitButtons.h"

#include "cmdhost/ViewServices.h"
#include "core/SysParam.h"
#include "pbox/PBoxFonts.h"
#include "pbox/PushButtonKit.h"

// This value is shared by every button of this class. SetTimer on a window returns the given id,
// so it holds 30 while a repeat is pending and 0 otherwise.
UINT_PTR g_scrollBtnTimer = 0;

namespace {

constexpr UINT_PTR kRepeatTimerId = 30;
// The delay between the commands sent while a button is held.
constexpr UINT kRepeatMs = 150;

void Fill(HDC dc, const RECT& rc, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

COLORREF FaceColour(int id)
{
    // The arrow ids (1000..1003 and 1020..1023) take their face colour from the button colour
    // settings; every other id uses the system button face.
    switch (id) {
    case 1000: case 1020:                       return g_sysParam.BtnColors[BTNCOL_SLOT7_BKGND];
    case 1001: case 1021:                       return g_sysParam.BtnColors[BTNCOL_SLOT6_BKGND];
    case 1002: case 1003: case 1022: case 1023: return g_sysParam.BtnColors[BTNCOL_SLOT8_BKGND];
    default:                                    return GetSysColor(COLOR_BTNFACE);
    }
}

void DrawFrame(HDC dc, HWND button, bool sunken)
{
    RECT rc;
    GetClientRect(button, &rc);
    const int w = rc.right, h = rc.bottom;
    // A raised frame is light at the top-left and dark at the bottom-right; sunken swaps the two
    // pens.
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(sunken ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW));
    HGDIOBJ old = SelectObject(dc, light);
    // A single polyline runs from the bottom-left up, across the top, down the right and back
    // along the bottom.
    MoveToEx(dc, 0, h - 1, nullptr);
    LineTo(dc, 0, 0);
    LineTo(dc, w - 1, 0);
    SelectObject(dc, dark);
    LineTo(dc, w - 1, h - 1);
    LineTo(dc, 1, h - 1);
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

void DrawFrameNow(HWND button, bool sunken)
{
    if (HDC dc = GetDC(button)) {
        DrawFrame(dc, button, sunken);
        ReleaseDC(button, dc);
    }
}

// The arrow of ids 1000..1003 and 1020..1023; false for other ids.
bool ArrowOf(int id, int w, int h, POINT (&p)[3])
{
    // Example: w 24 puts the apex of the up arrow at (12,3) and its base at y 12 from x 3 to 21.
    const int c = w / 2, m = h / 2;
    switch (id) {
    case 1000: case 1020: p[0] = {c, 3};         p[1] = {c + 9, 12};        p[2] = {c - 9, 12};        return true;
    case 1001: case 1021: p[0] = {c, h - 3};     p[1] = {c + 9, h - 12};    p[2] = {c - 9, h - 12};    return true;
    case 1002: case 1022: p[0] = {2, m};         p[1] = {11, m + 9};        p[2] = {11, m - 9};        return true;
    case 1003: case 1023: p[0] = {w - 3, m};     p[1] = {w - 12, m + 9};    p[2] = {w - 12, m - 9};    return true;
    default:              return false;
    }
}

struct LabelPart {
    const char* text;
    int x;
    int y;
    bool fromMiddle;  // y counts from the half height
};

struct ZoomLabel {
    LabelPart english[2];
    LabelPart japanese[2];
};

// The labels of ids 1004..1009 (and 1010..1015, the same again).
const ZoomLabel kZoomLabels[] = {
    {{{"In", 5, 2, false}}, {{"拡大", 5, 2, false}}},
    {{{"Out", 5, 2, false}}, {{"縮小", 5, 2, false}}},
    {{{"std", 5, 2, false}}, {{"基準", 5, 2, false}}},
    {{{"In", 5, -6, true}}, {{"拡", 5, 4, false}, {"大", 5, 2, true}}},
    {{{"O", 7, 5, false}, {"ut", 5, 0, true}}, {{"縮", 5, 4, false}, {"小", 5, 2, true}}},
    {{{"S", 7, 5, false}, {"td", 5, 0, true}}, {{"基", 5, 4, false}, {"準", 5, 2, true}}},
};

void DrawLabel(HDC dc, int id, int h)
{
    if (id < 1004 || id > 1015)
        return;
    // The modulo maps 1010..1015 onto the same six labels; for example, 1013 uses index 3.
    const ZoomLabel& label = kZoomLabels[(id - 1004) % 6];
    HGDIOBJ old = SelectObject(dc, g_pboxFont ? static_cast<HGDIOBJ>(g_pboxFont) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // A non-zero LANGUAGE picks the English parts and zero the Japanese ones; a part with null
    // text, the unused second slot of a one-line label, is skipped.
    for (const LabelPart& part : g_sysParam.LANGUAGE ? label.english : label.japanese) {
        if (part.text)
            TextOutA(dc, part.x, part.y + (part.fromMiddle ? h / 2 : 0), part.text, lstrlenA(part.text));
    }
    SelectObject(dc, old);
}

void OnPaint(HWND button)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    PaintScrollZoomButton(button, dc);
    EndPaint(button, &ps);
}

void SendCommand(HWND button)
{
    // The command goes to the owner window with the control id as wParam; a button with no owner
    // sends nothing.
    if (HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(button, GWLP_HWNDPARENT)))
        SendMessageA(owner, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)), 0);
}

void StopRepeat(HWND button)
{
    // KillTimer runs only when a timer is pending, but the global is cleared either way.
    if (g_scrollBtnTimer)
        KillTimer(button, g_scrollBtnTimer);
    g_scrollBtnTimer = 0;
}

void OnLButtonDown(HWND button)
{
    // Press state 1 marks the user's own press; OnTimer sets 2 before each repeat it posts.
    SetWindowLongA(button, PPUSH_LONG_PRESS, 1);
    SendCommand(button);
    // The command is sent at once; the timer only schedules the next one.
    g_scrollBtnTimer = SetTimer(button, kRepeatTimerId, kRepeatMs, nullptr);
    DrawFrameNow(button, true);
}

bool CursorOver(HWND button)
{
    POINT pt;
    return GetCursorPos(&pt) && WindowFromPoint(pt) == button;
}

// The repeat goes on only while the button is still held: a release elsewhere (the button
// takes no capture) must not leave it scrolling when the cursor comes back.
bool LeftButtonHeld()
{
    // With swapped mouse buttons, the physical right button is the primary one, and
    // GetAsyncKeyState reports physical buttons.
    const int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

void OnTimer(HWND button, WPARAM timer)
{
    // Ticks that do not match the pending timer, or that arrive after StopRepeat, are ignored.
    if (timer != g_scrollBtnTimer || !g_scrollBtnTimer)
        return;
    // Each tick kills the timer. The posted WM_LBUTTONDOWN goes back through OnLButtonDown, which
    // sends the command again and starts a new timer.
    StopRepeat(button);
    if (CursorOver(button) && LeftButtonHeld()) {
        SetWindowLongA(button, PPUSH_LONG_PRESS, 2);
        // Posted rather than called, so the repeat runs after this handler has returned.
        PostMessageA(button, WM_LBUTTONDOWN, 0, 0);
    } else {
        SetWindowLongA(button, PPUSH_LONG_PRESS, 0);
    }
    // The frame is redrawn raised here; a posted repeat press sinks it again.
    DrawFrameNow(button, false);
}

void OnLButtonUp(HWND button)
{
    StopRepeat(button);
    SetWindowLongA(button, PPUSH_LONG_PRESS, 0);
    DrawFrameNow(button, false);
}

}  // namespace

void PaintScrollZoomButton(HWND button, HDC dc)
{
    RECT rc;
    GetClientRect(button, &rc);
    const int id = GetDlgCtrlID(button);
    // The fill comes first, then the frame, the arrow and the label on top.
    Fill(dc, rc, FaceColour(id));
    DrawFrame(dc, button, false);
    POINT arrow[3];
    if (ArrowOf(id, rc.right, rc.bottom, arrow)) {
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Polygon(dc, arrow, 3);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    }
    DrawLabel(dc, id, rc.bottom);
}

LRESULT CALLBACK ScrollZoomButtonProc(HWND button, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:       OnPaint(button); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(button); return 0;
    case WM_TIMER:       OnTimer(button, wParam); return 0;
    case WM_LBUTTONUP:   OnLButtonUp(button); return 0;
    // Focus taken by the button is handed back through RestoreInputFocus before default
    // processing.
    case WM_SETFOCUS:    RestoreInputFocus(); break;
    default:             break;
    }
    return DefWindowProcA(button, msg, wParam, lParam);
}
