#pragma once
// The application panel: the window inside the pane "作図メニュー" where a docked parameter box
// shows its item windows. It paints the panel colour; the items paint themselves.
#include "platform/Handles.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

// WM_COMMAND ids the panel accepts without doing anything (33025 follows a docked build).
constexpr UINT kAppPanelBoxBuilt = 33025;
constexpr UINT kAppPanelAccepted = 33026;

class CAppPanel : public CMsgWindow, public CMessageFilter, public CIdleHandler {
public:
    BEGIN_MESSAGE_TABLE(CAppPanel)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_CTLCOLORSTATIC, OnCtlColorStatic)
        CMD_ENTRY(kAppPanelBoxBuilt, OnAccepted)
        CMD_ENTRY(kAppPanelAccepted, OnAccepted)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
    END_MESSAGE_TABLE()

    // No pre-translation, no idle work.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    BOOL OnIdle() override { return FALSE; }

    COLORREF BackColor() const { return m_backColor; }

protected:
    const char* GetWndClassName() const override { return "KvAppPanel"; }
    HBRUSH GetClassBackground() const override { return nullptr; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCtlColorStatic(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnAccepted(WORD, WORD, HWND, BOOL&) { return 0; }
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);

    COLORREF m_backColor = 0;
    CBrushHandle m_brush;
};
