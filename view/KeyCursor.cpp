/*
 * Lets the keyboard drive a drawing cursor whose position lives in g_keyCursor in drawing
 * coordinates. The mode flag lives in the CAD system and counts as active only while no interrupt
 * command runs. DrawKeyCursorCross both draws and erases the cross, and drawn records which is on
 * screen, so moves erase first and then mark the pending event as a mouse move. While the mode is
 * on, the view's class cursor is transparent.
 */
#include "view/KeyCursor.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptCmdRun.h"
#include "core/AppInstance.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "panels/ToolPanel.h"

KeyCursor g_keyCursor = {0.0, 0.0, 0.0, 0};
double g_keyCursorStep = 50.0;

namespace {

// Control of the tool panel that shows whether the key or the mouse drives the cursor.
constexpr int kKeyMouseIndicatorId = 3406;

// Cached in g_hCursor1; when the resource cannot be loaded, one is built from masks of 32 rows of
// 4 bytes, one bit per pixel.
HCURSOR TransparentCursor() {
    if (g_hCursor1) return g_hCursor1;
    g_hCursor1 = LoadCursorA(g_hInstance, "CURSOR1");
    if (!g_hCursor1) {
        // Every pixel transparent: AND mask all ones, XOR mask all zeros.
        BYTE andMask[32 * 4];
        BYTE xorMask[32 * 4] = {};
        memset(andMask, 0xFF, sizeof andMask);
        g_hCursor1 = CreateCursor(g_hInstance, 0, 0, 32, 32, andMask, xorMask);
    }
    return g_hCursor1;
}

void SetViewClassCursor(HWND view, HCURSOR cursor) {
    // Changes the cursor of the view's whole window class, not only this view.
    if (view) SetClassLongPtrA(view, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

void EraseCrossIfDrawn() {
    if (g_keyCursor.drawn) {
        DrawKeyCursorCross();
        g_keyCursor.drawn = 0;
    }
}

void RaiseMouseMove() { g_cmdEvent.event = PEV_MOUSEMOVE; }

// The switch-on steps shared by the toggle and EnterKeyCursorMode.
void SwitchOn(HWND view) {
    ShowCursor(FALSE);
    SetCursor(nullptr);
    ShowCursor(TRUE);
    double x = 0.0, y = 0.0;
    // Starts from the mouse's drawing point when one is read, else from the last key-cursor
    // position.
    if (GetMouseDrawPoint(&x, &y)) {
        g_keyCursor.x = x;
        g_keyCursor.y = y;
    }
    GetCadSystem().m_bKeyCursor = 1;
    SetViewClassCursor(view, TransparentCursor());
    POINT pt;
    KeyCursorToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
}

}  // namespace

int IsKeyCursorMode() { return GetCadSystem().m_bKeyCursor ? 1 : 0; }

// The mode stays on during an interrupt command but is not active then.
int IsKeyCursorActive() { return GetCadSystem().m_bKeyCursor && !g_interruptActive ? 1 : 0; }

double GetKeyCursorStep() { return g_keyCursorStep; }

// A step of 0 makes moves with step 0 leave the cursor in place.
int SetKeyCursorStep(double step) {
    g_keyCursorStep = step;
    return 1;
}

int SetKeyCursorPoint(double x, double y, double z) {
    if (!GetActiveView()) return 0;
    EraseCrossIfDrawn();
    g_keyCursor.x = x;
    g_keyCursor.y = y;
    g_keyCursor.z = z;
    RaiseMouseMove();
    return 1;
}

int ResetKeyCursor() {
    // The cross is erased only while active; otherwise the mode is turned on with the transparent
    // cursor, without moving the pointer.
    if (IsKeyCursorActive()) EraseCrossIfDrawn();
    g_keyCursor.x = 0.0;
    g_keyCursor.y = 0.0;
    if (!IsKeyCursorActive()) {
        GetCadSystem().m_bKeyCursor = 1;
        SetViewClassCursor(GetActiveView(), TransparentCursor());
    }
    return 1;
}

int MoveKeyCursor(int direction, double step) {
    if (!IsKeyCursorActive()) {
        SetViewClassCursor(GetActiveView(), TransparentCursor());
        double x = 0.0, y = 0.0;
        if (GetMouseDrawPoint(&x, &y)) {
            g_keyCursor.x = x;
            g_keyCursor.y = y;
        }
        GetCadSystem().m_bKeyCursor = 1;
    } else {
        EraseCrossIfDrawn();
    }
    // A step of 0 takes the shared step: from (10, 20), direction 3 with the default 50 goes to
    // (10, 70); directions other than 1 to 4 move nothing but still raise the event.
    const double s = step == 0.0 ? g_keyCursorStep : step;
    switch (direction) {
    case 1: g_keyCursor.x += s; break;
    case 2: g_keyCursor.x -= s; break;
    case 3: g_keyCursor.y += s; break;
    case 4: g_keyCursor.y -= s; break;
    default: break;
    }
    RaiseMouseMove();
    return 1;
}

int BlinkKeyCursor() {
    if (!IsKeyCursorActive()) return 1;
    // Flipping before drawing makes successive calls alternate between showing and hiding the
    // cross.
    g_keyCursor.drawn = !g_keyCursor.drawn;
    DrawKeyCursorCross();
    return 1;
}

int ToggleKeyCursorMode() {
    HWND view = GetActiveView();
    if (!view) return 0;
    if (IsKeyCursorActive()) {
        EraseCrossIfDrawn();
        GetCadSystem().m_bKeyCursor = 0;
        SetViewClassCursor(view, nullptr);
        POINT pt;
        KeyCursorToScreen(&pt);
        // The pointer is put where the key cursor was before the mouse setting is applied.
        SetCursorPos(pt.x, pt.y);
        ApplyMouseCursorSetting(g_sysParam.MOUSE);
    } else {
        SwitchOn(view);
    }
    HWND status = GetStatusBarWnd();
    if (status && IsWindow(status)) {
        SendMessageA(status, WM_COMMAND, MAKEWPARAM(2001, 2), 1);
        SendMessageA(status, WM_COMMAND, MAKEWPARAM(2002, 2), 0);
    }
    SendMessageA(GetMainWnd(), WM_COMMAND, 1314, 0);
    UpdateKeyMouseIndicator();
    return 1;
}

int EnterKeyCursorMode() {
    HWND view = GetActiveView();
    if (!view) return 0;
    if (!IsKeyCursorActive()) SwitchOn(view);
    UpdateKeyMouseIndicator();
    return 1;
}

void KeyCursorToScreen(POINT* pt) {
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    // Without view information, pt is left untouched.
    if (!r) return;
    RECT rc;
    GetClientRect(view, &rc);
    int px, py;
    DrawingToPixel(CurrentViewSlot(r), rc.right, rc.bottom, g_keyCursor.x, g_keyCursor.y, &px, &py);
    pt->x = px;
    pt->y = py;
    ClientToScreen(view, pt);
}

int UpdateKeyMouseIndicator() {
    HWND panel = GetToolPanelWnd();
    HWND ctrl = panel ? GetDlgItem(panel, kKeyMouseIndicatorId) : nullptr;
    if (!ctrl) return 0;
    const bool on = IsKeyCursorMode() != 0;
    // The 4-byte write at offset 4 is made only when the control's class has at least 8 extra
    // bytes.
    if (GetClassLongPtrA(ctrl, GCL_CBWNDEXTRA) >= 8) SetWindowLongA(ctrl, 4, on ? 1 : 0);
    const bool english = g_sysParam.LANGUAGE != 0;
    SetWindowTextA(ctrl, on ? (english ? "key" : "キー") : (english ? "ms" : "マウス"));
    InvalidateRect(ctrl, nullptr, TRUE);
    UpdateWindow(ctrl);
    return 1;
}
