#pragma once
// The floating form of a parameter box: a child dialog of the main window (resource 230) laid
// over the top left corner of the drawing area, holding the box's item windows. A right click
// offers "コマンド終了", which ends the running command; a drag with the left button moves it
// within the main window.
#include "dialogs/YesNoDlg.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

// The menu command of the form's end-command entry.
constexpr UINT kAppPanelDlgEndCmd = 1000;

class CAppPanelDlg : public CDialogWindow, public CMessageFilter, public CIdleHandler {
public:
    CAppPanelDlg();

    // Creates the dialog with the main window as parent; null on failure.
    HWND Create(HWND parent);

    BEGIN_MESSAGE_TABLE(CAppPanelDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_COMMAND, OnCommand)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_MOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
    END_MESSAGE_TABLE()

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnIdle() override { return FALSE; }

    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }
    BOOL ShowWindow(int cmd) const { return ::ShowWindow(m_hWnd, cmd); }

    // The drag rectangle (screen) when it is moved so that the cursor, at pt, keeps its offset;
    // the old one when the new one would leave the main window's rectangle.
    static RECT DragTo(const RECT& old, POINT offset, POINT pt, const RECT& mainRect);
    bool IsDragging() const { return m_dragging; }

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    // Inverts the 2-pixel strips just outside the rectangle on the screen; twice erases it.
    static void InvertFrame(const RECT& rc);

    YesNoIcons m_icons;
    bool m_dragging = false;
    RECT m_dragRect = {};
    POINT m_offset = {};
};
