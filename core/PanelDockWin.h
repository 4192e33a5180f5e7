#pragma once
// The four docking panes of the main frame and the caption look they share:
// "コマンドメニュー" and "コマンドメニュー２" hold command panels, "基本操作" the
// tool panel, "作図メニュー" the application panel.
#include <windows.h>

#include <string>

#include "panels/CmdPanel.h"
#include "panels/ToolPanel.h"
#include "pbox/AppPanel.h"
#include "platform/DockPane.h"

// Caption colours of the panes.
constexpr COLORREF kPaneCaptionColor = RGB(108, 196, 255);
constexpr COLORREF kCmdPaneBackColor = RGB(255, 255, 184);

// Draws a pane caption: background, white text, the two buttons, etched edge.
void DrawPaneCaption(HDC hDC, const PaneCaption& caption);

// The caption's close button: a white cross on the caption colour.
struct CCloseButton {
    static void Draw(HDC hDC, const RECT& rc, UINT state);
};
// The caption's pin button: a pin lying (pinned) or standing (docked).
struct CPinButton {
    static void Draw(HDC hDC, const RECT& rc, UINT state, bool pinned);
};

// The behaviour shared by the three pane classes: the caption look, the inner
// panel sized to the client area.
class CPanelDockWinBase : public CDockPane {
public:
    explicit CPanelDockWinBase(const char* caption) : m_caption(caption) {}
    // Creates the pane with its caption (hidden until docked).
    HWND CreatePaneWindow(CMdiDockingFrame& frame, const RECT& rect);
    // The inner panel window.
    virtual HWND GetPanelWnd() const = 0;

    BEGIN_MESSAGE_TABLE(CPanelDockWinBase)
        MSG_ENTRY(WM_SIZE, OnSize)
        CHAIN_BASE_ENTRY(CDockPane)
    END_MESSAGE_TABLE()

protected:
    void DrawCaption(HDC hDC, const PaneCaption& caption) override { DrawPaneCaption(hDC, caption); }
    LRESULT OnSize(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    std::string m_caption;
};

class CCmdPanelDockWin : public CPanelDockWinBase {
public:
    explicit CCmdPanelDockWin(const char* caption) : CPanelDockWinBase(caption) {}
    HWND GetPanelWnd() const override { return m_panel.m_hWnd; }
    CCmdPanel m_panel;

    BEGIN_MESSAGE_TABLE(CCmdPanelDockWin)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_PAINT, OnPaint)
        CHAIN_BASE_ENTRY(CPanelDockWinBase)
    END_MESSAGE_TABLE()

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
};

class CDrwPanelDockWin : public CPanelDockWinBase {
public:
    CDrwPanelDockWin() : CPanelDockWinBase("基本操作") {}
    HWND GetPanelWnd() const override { return m_panel.m_hWnd; }
    CToolPanel m_panel;

    BEGIN_MESSAGE_TABLE(CDrwPanelDockWin)
        MSG_ENTRY(WM_CREATE, OnCreate)
        CHAIN_BASE_ENTRY(CPanelDockWinBase)
    END_MESSAGE_TABLE()

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
};

class CAppPanelDockWin : public CPanelDockWinBase {
public:
    CAppPanelDockWin() : CPanelDockWinBase("作図メニュー") {}
    HWND GetPanelWnd() const override { return m_panel.m_hWnd; }
    CAppPanel m_panel;

    BEGIN_MESSAGE_TABLE(CAppPanelDockWin)
        MSG_ENTRY(WM_CREATE, OnCreate)
        CHAIN_BASE_ENTRY(CPanelDockWinBase)
    END_MESSAGE_TABLE()

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
};
