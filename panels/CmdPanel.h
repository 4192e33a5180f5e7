/*
 * Declares the panel window class. Its message table routes combo notifications, the commands 100,
 * 101 and 110, sizing, painting and the panel's own button and command-state messages to handlers
 * that act on the owned page set. One brush in the current panel colour serves both erasing the
 * background and colouring the buttons.
 */
#pragma once
// A command panel: the content of the panes "コマンドメニュー" and
// "コマンドメニュー２". Pages of command buttons from "CmdPanel.def", a combo box
// to switch pages; a button posts its command id to the main window, and the
// buttons of a running command show the running face.
#include <windows.h>

#include <memory>

#include "cmdhost/HostInterface.h"
#include "panels/CmdPanelSet.h"
#include "platform/Handles.h"
#include "platform/Window.h"

class CCmdPanel : public CMsgWindow {
public:
    CCmdPanel() = default;
    ~CCmdPanel() override;

    void SetCurrPage(int index);
    int GetCurrPage() const;
    CCmdPanelSet* GetPanelSet() const { return m_set.get(); }

    // Commands 0x8001 to 0x8065 are answered with 1 by OnReservedCommand, and OnOtherCommand
    // answers WM_COMMAND with 0 without acting on it.
    BEGIN_MESSAGE_TABLE(CCmdPanel)
        CMD_RANGE_ENTRY(0x8001, 0x8065, OnReservedCommand)
        CMD_ENTRY(CCmdPanelSet::kComboId, OnComboCommand)
        CMD_ENTRY(100, OnToolTipSwitch)
        CMD_ENTRY(101, OnGetPanelSet)
        CMD_ENTRY(110, OnFocusView)
        MSG_ENTRY(WM_COMMAND, OnOtherCommand)
        MSG_ENTRY(WM_SIZE, OnSize)
        MSG_ENTRY(WM_USER, OnUser)
        MSG_ENTRY(CWM_PANEL_BUTTON, OnPanelButton)
        MSG_ENTRY(CWM_CMD_STATE, OnCmdState)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_CTLCOLORBTN, OnCtlColor)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvCmdPanel"; }
    // There is no class brush; WM_ERASEBKGND fills the background with the current panel colour
    // instead.
    HBRUSH GetClassBackground() const override { return nullptr; }

private:
    LRESULT OnReservedCommand(WORD, WORD, HWND, BOOL&) { return 1; }
    LRESULT OnComboCommand(WORD code, WORD, HWND, BOOL&);
    LRESULT OnToolTipSwitch(WORD code, WORD, HWND, BOOL&);
    LRESULT OnGetPanelSet(WORD, WORD, HWND, BOOL&);
    LRESULT OnFocusView(WORD, WORD, HWND, BOOL&);
    LRESULT OnOtherCommand(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnSize(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnUser(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnPanelButton(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnCmdState(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnCtlColor(UINT, WPARAM, LPARAM, BOOL&);
    HBRUSH PanelBrush();

    // Null until WM_CREATE has loaded a definition file, and it stays null after a failed load.
    std::unique_ptr<CCmdPanelSet> m_set;
    // Passed to Build for every page; nothing in this class changes it from 0.
    int m_layoutMode = 0;
    // The page asked for while there is no set; the set clamps it to a valid index when it builds.
    int m_currPage = 0;
    CBrushHandle m_brush;
    COLORREF m_brushColor = CLR_INVALID;
};
