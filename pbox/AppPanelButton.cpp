/*
 * Implements the push, check and radio items. A push keeps its pressed state in m_state, a check
 * keeps it in its item's value2, and a radio keeps the picked option in the item's value; the
 * shared handlers go through the virtual GetState and SetState. Presses raise a box event through
 * Raise. A push also sends WM_COMMAND with the item id to the parent, and checks and radios copy
 * their new value into m_linked.
 */
#include "pbox/AppPanelButton.h"

#include <algorithm>
#include <cstring>

#include "core/CadSystem.h"
#include "core/CsvParser.h"
#include "dialogs/Dentaku.h"
#include "pbox/PBoxClasses.h"
#include "pbox/RightPopupServices.h"
#include "pbox/RoundButtonFace.h"

namespace {

std::string WindowText(HWND hWnd)
{
    char text[4096] = "";
    const int n = GetWindowTextA(hWnd, text, sizeof text);
    return std::string(text, n > 0 ? n : 0);
}

}  // namespace

// ---- push ----

int CAppPanelButton::GetState()
{
    return m_item ? m_state : -1;
}

int CAppPanelButton::SetState(int state)
{
    if (!m_item)
        return -1;
    // The old state lets OnLButtonUp tell a completed press (1) from a release that was never
    // pressed here.
    return std::exchange(m_state, state);
}

int CAppPanelButton::ToggleState()
{
    // A nonzero state becomes 0 and 0 becomes 1; without an item, GetState gives -1 and SetState
    // returns -1 without changing anything.
    return SetState(!GetState());
}

LRESULT CAppPanelButton::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    SetWindowLongA(m_hWnd, 0, 0);
    SetWindowLongA(m_hWnd, 4, 0);
    return 0;
}

void CAppPanelButton::PaintFace(HDC dc, const RECT& rc, const char* text, bool pressed)
{
    // The face shows as disabled if either the window or the item is disabled; the bold font is
    // sized to the face height and built on every paint.
    const bool enabled = ::IsWindowEnabled(m_hWnd) && m_item->enabled;
    DrawButtonFaceState(dc, rc, enabled, pressed, m_pressedColor);
    CFontHandle font(CreateFontA(FaceFontHeight(rc.bottom - rc.top), 0, 0, 0, 700, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                                 0, 0, m_faceName.c_str()));
    const COLORREF color = enabled ? ItemTextColor(m_item->textColor, RGB(50, 50, 50)) : GetSysColor(COLOR_GRAYTEXT);
    DrawFaceCaption(dc, rc, text, font, color);
}

void CAppPanelButton::Paint(HDC dc)
{
    const RECT rc = GetClientRect();
    PaintFace(dc, rc, WindowText(m_hWnd).c_str(), GetState() != 0);
}

LRESULT CAppPanelButton::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    CPaintDC dc(m_hWnd);
    Paint(dc);
    // A focused button gets a grey 1-pixel frame inset by 5 pixels; the old pen and brush are
    // selected back in before the pen handle goes out of scope.
    if (GetFocus() == m_hWnd) {
        const RECT rc = GetClientRect();
        CPenHandle pen(CreatePen(PS_SOLID, 1, RGB(127, 127, 127)));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 5, 5, rc.right - 5, rc.bottom - 5);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    }
    return 0;
}

LRESULT CAppPanelButton::OnFocus(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (reinterpret_cast<HWND>(wParam) == m_hWnd && GetState() != 0)
        SetState(0);
    // The button repaints on both focus gain and focus loss, so the focus frame appears or goes
    // away.
    RedrawNow();
    return 0;
}

LRESULT CAppPanelButton::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    if (IsDentakuActive())
        return 0;
    ::PostMessageA(GetMainWnd(), CWM_FOCUS_INPUT, 0, 0);  // the keys go back to the drawing
    if (!m_item->enabled)
        return 0;
    // With capture, the release comes to this button even if the pointer has left it.
    SetCapture(m_hWnd);
    SetState(1);
    RedrawNow();
    return 0;
}

LRESULT CAppPanelButton::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    if (!m_item->enabled)
        return 0;
    ReleaseCapture();
    const int old = SetState(0);
    RedrawNow();
    if (old != 1)
        return 0;  // the press did not begin on this button
    // The order is fixed: box event, then the command to the parent, then the right-button popup
    // is closed and its flag cleared.
    Raise(PEV_PBOX, PBOX_EVENT_PUSH);
    ::SendMessageA(GetParent(m_hWnd), WM_COMMAND, static_cast<WPARAM>(m_item->id), reinterpret_cast<LPARAM>(m_hWnd));
    CloseRightPopup();
    g_rightPopupShown = 0;
    return 0;
}

LRESULT CAppPanelButton::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    if (wParam == VK_SPACE) {
        SetState(1);
        RedrawNow();
    }
    return 0;
}

LRESULT CAppPanelButton::OnKeyUp(UINT, WPARAM, LPARAM, BOOL&)
{
    // The release of any key ends a space press and sends the command, but unlike the mouse path
    // it raises no box event and leaves the popup open.
    if (GetState() == 1) {
        SetState(0);
        RedrawNow();
        ::SendMessageA(GetParent(m_hWnd), WM_COMMAND, static_cast<WPARAM>(m_item->id), reinterpret_cast<LPARAM>(m_hWnd));
    }
    return 0;
}

LRESULT CAppPanelButton::OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    HWND main = GetMainWnd();
    // A right press is passed on only while the main window is enabled; a right release is always
    // passed on, also as WM_RBUTTONDOWN.
    if (main && ::IsWindowEnabled(main))
        ::SendMessageA(GetParent(m_hWnd), WM_RBUTTONDOWN, 0, 0);
    return 0;
}

LRESULT CAppPanelButton::OnRButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    ::SendMessageA(GetParent(m_hWnd), WM_RBUTTONDOWN, 0, 0);
    return 0;
}

LRESULT CAppPanelButton::OnNcMouseMove(UINT, WPARAM, LPARAM, BOOL&)
{
    ::SendMessageA(GetParent(m_hWnd), CWM_ITEM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(m_hWnd)), 1);
    return 0;
}

void CAppPanelButton::EndToggle()
{
    if (!m_item->enabled)
        return;
    ReleaseCapture();
    // The popup is closed only when the item has an event.
    if (m_event)
        CloseRightPopup();
}

// ---- check ----

int CAppPanelCheckButton::GetState()
{
    return m_item ? static_cast<int>(m_item->value2) : -1;
}

int CAppPanelCheckButton::SetState(int state)
{
    if (!m_item)
        return -1;
    const int old = static_cast<int>(m_item->value2);
    m_item->value2 = state;
    return old;
}

int CAppPanelCheckButton::ToggleState()
{
    return SetState(!GetState());
}

LRESULT CAppPanelCheckButton::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    if (IsDentakuActive() || !m_item->enabled)
        return 0;
    SetCapture(m_hWnd);
    // The check flips on press rather than on release. The new value is raised as the event
    // argument and set on the linked window through its own SetState override.
    ToggleState();
    RedrawNow();
    const INT_PTR value = m_item->value2;
    Raise(PEV_PBOX, PBOX_EVENT_CHECK, &value);
    if (auto* linked = static_cast<CAppPanelButton*>(m_linked)) {
        linked->SetState(static_cast<int>(value));
        linked->RedrawNow();
    }
    return 0;
}

LRESULT CAppPanelCheckButton::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    EndToggle();
    return 0;
}

// ---- radio ----

CAppPanelRadioButton::CAppPanelRadioButton(CmdEvent* event, PBoxItem* item) : CAppPanelButton(event, item)
{
    m_pressedColor = RGB(255, 168, 0);
    // The label is split as CSV, one caption per option; a null or empty label leaves no options,
    // and the item then paints a blank face.
    if (m_item->label && m_item->label[0]) {
        CCsvParser captions(m_item->label);
        m_captions.assign(captions.begin(), captions.end());
    }
}

int CAppPanelRadioButton::OptionWidth(int width, int count)
{
    // Each option loses 1 pixel for the gap: 100 pixels and 3 options give 32 each.
    return count > 1 ? (std::max)(width / count - 1, 0) : width;
}

int CAppPanelRadioButton::OptionAt(int x, int width, int count)
{
    if (count < 2)
        return 0;
    // Options are painted at i x (w + 1); the hit test uses the same pitch and stays inside.
    const int pitch = OptionWidth(width, count) + 1;
    // With 100 pixels and 3 options the pitch is 33, so x = 70 picks option 2, and x = 99 in the
    // leftover strip is clamped to 2.
    return std::clamp(x / pitch, 0, count - 1);
}

void CAppPanelRadioButton::Paint(HDC dc)
{
    const RECT rc = GetClientRect();
    const int n = OptionCount();
    if (n == 0) {
        DrawButtonFaceState(dc, rc, ::IsWindowEnabled(m_hWnd) && m_item->enabled, false, m_pressedColor);
        return;
    }
    if (n == 1) {
        PaintFace(dc, rc, m_captions[0].c_str(), false);
        return;
    }
    const int w = OptionWidth(rc.right, n);
    for (int i = 0; i < n; ++i) {
        const RECT option = {i * (w + 1), 0, i * (w + 1) + w, rc.bottom};
        // Only the option equal to the item's value is painted pressed; a value outside 0 to n-1
        // leaves every option raised.
        PaintFace(dc, option, m_captions[i].c_str(), i == m_item->value);
    }
}

LRESULT CAppPanelRadioButton::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (IsDentakuActive() || !m_item->enabled)
        return 0;
    SetCapture(m_hWnd);
    m_item->value = OptionAt(static_cast<short>(LOWORD(lParam)), GetClientRect().right, OptionCount());
    RedrawNow();
    const INT_PTR value = m_item->value;
    Raise(PEV_PBOX, PBOX_EVENT_RADIO, &value);
    // The linked item gets the same value directly and is repainted; no event is raised for it.
    if (m_linked) {
        m_linked->Item()->value = m_item->value;
        m_linked->RedrawNow();
    }
    return 0;
}

LRESULT CAppPanelRadioButton::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    EndToggle();
    return 0;
}
