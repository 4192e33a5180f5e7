#pragma once
// The snap label: a small popup beside the cursor that names the kind of point
// a command's snap found, removed once the cursor moves away from it.
#include <windows.h>

#include <string>

#include "platform/Window.h"

// Snap kinds with a label: 1 end point .. 5 centre; 0 shows none.
constexpr int kSnapKinds = 6;
// The timer that checks whether the cursor left the label's anchor.
constexpr UINT_PTR kSnapHideTimer = 10;
// The cursor may stray this many pixels from the anchor before the label goes.
constexpr int kSnapStray = 2;

class CSnapWin : public CMsgWindow {
public:
    CSnapWin();
    ~CSnapWin() override;

    // Replaces any label by the one of the kind, beside the screen point (the
    // cursor when null). 1 when the label was shown; 0 for kind 0, a kind out of
    // range, or when the window cannot be created or placed.
    int Show(int kind, const POINT* point);
    void Hide();
    void HideIfMoved();

    int m_hideDelay = 800;   // ms; 0 or less: no timer
    BYTE m_shown = 0;
    POINT m_anchor = {0, 0};
    std::string m_text;
    COLORREF m_background;
    COLORREF m_textColor = 0;

    BEGIN_MESSAGE_TABLE(CSnapWin)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_MOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_NCMOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_TIMER, OnTimer)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "CadSnapWin"; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS; }

private:
    bool CreatePopup(HWND owner);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
};

// The label texts by snap kind.
const char* GetSnapLabelText(int kind);

extern CSnapWin g_snapWin;
