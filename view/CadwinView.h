#pragma once
// The drawing view: the child window that fills a drawing window and shows the
// drawing. It turns the mouse into input for a waiting command (an event bit in
// g_cmdEvent and the pointer in g_lastMousePt), runs gestures, the right-click
// popup, middle-button panning, the wheel zoom and hover picking, and paints
// the drawing through the engine.
#include <windows.h>

#include "document/CadDatabase.h"
#include "engine/DrawRecords.h"
#include "platform/Window.h"
#include "view/CadCursor.h"

// Window extra bytes of a view: window long 0 holds the PDBINFO pointer.
constexpr int kViewExtraBytes = 16;

// Counters of new windows and untitled drawings (their own definitions live with
// the window creation).
extern int g_newViewNo;
extern int g_newDrawingNo;

// Edge bands of the client area under the pointer.
enum ViewEdgeBand : int {
    EDGE_NONE = 0,
    EDGE_TOP = 1,
    EDGE_BOTTOM = 2,
    EDGE_LEFT = 4,
    EDGE_RIGHT = 8,
    EDGE_ALL_SHOWN = 255,
};
// Width of the edge bands that show the frame's edge buttons on hover.
constexpr int kEdgeBandWidth = 48;
// The frame command that shows the edge buttons of the band in its high word.
constexpr int kCmdShowEdgeButtons = 1051;

class CCadwinView : public CMsgWindow {
public:
    CCadwinView() = default;
    ~CCadwinView() override = default;

    CCadCursor m_cursor;
    CCadDrag m_drag;
    RenderSurface* m_surface = nullptr;
    // The frame's database; set by the frame's constructor.
    CCadDatabase* m_pDatabase = nullptr;
    int m_hoverArmed = 0;
    int m_edgeBand = EDGE_NONE;
    int m_hoverTimeInside = 100;
    int m_hoverTimeEdge = 100;
    // The "ScrollBarMode" setting taken at creation.
    int m_viewKind = 1;
    // Set by the view's creator for a new, untitled drawing.
    int m_numberIt = 0;

    // Creates the drawing database of the view and stores its record in window
    // long 0 (0 without a database). Returns the result of CCadDatabase::Create.
    int CreateViewDb();
    // The full paint of the view (WM_PAINT). Returns 1.
    int DrawView(HWND window, WPARAM wParam, LPARAM lParam, PDBINFO* record, int paintIndex);

    // Called by the frame with the frame's WM_MDIACTIVATE; -1 refuses the activation.
    LRESULT OnMDIActivate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    // Scroll bars, view commands and the wheel.
    LRESULT OnHScroll(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnVScroll(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    BEGIN_MESSAGE_TABLE(CCadwinView)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_SETCURSOR, OnSetCursor)
        MSG_ENTRY(WM_SIZE, OnSize)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
        MSG_ENTRY(WM_MBUTTONUP, OnMButtonUp)
        MSG_ENTRY(WM_MOUSEWHEEL, OnMouseWheel)
        MSG_ENTRY(WM_MOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_MOUSEACTIVATE, OnMouseActivate)
        MSG_ENTRY(WM_HSCROLL, OnHScroll)
        MSG_ENTRY(WM_VSCROLL, OnVScroll)
        MSG_ENTRY(WM_SYSKEYDOWN, OnIgnoreMessage)
        MSG_ENTRY(WM_QUERYENDSESSION, OnIgnoreMessage)
        MSG_ENTRY(WM_CLOSE, OnIgnoreMessage)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_RBUTTONUP, OnRButtonUp)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
        MSG_ENTRY(WM_MDIACTIVATE, OnMDIActivate)
        MSG_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
        MSG_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDown)
        MSG_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
        MSG_ENTRY(WM_SETFOCUS, OnSetFocus)
        MSG_ENTRY(WM_KILLFOCUS, OnMessageNotHandled)
        MSG_ENTRY(WM_MOUSEHOVER, OnMouseHover)
        MSG_ENTRY(WM_MOUSELEAVE, OnMouseLeave)
        MSG_ENTRY(WM_COMMAND, OnCommand)
        CHAIN_ENTRY(m_cursor)
        CHAIN_ENTRY(m_drag)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "CadwinView"; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS; }
    HBRUSH GetClassBackground() const override { return nullptr; }
    int GetClassExtraBytes() const override { return kViewExtraBytes; }

private:
    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetCursor(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseMove(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseActivate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnIgnoreMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnRButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnRButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNcMouseMove(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNcLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNcRButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetFocus(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMessageNotHandled(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseHover(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseLeave(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    bool IsActiveView() const;
    void SetPointerCursor() const;
};

// Clears the drawn flag of a view's cursor overlay without erasing it (the frame
// does this before it scrolls the picture).
void ClearCursorOverlayDrawn(HWND view);
