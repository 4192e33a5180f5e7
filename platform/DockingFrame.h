#pragma once
// An MDI frame with docking panes: a tool bar (rebar) at the top, a status bar
// at the bottom, panes docked at the four sides in bars with 5-pixel splitters
// between them, pinned panes on a strip at their side, and the MDI client in
// what is left.
#include <windows.h>

#include <vector>

#include "platform/DockPane.h"
#include "platform/Window.h"

class CMdiDockingFrame : public CMdiFrameWindow {
public:
    static constexpr int kSplitterSize = 5;
    static constexpr int kPinStripSize = CDockPane::kCaptionSize + 4;

    HWND m_hWndToolBar = nullptr;    // the rebar (or any bar) at the top
    HWND m_hWndStatusBar = nullptr;  // the status bar at the bottom

    // Prepares the docking state; called once after the frame window exists.
    void InitializeDockingFrame();
    // Places bars, panes and the MDI client.
    virtual void UpdateLayout();

    // Docking operations on panes created with CDockPane::CreatePane.
    void DockPane(CDockPane& pane, uint32_t side, uint32_t bar, float position, int cx, int cy);
    void FloatPane(CDockPane& pane, const RECT& screenRect, bool show = true);
    void HidePane(CDockPane& pane);
    // Shows a hidden pane where it was last docked, else floating.
    void ShowPane(CDockPane& pane);
    void PinPane(CDockPane& pane, bool pinned);
    bool IsPaneVisible(const CDockPane& pane) const { return pane.IsPaneVisible(); }

    // The pane's docking position as the layout file keeps it.
    bool GetDockingPosition(const CDockPane& pane, DockPosRecord& rec) const;
    // Docks, floats or hides the pane as the record says; the record's first
    // 36 bytes become the pane's kept last docked position.
    void SetDockingPosition(CDockPane& pane, const DockPosRecord& rec);

    const std::vector<CDockPane*>& Panes() const { return m_panes; }

    // Docks several panes with one layout: while a batch is open the layouts that docking asks
    // for wait, and its end lays the frame out once (then keeps each docked pane's position).
    class CLayoutBatch {
    public:
        explicit CLayoutBatch(CMdiDockingFrame& frame) : m_frame(frame) { ++m_frame.m_layoutBatches; }
        ~CLayoutBatch() { m_frame.EndLayoutBatch(); }
        CLayoutBatch(const CLayoutBatch&) = delete;
        CLayoutBatch& operator=(const CLayoutBatch&) = delete;

    private:
        CMdiDockingFrame& m_frame;
    };

    BEGIN_MESSAGE_TABLE(CMdiDockingFrame)
        MSG_ENTRY(WM_SIZE, OnSize)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_NOTIFY, OnNotify)
        MSG_ENTRY(WM_SETCURSOR, OnSetCursor)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_MOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_CAPTURECHANGED, OnCaptureChanged)
    END_MESSAGE_TABLE()

protected:
    friend class CDockPane;
    void AddPane(CDockPane& pane);
    void RemovePane(CDockPane& pane);
    // Docks a floating pane dropped near an edge of the frame; false otherwise.
    bool DockAtDrop(CDockPane& pane, POINT screenPt);

private:
    struct Splitter {
        RECT rect;
        bool vertical;        // a vertical line: drag moves left/right
        CDockPane* before;    // the pane (or bar, via its first pane) before the line
        CDockPane* after;     // the next pane in the same bar, or null for a bar edge
        uint32_t side;
        uint32_t bar;
    };

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNotify(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetCursor(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&);

    std::vector<CDockPane*> BarPanes(uint32_t side, uint32_t bar) const;
    void LayoutSide(uint32_t side, RECT& rc);
    const Splitter* HitSplitter(POINT clientPt) const;
    void ApplySplitterDrag(POINT clientPt);
    void KeepLastDocked(CDockPane& pane);
    void PlacePane(CDockPane& pane, const RECT& rc, bool top);
    void EndLayoutBatch();
    // Fills with the face colour what no visible child covers: the splitters and any
    // room the layout leaves.
    void PaintUncovered(HDC dc) const;

    std::vector<CDockPane*> m_panes;
    std::vector<Splitter> m_splitters;
    unsigned m_nextSequence = 0;
    bool m_inLayout = false;
    int m_layoutBatches = 0;                 // open CLayoutBatch scopes
    std::vector<CDockPane*> m_batchDocked;   // panes docked in them, kept once laid out
    int m_dragIndex = -1;
    POINT m_dragStart = {};
    int m_dragBefore = 0, m_dragAfter = 0;  // sizes when the drag began
};
