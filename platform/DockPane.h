#pragma once
// A pane that docks at a side of a docking frame, floats as a tool window, can
// be hidden and shown, and pinned (auto-hidden to a strip at its side, sliding
// out while the mouse is over it). Docked, it draws its own caption with a
// close and a pin button; floating, it has a small system caption.
#include <windows.h>

#include <string>

#include "platform/DockPos.h"
#include "platform/Window.h"

class CMdiDockingFrame;

// What a caption shows and where; handed to CDockPane::DrawCaption.
struct PaneCaption {
    RECT caption;      // the caption strip (window coordinates)
    RECT closeButton;  // the close button
    RECT pinButton;    // the pin button
    UINT closeState;   // 0 normal; bit 0 hot, bit 2 pressed
    UINT pinState;
    bool vertical;     // caption runs along the left edge (panes at the top or bottom)
    bool pinned;
    std::string text;
};

class CDockPane : public CMsgWindow {
public:
    static constexpr int kCaptionSize = 18;
    static constexpr int kBorder = 2;

    CDockPane() = default;

    // Creates the pane hidden, as a tool window owned by the frame.
    HWND CreatePane(CMdiDockingFrame& frame, const RECT& rect, const char* caption,
                    DWORD style = WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    DWORD exStyle = WS_EX_TOOLWINDOW);

    bool IsDocked() const { return m_docked; }
    bool IsPinned() const { return m_pinned; }
    bool IsExpanded() const { return m_expanded; }
    // Shown: docked in the frame's layout, or a visible floating window.
    bool IsPaneVisible() const { return m_shown; }

    // Docking state kept between moves.
    DockPosRecord m_lastDocked = {};  // where the pane was docked last (first 36 bytes)
    RECT m_floatRect = {};            // where it floats
    uint32_t m_side = kDockTop;
    uint32_t m_bar = 0;
    float m_position = 0.0f;
    int m_cx = 100, m_cy = 100;  // docked size
    unsigned m_sequence = 0;     // later docks at an equal position come first
    bool m_minimized = false;    // set while the frame is minimised
    bool m_hiddenFloating = false;  // hidden while floating: shown again floating

    BEGIN_MESSAGE_TABLE(CDockPane)
        MSG_ENTRY(WM_NCCALCSIZE, OnNcCalcSize)
        MSG_ENTRY(WM_NCPAINT, OnNcPaint)
        MSG_ENTRY(WM_NCACTIVATE, OnNcActivate)
        MSG_ENTRY(WM_NCHITTEST, OnNcHitTest)
        MSG_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
        MSG_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
        MSG_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
        MSG_ENTRY(WM_MOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_CAPTURECHANGED, OnCaptureChanged)
        MSG_ENTRY(WM_TIMER, OnTimer)
        MSG_ENTRY(WM_CLOSE, OnClose)
        MSG_ENTRY(WM_EXITSIZEMOVE, OnExitSizeMove)
        MSG_ENTRY(WM_SETTEXT, OnSetText)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvDockPane"; }
    HBRUSH GetClassBackground() const override { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }

    // Draws the docked caption; the default uses the system's caption colours.
    virtual void DrawCaption(HDC hDC, const PaneCaption& caption);

    CMdiDockingFrame* m_frame = nullptr;

private:
    friend class CMdiDockingFrame;
    enum { kHitPin = 0x7F01, kHitClose = 0x7F02 };
    enum { kAutoHideTimer = 0x7F10 };

    bool HasOwnCaption() const { return m_docked && !m_minimized; }
    PaneCaption LayoutCaption() const;
    void RedrawCaption();
    // Style changes between the docked child and the floating tool window.
    void MakeChild();
    void MakeFloating();

    LRESULT OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcActivate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcLButtonDblClk(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNcMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnExitSizeMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetText(UINT, WPARAM, LPARAM, BOOL&);

    bool m_docked = false;
    bool m_shown = false;
    bool m_pinned = false;
    bool m_expanded = false;
    int m_pressed = 0;   // kHitPin or kHitClose while a button is held
    int m_hot = 0;
};
