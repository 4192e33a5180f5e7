/*
 * Implements the floating parameter-box dialog. While it exists it is registered with the message
 * loop as a filter and idle handler; it offers an end-command menu on a right click and moves with
 * a left-button drag. During a drag, OnLButtonDown, OnMouseMove and OnLButtonUp share m_dragging,
 * m_dragRect and m_offset. They draw an inverted frame on the screen DC and move the window only
 * on release.
 */
#include "pbox/AppPanelDlg.h"

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "pbox/PBoxRes.h"
#include "platform/Handles.h"

namespace {

// The message text id of the menu entry's label, read through GetMsgText.
constexpr int kEndCmdText = 5180;  // "コマンド終了"

}  // namespace

CAppPanelDlg::CAppPanelDlg() : CDialogWindow(IDD_APPPANEL_DLG) {}

HWND CAppPanelDlg::Create(HWND parent)
{
    return CDialogWindow::Create(parent);
}

BOOL CAppPanelDlg::PreTranslateMessage(MSG* msg)
{
    // Lets dialog keyboard navigation reach the dialog's items before normal dispatch.
    return IsWindow() && IsDialogMessageA(m_hWnd, msg);
}

LRESULT CAppPanelDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    m_icons.Apply(m_hWnd);
    // This registration pairs with the removal in OnDestroy, so the loop stops calling the dialog
    // once its window is destroyed.
    if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    return TRUE;
}

LRESULT CAppPanelDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
    handled = FALSE;
    return 0;
}

LRESULT CAppPanelDlg::OnRButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // A disabled dialog offers no menu.
    if (!::IsWindowEnabled(m_hWnd))
        return 0;
    CMenuHandle menu(CreatePopupMenu());
    if (!menu.IsValid())
        return 0;
    AppendMenuA(menu, MF_STRING, kAppPanelDlgEndCmd, GetMsgText(kEndCmdText));
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(m_hWnd, &pt);
    // The chosen entry arrives as a WM_COMMAND with id kAppPanelDlgEndCmd and a zero lParam, which
    // OnCommand handles.
    TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, nullptr);
    return 0;
}

LRESULT CAppPanelDlg::OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // Only the menu's own command ends the command: a push item with the same id reports from
    // its window and is left to the box.
    if (LOWORD(wParam) == kAppPanelDlgEndCmd && HIWORD(wParam) == 0 && lParam == 0) {
        ::SendMessageA(GetMainWnd(), CWM_CMD_ABORT, 0, 0);
        return 0;
    }
    handled = FALSE;
    return 0;
}

RECT CAppPanelDlg::DragTo(const RECT& old, POINT offset, POINT pt, const RECT& mainRect)
{
    // Example: a 100×30 rectangle grabbed at offset 10,5 and dragged to 300,200 becomes
    // 290,195–390,225; it may overhang the main window by 5 pixels to the left and right but not
    // above or below.
    const int w = old.right - old.left, h = old.bottom - old.top;
    const RECT moved = {pt.x - offset.x, pt.y - offset.y, pt.x - offset.x + w, pt.y - offset.y + h};
    if (moved.right > mainRect.right + 5 || moved.left < mainRect.left - 5 || moved.top < mainRect.top ||
        moved.bottom > mainRect.bottom)
        return old;
    return moved;
}

void CAppPanelDlg::InvertFrame(const RECT& rc)
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return;
    // The strips lie outside each edge, so the frame does not cover the dialog's own pixels.
    PatBlt(dc, rc.left - 2, rc.top - 2, rc.right - rc.left + 4, 2, DSTINVERT);  // top
    PatBlt(dc, rc.left - 2, rc.bottom + 1, rc.right - rc.left + 4, 2, DSTINVERT);  // bottom
    PatBlt(dc, rc.left - 2, rc.top, 2, rc.bottom - rc.top, DSTINVERT);  // left
    PatBlt(dc, rc.right + 1, rc.top, 2, rc.bottom - rc.top, DSTINVERT);  // right
    ReleaseDC(nullptr, dc);
}

LRESULT CAppPanelDlg::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    HWND main = GetMainWnd();
    // A second press during a drag, or a missing or disabled main window, starts no drag.
    if (m_dragging || !main || !::IsWindowEnabled(main))
        return 0;
    // The capture keeps moves and the release coming here after the cursor leaves the dialog.
    SetCapture(m_hWnd);
    ::GetWindowRect(m_hWnd, &m_dragRect);
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(m_hWnd, &pt);
    // The cursor's offset from the window's top left keeps the frame under the same point
    // throughout the drag.
    m_offset = {pt.x - m_dragRect.left, pt.y - m_dragRect.top};
    m_dragging = true;
    InvertFrame(m_dragRect);
    return 0;
}

LRESULT CAppPanelDlg::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (!m_dragging)
        return 0;
    // The frame is erased at its old place before it is drawn at the new one.
    InvertFrame(m_dragRect);
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(m_hWnd, &pt);
    RECT mainRect = {};
    ::GetWindowRect(GetMainWnd(), &mainRect);
    // A move that would leave the main window keeps the frame where it was.
    m_dragRect = DragTo(m_dragRect, m_offset, pt, mainRect);
    InvertFrame(m_dragRect);
    return 0;
}

LRESULT CAppPanelDlg::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    HWND main = GetMainWnd();
    if (!m_dragging || !main || !::IsWindowEnabled(main))
        return 0;
    m_dragging = false;
    ReleaseCapture();
    // The last frame is erased before the window moves.
    InvertFrame(m_dragRect);
    POINT topLeft = {m_dragRect.left, m_dragRect.top};
    // A child window's position is given in the parent's client coordinates.
    ScreenToClient(main, &topLeft);
    SetWindowPos(m_hWnd, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageA(main, WM_SIZE, 0, 0);
    return 0;
}
