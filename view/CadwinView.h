#pragma once
// Interim: the drawing view window as far as the drawing window frame, the view
// list and the scroll and zoom commands need it: the window class "CadwinView"
// with the view record behind window long 0, the database set-up at creation,
// the scroll, command and wheel handlers, and a plain paint of the paper. The
// input handling, overlays and the full paint are still missing.
#include <windows.h>

#include "document/CadDatabase.h"
#include "platform/Window.h"

// Window extra bytes of a view: window long 0 holds the PDBINFO pointer.
constexpr int kViewExtraBytes = 16;

// Counters of new windows and untitled drawings (their own definitions live with
// the window creation).
extern int g_newViewNo;
extern int g_newDrawingNo;

class CCadwinView : public CMsgWindow {
public:
    CCadwinView() = default;
    ~CCadwinView() override = default;

    // The frame's database; set by the frame's constructor.
    CCadDatabase* m_pDatabase = nullptr;
    // Set by the view's creator for a new, untitled drawing.
    int m_numberIt = 0;
    // Edge of the client area under the pointer (1 top, 2 bottom, 4 left, 8 right), 255 = all shown.
    int m_edgeBand = 0;
    // The "ScrollBarMode" setting taken at creation.
    int m_viewKind = 1;

    // Creates the drawing database of the view and stores its record in window
    // long 0 (0 without a database). Returns the result of CCadDatabase::Create.
    int CreateViewDb();

    // Called by the frame with the frame's WM_MDIACTIVATE; -1 refuses the activation.
    LRESULT OnMDIActivate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    // Scroll bars, view commands and the wheel.
    LRESULT OnHScroll(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnVScroll(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    BEGIN_MESSAGE_TABLE(CCadwinView)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_SIZE, OnSize)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_MOUSEWHEEL, OnMouseWheel)
        MSG_ENTRY(WM_HSCROLL, OnHScroll)
        MSG_ENTRY(WM_VSCROLL, OnVScroll)
        MSG_ENTRY(WM_QUERYENDSESSION, OnIgnoreMessage)
        MSG_ENTRY(WM_CLOSE, OnIgnoreMessage)
        MSG_ENTRY(WM_MDIACTIVATE, OnMDIActivate)
        MSG_ENTRY(WM_COMMAND, OnCommand)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "CadwinView"; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS; }
    HBRUSH GetClassBackground() const override { return nullptr; }
    int GetClassExtraBytes() const override { return kViewExtraBytes; }

private:
    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnIgnoreMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
};

// Clears the drawn flag of a view's cursor overlay without erasing it (the frame
// does this before it scrolls the picture).
void ClearCursorOverlayDrawn(HWND view);
