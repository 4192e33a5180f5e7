#pragma once
// The two-state button of the tool panel: a rounded gradient face that turns
// solid yellow while pressed or on, mouse tracking with capture so that a press
// can be given up by leaving the button, and a completed click sent to the
// parent as WM_COMMAND (id, 0, the button). The parent decides the on state.
#include <windows.h>

#include <string>

#include "pbox/PushButtonKit.h"
#include "platform/Window.h"

// The three words of the button window.
constexpr int CHECKBTN_PRESS = 0;    // 0 idle, 1 pressed inside, 2 pressed outside
constexpr int CHECKBTN_ON = 4;       // on state, written by the parent
constexpr int CHECKBTN_VARIANT = 8;  // free for the parent

int GetCheckButtonOn(HWND button);
// Writes the on state (the parent repaints).
void SetCheckButtonOn(HWND button, int on);

class CPanelCheckButton : public CMsgWindow {
public:
    BEGIN_MESSAGE_TABLE(CPanelCheckButton)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_MOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_CAPTURECHANGED, OnCaptureChanged)
        MSG_ENTRY(WM_KEYDOWN, OnKeyDown)
        MSG_ENTRY(WM_KEYUP, OnKeyUp)
        MSG_ENTRY(WM_SETFOCUS, OnFocus)
        MSG_ENTRY(WM_KILLFOCUS, OnFocus)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_RBUTTONUP, OnRButtonUp)
        MSG_ENTRY(WM_DESTROY, OnNothing)
        MSG_ENTRY(WM_INITDIALOG, OnNothing)
    END_MESSAGE_TABLE()

    UINT m_hoverMsg = CWM_BUTTON_HOVER;
    int m_clickWithoutHandle = 0;
    std::string m_faceName = "ＭＳ ゴシック";

protected:
    const char* GetWndClassName() const override { return "PanelCheckButton"; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW; }
    int GetClassExtraBytes() const override { return 12; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKeyUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFocus(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNothing(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

    int Press() const { return GetWindowLongA(m_hWnd, CHECKBTN_PRESS); }
    void SetPress(int state) { SetWindowLongA(m_hWnd, CHECKBTN_PRESS, state); }
    void Redraw();
    void Hover(int how);
    void Click();
    void Paint(HDC dc);
};
