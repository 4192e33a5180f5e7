// The cursor and drag overlays of a drawing view.
#include "view/CadCursor.h"

#include "cmdhost/MarkServices.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/SysParam.h"
#include "platform/Handles.h"
#include "view/KeyCursor.h"
#include "view/ViewInput.h"

namespace {

// Gives 0 when aperture display is off; otherwise bit 1 of the type word picks the circle, else
// the square. For example, a type word of 3 gives APERTURE_CIRCLE and 1 gives APERTURE_SQUARE.
int ApertureKindOf(int typeWord) {
    if (!g_sysParam.bCurSorAreaDsp) return 0;
    return (typeWord & 2) ? APERTURE_CIRCLE : APERTURE_SQUARE;
}

}  // namespace

HWND CCadCursor::Attach(HWND owner) {
    HWND previous = m_owner;
    m_owner = owner;
    m_drawn = 0;
    return previous;
}

void CCadCursor::ApplySettings() {
    switch (g_sysParam.MOUSE) {
    case 0:
        m_shape = CURSOR_SHAPE_CROSSHAIR;
        m_lineStyle = g_sysParam.CURSOR00TYPE & 1;
        m_apertureKind = ApertureKindOf(g_sysParam.CURSOR00TYPE);
        break;
    case 1:
        m_shape = CURSOR_SHAPE_SMALL_CROSS;
        m_lineStyle = 0;
        m_apertureKind = ApertureKindOf(g_sysParam.CURSOR01TYPE);
        break;
    case 2:
        m_shape = CURSOR_SHAPE_NONE;
        m_lineStyle = 0;
        m_apertureKind = 0;
        break;
    // An unknown MOUSE value keeps the previous shape, line style and aperture.
    default:
        break;
    }
    // The half size is the pick aperture plus 2 pixels, refreshed only when an aperture is shown.
    if (m_apertureKind != 0) m_apertureHalf = GetPickAperture() + 2;
    // Call this with nothing drawn, because RemoveDrawn erases with m_drawnShape and a drawn
    // overlay of the old shape would be XORed with the new one.
    m_drawnShape = m_shape;
}

void CCadCursor::RemoveDrawn() {
    // XOR drawing means repeating the same shape at the same point restores the pixels beneath.
    if (m_drawn) DrawShape(m_drawnShape, m_drawnPt.x, m_drawnPt.y);
    m_drawn = 0;
}

void CCadCursor::Place() {
    POINT p = m_pointer;
    if (m_owner) ScreenToClient(m_owner, &p);
    DrawShape(m_shape, p.x, p.y);
    // Records what was drawn and where, so that RemoveDrawn erases exactly this even after m_shape
    // or the pointer changes.
    m_drawnPt = p;
    m_drawnShape = m_shape;
    m_drawn = 1;
}

// Tracks the pointer and the drawn state like the cursor does, but paints nothing.
void CCadDrag::Place() {
    POINT p = m_pointer;
    if (m_owner) ScreenToClient(m_owner, &p);
    m_drawnPt = p;
    m_drawnShape = m_shape;
    m_drawn = 1;
}

void CCadCursor::Update(int draw) {
    if (m_drawn) RemoveDrawn();
    // Update(0) only removes; with CURSOR_SHAPE_NONE, draw 1 also leaves nothing on screen.
    if (draw == 1 && m_shape != CURSOR_SHAPE_NONE) Place();
}

void CCadCursor::OnErase() {
    if (m_drawn) RemoveDrawn();
}

void CCadCursor::SetViewCursor() {
    if (IsKeyCursorActive()) SetCursor(LoadCursor(nullptr, IDC_ARROW));
    else ApplyMouseCursorSetting(g_sysParam.MOUSE);
}

void CCadCursor::DrawShape(int shape, int x, int y) {
    // Only these two shapes have pixels; any other value returns without touching the window.
    if (shape != CURSOR_SHAPE_CROSSHAIR && shape != CURSOR_SHAPE_SMALL_CROSS) return;
    if (!m_owner || !IsWindow(m_owner)) return;
    HDC dc = GetDC(m_owner);
    if (!dc) return;
    RECT rc;
    ::GetClientRect(m_owner, &rc);
    const int bkMode = SetBkMode(dc, TRANSPARENT);
    const int rop = SetROP2(dc, R2_XORPEN);
    if (shape == CURSOR_SHAPE_CROSSHAIR) DrawCrosshair(dc, rc, x, y);
    else DrawSmallCross(dc, x, y);
    SetROP2(dc, rop);
    SetBkMode(dc, bkMode);
    ReleaseDC(m_owner, dc);
}

void CCadCursor::DrawCrosshair(HDC dc, const RECT& rc, int x, int y) {
    // A white pen under R2_XORPEN inverts whatever lies beneath, so the lines show on any
    // background.
    CPenHandle pen(CreatePen(m_lineStyle == 1 ? PS_DOT : PS_SOLID, 0, RGB(255, 255, 255)));
    {
        CSelectObject sel(dc, pen);
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, rc.right, y);
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, rc.bottom);
    }
    DrawAperture(dc, x, y);
}

void CCadCursor::DrawSmallCross(HDC dc, int x, int y) {
    CPenHandle pen(CreatePen(PS_SOLID, 0, RGB(255, 255, 255)));
    {
        CSelectObject sel(dc, pen);
        // The small cross's arms reach three aperture halves from the centre: 30 pixels with the
        // default half of 10.
        const int b = 3 * m_apertureHalf;
        MoveToEx(dc, x, y - b, nullptr);
        LineTo(dc, x, y + b);
        MoveToEx(dc, x + b, y, nullptr);
        LineTo(dc, x - b, y);
    }
    DrawAperture(dc, x, y);
}

void CCadCursor::DrawAperture(HDC dc, int x, int y) {
    if (!(m_apertureKind & (APERTURE_SQUARE | APERTURE_CIRCLE))) return;
    const int a = m_apertureHalf;
    CPenHandle pen(CreatePen(PS_SOLID, 0, RGB(255, 255, 255)));
    CSelectObject sel(dc, pen);
    // When both bits are set, the square wins.
    if (m_apertureKind & APERTURE_SQUARE) {
        POINT pts[5] = {{x - a, y - a}, {x - a, y + a}, {x + a, y + a}, {x + a, y - a}, {x - a, y - a}};
        Polyline(dc, pts, 5);
    } else {
        // NULL_BRUSH keeps Ellipse from filling the circle's interior over the picture.
        CSelectObject brush(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, x - a, y - a, x + a, y + a);
    }
}

void CCadCursor::OnCursorSetup(WPARAM function, LPARAM value) {
    // Erases before any parameter changes, since the aperture kind and size are read live when
    // erasing; changing them while drawn would leave pixels behind.
    OnErase();
    switch (static_cast<int>(function)) {
    case CURSOR_SETUP_APPLY: ApplySettings(); break;
    case CURSOR_SETUP_SHAPE: m_shape = static_cast<int>(value); break;
    case CURSOR_SETUP_LINE_STYLE: m_lineStyle = static_cast<int>(value); break;
    case CURSOR_SETUP_APERTURE_KIND: m_apertureKind = static_cast<int>(value); break;
    case CURSOR_SETUP_APERTURE_SIZE: m_apertureHalf = static_cast<int>(value); break;
    default: break;
    }
    // Redraws at the last recorded pointer position.
    Update(1);
}

namespace {

BOOL CALLBACK SendEraseProc(HWND child, LPARAM) {
    // Each view handles this command with Update(0), removing its overlay.
    SendMessageA(child, WM_COMMAND, kCmdEraseCursor, 0);
    return TRUE;
}

}  // namespace

void BroadcastCursorErase(HWND view) {
    // Goes up two levels, from the view to its frame and from the frame to the MDI client.
    HWND frame = GetParent(view);
    HWND client = frame ? GetParent(frame) : nullptr;
    if (!client) return;
    // EnumChildWindows walks the client's children in z-order, each followed by
    // all of its own descendants.
    EnumChildWindows(client, SendEraseProc, 0);
}

// Returns FALSE for shared messages so the view goes on processing them; it consumes only the
// setup message and the erase command.
BOOL CCadCursor::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_CREATE:
        ApplySettings();
        return FALSE;
    case WM_SIZE:
    case WM_MOUSELEAVE:
        OnErase();
        return FALSE;
    case WM_MOUSEMOVE:
        // While the keyboard cursor is active, mouse moves leave the overlay where it is.
        if (!IsKeyCursorActive()) {
            GetCursorPos(&m_pointer);
            Update(1);
        }
        return FALSE;
    case WM_SETFOCUS:
        // Gaining focus erases the overlays of every view under the client, this one included.
        BroadcastCursorErase(m_owner);
        return FALSE;
    case CWM_CURSOR_SETUP:
        OnCursorSetup(wParam, lParam);
        result = 0;
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != kCmdEraseCursor) return FALSE;
        Update(0);
        result = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CCadDrag::ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
    switch (msg) {
    case WM_SIZE:
    case WM_MOUSELEAVE:
        // Nothing was painted, so forgetting the drawn flag is enough.
        m_drawn = 0;
        return FALSE;
    case WM_MOUSEMOVE:
        GetCursorPos(&m_pointer);
        Update(1);
        return FALSE;
    case WM_SETFOCUS:
        BroadcastCursorErase(m_owner);
        return FALSE;
    default:
        return FALSE;
    }
}
