#pragma once
// CYesNoButton: the single answer button of the compact yes/no question. A left
// click answers Yes, a right click No; the owner learns the answer from WM_NOTIFY
// with NM_CLICK or NM_RCLICK.
#include <windows.h>

#include "dialogs/YesNoButtonPaint.h"
#include "platform/MessageTable.h"
#include "platform/Window.h"

class CYesNoButton : public CMsgWindow {
public:
    // Hover notification sent to the owner when the cursor crosses the frame.
    static constexpr UINT kHoverMessage = 1074;

    int State() const { return m_state; }

    BEGIN_MESSAGE_TABLE(CYesNoButton)
        MSG_ENTRY(WM_LBUTTONDOWN, OnButtonDown)
        MSG_ENTRY(WM_RBUTTONDOWN, OnButtonDown)
        MSG_ENTRY(WM_LBUTTONUP, OnButtonUp)
        MSG_ENTRY(WM_RBUTTONUP, OnButtonUp)
        MSG_ENTRY(WM_KEYUP, OnKeyUp)
        MSG_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_SETFOCUS, OnFocus)
        MSG_ENTRY(WM_KILLFOCUS, OnFocus)
        MSG_ENTRY(WM_GETDLGCODE, OnGetDlgCode)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "YesNoAnswerButton"; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW; }
    HBRUSH GetClassBackground() const override { return nullptr; }

private:
    LRESULT OnButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnKeyUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNcMouseMove(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnEraseBkgnd(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnFocus(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnGetDlgCode(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void NotifyParent(UINT code);
    void Repaint();

    int m_state = 0;  // 0 none, 1 left button down, 2 right button down
    CYesNoButtonPaint m_paint;
};
