/*
 * Lays out an MDI frame whose panes dock at the four sides, float, hide or sit pinned on a strip
 * at an edge. UpdateLayout sizes the tool bar and the status bar, then has LayoutSide cut the
 * pinned strip and each bar off the remaining client rectangle for top, bottom, left and right in
 * turn; the MDI client gets what is left. The splitters recorded during that pass drive the
 * cursor, hit tests and mouse drags, and a drag changes pane sizes and lays the frame out again.
 * Dock, float, hide, show and pin set the pane's flags, lay the frame out and keep its last docked
 * record through GetDockingPosition; an open CLayoutBatch holds the layout back until its end.
 */
#include "platform/DockingFrame.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The smallest bar thickness, pane size and pinned segment the layout hands out, in pixels.
constexpr int kMinPaneSize = 20;
constexpr int kDropDistance = 24;  // a floating pane dropped this close to an edge docks there

// Bars on the left and right run top to bottom, so their thickness is a width and their length a
// height; top and bottom bars are the other way round.
bool IsVerticalSide(uint32_t side) { return side == kDockLeft || side == kDockRight; }

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

}  // namespace

void CMdiDockingFrame::InitializeDockingFrame() {
    m_splitters.clear();
    UpdateLayout();
}

void CMdiDockingFrame::AddPane(CDockPane& pane) {
    // A pane already listed is not added again, so it is laid out only once.
    if (std::find(m_panes.begin(), m_panes.end(), &pane) == m_panes.end()) m_panes.push_back(&pane);
}

void CMdiDockingFrame::RemovePane(CDockPane& pane) {
    m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), &pane), m_panes.end());
}

// Gives the visible, docked, unpinned panes of one bar in the order they are laid out. They are
// sorted by m_position, and on equal positions the pane docked later (higher m_sequence) comes
// first: two panes dropped at 1.0 put the newer one ahead.
std::vector<CDockPane*> CMdiDockingFrame::BarPanes(uint32_t side, uint32_t bar) const {
    std::vector<CDockPane*> result;
    for (CDockPane* p : m_panes) {
        if (p->m_hWnd && p->m_docked && p->m_shown && !p->m_pinned && p->m_side == side && p->m_bar == bar)
            result.push_back(p);
    }
    std::stable_sort(result.begin(), result.end(), [](const CDockPane* a, const CDockPane* b) {
        if (a->m_position != b->m_position) return a->m_position < b->m_position;
        return a->m_sequence > b->m_sequence;
    });
    return result;
}

// The pane is always shown. With top it is raised above its siblings (an expanded pinned pane must
// cover the panes it slides over); otherwise its z-order is left alone.
void CMdiDockingFrame::PlacePane(CDockPane& pane, const RECT& rc, bool top) {
    SetWindowPos(pane, top ? HWND_TOP : nullptr, rc.left, rc.top, Width(rc), Height(rc),
                 SWP_NOACTIVATE | (top ? 0 : SWP_NOZORDER) | SWP_SHOWWINDOW);
}

void CMdiDockingFrame::LayoutSide(uint32_t side, RECT& rc) {
    const bool vertical = IsVerticalSide(side);
    // Cuts a slab of the given thickness off rc's edge on this side and returns it, so each call
    // lies further inward than the one before.
    auto cutEdge = [&](int thickness) {
        RECT part = rc;
        switch (side) {
        case kDockTop: part.bottom = rc.top + thickness; rc.top = part.bottom; break;
        case kDockBottom: part.top = rc.bottom - thickness; rc.bottom = part.top; break;
        case kDockLeft: part.right = rc.left + thickness; rc.left = part.right; break;
        default: part.left = rc.right - thickness; rc.right = part.left; break;
        }
        return part;
    };

    // Pinned panes: collapsed on a strip at the very edge.
    std::vector<CDockPane*> pinned;
    for (CDockPane* p : m_panes)
        if (p->m_hWnd && p->m_docked && p->m_shown && p->m_pinned && p->m_side == side) pinned.push_back(p);
    if (!pinned.empty()) {
        // The strip is cut before any bar, so pinned panes lie at the very edge, outside the bars.
        RECT strip = cutEdge(kPinStripSize);
        int length = vertical ? Height(strip) : Width(strip);
        // Each pinned pane gets an equal share of the strip, clamped to 20..160 pixels: a
        // 600-pixel strip with 3 panes gives min(160, 200) = 160.
        int segment = std::max(kMinPaneSize, std::min(160, length / static_cast<int>(pinned.size())));
        for (size_t i = 0; i < pinned.size(); ++i) {
            CDockPane& p = *pinned[i];
            RECT r = strip;
            if (vertical) {
                r.top = strip.top + static_cast<int>(i) * segment;
                r.bottom = r.top + segment;
            } else {
                r.left = strip.left + static_cast<int>(i) * segment;
                r.right = r.left + segment;
            }
            if (p.m_expanded) {  // slid out over the rest of the frame
                int thick = vertical ? p.m_cx : p.m_cy;
                if (vertical) {
                    // The expanded pane keeps its outer edge on the strip's outer edge and reaches
                    // inward by its docked thickness, over the bars and the MDI client.
                    r = RECT{strip.left, strip.top, strip.left + thick, strip.bottom};
                    if (side == kDockRight) r = RECT{strip.right - thick, strip.top, strip.right, strip.bottom};
                } else {
                    r = RECT{strip.left, strip.top, strip.right, strip.top + thick};
                    if (side == kDockBottom) r = RECT{strip.left, strip.bottom - thick, strip.right, strip.bottom};
                }
            }
            // SWP_FRAMECHANGED makes Windows recompute the pane's non-client area before it is
            // placed.
            SetWindowPos(p, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            PlacePane(p, r, p.m_expanded);
        }
    }

    // The set gives each bar number once, in ascending order, so bar 0 is cut first and lies
    // outermost; numbers with no panes leave no gap.
    std::set<uint32_t> bars;
    for (CDockPane* p : m_panes)
        if (p->m_hWnd && p->m_docked && p->m_shown && !p->m_pinned && p->m_side == side) bars.insert(p->m_bar);
    for (uint32_t bar : bars) {
        std::vector<CDockPane*> panes = BarPanes(side, bar);
        if (panes.empty()) continue;
        int available = vertical ? Width(rc) : Height(rc);
        int thickness = 0;
        for (CDockPane* p : panes) thickness = std::max(thickness, vertical ? p->m_cx : p->m_cy);
        // The bar is as thick as its thickest pane, limited so that its splitter and a 20-pixel
        // area remain: with 300 pixels left and a pane 400 wide, thickness is min(400, 300 - 5 -
        // 20) = 275.
        thickness = std::max(kMinPaneSize, std::min(thickness, available - kSplitterSize - kMinPaneSize));
        if (thickness < kMinPaneSize) thickness = kMinPaneSize;
        RECT barRect = cutEdge(thickness);
        // The splitter on the bar's inner side has no after pane; dragging it changes the
        // thickness of the whole bar.
        RECT splitter = cutEdge(kSplitterSize);
        m_splitters.push_back(Splitter{splitter, vertical, panes.front(), nullptr, side, bar});

        int length = vertical ? Height(barRect) : Width(barRect);
        int n = static_cast<int>(panes.size());
        // The bar's length minus the splitters between its panes is shared out in proportion to
        // each pane's stored length.
        int room = std::max(0, length - (n - 1) * kSplitterSize);
        double total = 0;
        for (CDockPane* p : panes) total += std::max(1, vertical ? p->m_cy : p->m_cx);
        int offset = 0, used = 0;
        for (int i = 0; i < n; ++i) {
            CDockPane& p = *panes[i];
            int want = std::max(1, vertical ? p.m_cy : p.m_cx);
            // The last pane takes what is left, so rounding leaves no gap: with room 300 and
            // lengths 100 and 300, the first gets lround(100 * 300 / 400.0) = 75 and the last 225.
            int size = (i == n - 1) ? room - used : static_cast<int>(std::lround(want * room / total));
            size = std::max(0, std::min(size, room - used));
            RECT r = barRect;
            if (vertical) {
                r.top = barRect.top + offset;
                r.bottom = r.top + size;
            } else {
                r.left = barRect.left + offset;
                r.right = r.left + size;
            }
            // The position is rewritten as the pane's offset over the bar length, so stored
            // positions follow the order the bar now shows: a second pane starting at 80 in a bar
            // 305 long gets about 0.262.
            p.m_position = length > 0 ? static_cast<float>(offset) / length : 0.0f;
            PlacePane(p, r, false);
            offset += size;
            used += size;
            if (i < n - 1) {
                RECT s = r;
                if (vertical) {
                    s.top = r.bottom;
                    s.bottom = s.top + kSplitterSize;
                } else {
                    s.left = r.right;
                    s.right = s.left + kSplitterSize;
                }
                // A splitter between two panes runs across the bar, at right angles to the bar's
                // own edge splitter.
                m_splitters.push_back(Splitter{s, !vertical, &p, panes[i + 1], side, bar});
                offset += kSplitterSize;
            }
        }
    }
}

void CMdiDockingFrame::UpdateLayout() {
    // m_inLayout stops re-entry when the moves below send messages that lay the frame out again; a
    // minimized frame keeps its old layout.
    if (!m_hWnd || IsIconic(m_hWnd) || m_inLayout) return;
    m_inLayout = true;
    RECT rc = GetClientRect();
    if (m_hWndToolBar && ::IsWindowVisible(m_hWndToolBar)) {
        RECT tb;
        ::GetWindowRect(m_hWndToolBar, &tb);
        int h = Height(tb);
        // The bar is stretched to the client width at its current height, and its rectangle is
        // read again because a rebar can change its own height when resized.
        SetWindowPos(m_hWndToolBar, nullptr, 0, 0, Width(rc), h, SWP_NOZORDER | SWP_NOACTIVATE);
        ::GetWindowRect(m_hWndToolBar, &tb);
        rc.top += Height(tb);
    }
    if (m_hWndStatusBar && ::IsWindowVisible(m_hWndStatusBar)) {
        ::SendMessageA(m_hWndStatusBar, WM_SIZE, 0, 0);
        RECT sb;
        ::GetWindowRect(m_hWndStatusBar, &sb);
        rc.bottom -= Height(sb);
    }
    m_splitters.clear();
    // Top and bottom are cut before left and right, so top and bottom bars span the full width and
    // side bars fit between them.
    for (uint32_t side : {kDockTop, kDockBottom, kDockLeft, kDockRight}) LayoutSide(side, rc);
    // Bars can use up more than the room there is; the client area is then clamped to empty
    // instead of inverted.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    if (m_hWndClient)
        SetWindowPos(m_hWndClient, HWND_BOTTOM, rc.left, rc.top, Width(rc), Height(rc), SWP_NOACTIVATE);
    m_inLayout = false;
}

// Only a docked pane yields a record, so a floating pane's kept position stays as it was. Only the
// first 36 bytes are copied, leaving the floating rectangle of the kept record untouched.
void CMdiDockingFrame::KeepLastDocked(CDockPane& pane) {
    DockPosRecord rec;
    if (GetDockingPosition(pane, rec)) pane.m_lastDocked.CopyDockedPart(rec);
}

void CMdiDockingFrame::DockPane(CDockPane& pane, uint32_t side, uint32_t bar, float position, int cx, int cy) {
    if (!pane.m_hWnd) return;
    AddPane(pane);
    // Masking drops the pinned bit, so a side with 0x20 set still docks at its edge; pinning is
    // done by PinPane.
    pane.m_side = side & kDockSideMask;
    pane.m_bar = bar;
    pane.m_position = position;
    pane.m_cx = std::max(kMinPaneSize, cx);
    pane.m_cy = std::max(kMinPaneSize, cy);
    // A fresh sequence number puts this pane ahead of others at the same position in its bar.
    pane.m_sequence = ++m_nextSequence;
    pane.m_expanded = false;
    pane.m_hiddenFloating = false;
    if (!pane.m_docked) {
        pane.m_docked = true;
        pane.MakeChild();
    }
    pane.m_shown = true;
    // Inside a layout batch the pane is only noted; EndLayoutBatch lays out once and keeps its
    // position then.
    if (m_layoutBatches > 0) {
        if (std::find(m_batchDocked.begin(), m_batchDocked.end(), &pane) == m_batchDocked.end())
            m_batchDocked.push_back(&pane);
        return;
    }
    UpdateLayout();
    // The position is kept after the layout, so index and position are the values the bar now
    // shows.
    KeepLastDocked(pane);
}

void CMdiDockingFrame::EndLayoutBatch() {
    // Only the end of the outermost batch lays the frame out.
    if (--m_layoutBatches > 0) return;
    std::vector<CDockPane*> docked;
    // The list is emptied before the layout so that docking during it is not mixed with this
    // batch.
    docked.swap(m_batchDocked);
    UpdateLayout();
    for (CDockPane* pane : docked)
        if (pane->m_hWnd && pane->m_docked) KeepLastDocked(*pane);
}

void CMdiDockingFrame::FloatPane(CDockPane& pane, const RECT& screenRect, bool show) {
    if (!pane.m_hWnd) return;
    RECT rc = screenRect;
    if (pane.m_docked) {
        // A pane never floated before floats where and as large as it lay docked: the size it
        // was created with only fits its caption.
        if (IsRectEmpty(&rc)) rc = pane.GetWindowRect();
        // This must come before m_docked is cleared: GetDockingPosition returns nothing for a
        // floating pane.
        KeepLastDocked(pane);
        pane.m_docked = false;
        pane.m_pinned = false;
        pane.m_expanded = false;
        pane.MakeFloating();
    }
    // A pane with no docked rectangle and no given one floats at 100,100 at its stored size.
    if (IsRectEmpty(&rc)) rc = RECT{100, 100, 100 + pane.m_cx, 100 + pane.m_cy};
    pane.m_floatRect = rc;
    pane.m_shown = show;
    pane.m_hiddenFloating = !show;
    SetWindowPos(pane, HWND_TOP, rc.left, rc.top, Width(rc), Height(rc),
                 SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // The layout takes back the room the pane had in its bar.
    UpdateLayout();
}

void CMdiDockingFrame::HidePane(CDockPane& pane) {
    if (!pane.m_hWnd || !pane.m_shown) return;
    HWND focus = GetFocus();
    // Focus on the pane or inside it moves to the frame, so it is not left in a hidden window.
    bool hadFocus = focus && (focus == pane.m_hWnd || IsChild(pane, focus));
    if (pane.m_docked) {
        KeepLastDocked(pane);
        pane.m_docked = false;
        pane.m_pinned = false;
        pane.m_expanded = false;
        pane.MakeFloating();
        // A docked pane is hidden as floating but with m_hiddenFloating false, so ShowPane docks
        // it again; a floating pane is marked so that ShowPane floats it at its last rectangle.
        pane.m_hiddenFloating = false;
    } else {
        pane.m_floatRect = pane.GetWindowRect();
        pane.m_hiddenFloating = true;
    }
    pane.m_shown = false;
    ::ShowWindow(pane, SW_HIDE);
    if (hadFocus) SetFocus(m_hWnd);
    UpdateLayout();
}

void CMdiDockingFrame::ShowPane(CDockPane& pane) {
    if (!pane.m_hWnd) return;
    const DockPosRecord& last = pane.m_lastDocked;
    // A pane is docked again only if it was not hidden while floating and its kept record was
    // filled from the frame (request code 4); otherwise it floats.
    if (!pane.m_hiddenFloating && last.requestCode == kDockRequestFromFrame) {
        DockPane(pane, last.Side(), last.bar, last.position, static_cast<int>(last.width),
                 static_cast<int>(last.height));
        // DockPane does not set the pinned flag, so a pane kept as pinned is pinned after docking.
        if (last.Pinned()) PinPane(pane, true);
    } else {
        FloatPane(pane, pane.m_floatRect, true);
    }
}

void CMdiDockingFrame::PinPane(CDockPane& pane, bool pinned) {
    // Only docked panes can be pinned; pinning clears the expanded state so the pane starts
    // collapsed.
    if (!pane.m_docked) return;
    pane.m_pinned = pinned;
    pane.m_expanded = false;
    SetWindowPos(pane, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    UpdateLayout();
    KeepLastDocked(pane);
}

bool CMdiDockingFrame::GetDockingPosition(const CDockPane& pane, DockPosRecord& rec) const {
    rec = DockPosRecord{};
    rec.docked = pane.m_docked ? 1 : 0;
    rec.visible = pane.m_shown ? 1 : 0;
    // The floating rectangle is always filled: the live window rectangle of a shown floating pane,
    // otherwise the last saved one.
    rec.SetFloatRect((!pane.m_docked && pane.m_shown) ? pane.GetWindowRect() : pane.m_floatRect);
    // Floating or hidden panes return false with only the docked, visible and floating fields set.
    if (!pane.m_docked) return false;
    rec.paneWnd = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(pane.m_hWnd));
    rec.barWnd = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(m_hWnd));
    rec.requestCode = kDockRequestFromFrame;
    rec.side = pane.m_side | (pane.m_pinned ? kDockPinnedBit : 0);
    rec.bar = pane.m_bar;
    rec.position = pane.m_position;
    rec.width = static_cast<uint32_t>(pane.m_cx);
    rec.height = static_cast<uint32_t>(pane.m_cy);
    std::vector<CDockPane*> bar = BarPanes(pane.m_side, pane.m_bar);
    auto it = std::find(bar.begin(), bar.end(), &pane);
    // The index is the pane's place in BarPanes order; a pinned pane is not in that list and gets
    // 0.
    rec.index = it == bar.end() ? 0 : static_cast<uint32_t>(it - bar.begin());
    return true;
}

void CMdiDockingFrame::SetDockingPosition(CDockPane& pane, const DockPosRecord& rec) {
    if (!pane.m_hWnd) return;
    // The record's docked part becomes the kept position, with the saved window handle replaced by
    // the current one.
    pane.m_lastDocked.CopyDockedPart(rec);
    pane.m_lastDocked.paneWnd = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(pane.m_hWnd));
    RECT floatRect = rec.FloatRect();
    // An empty floating rectangle in the record keeps the pane's current one.
    if (!IsRectEmpty(&floatRect)) pane.m_floatRect = floatRect;
    if (rec.visible && rec.docked) {
        DockPane(pane, rec.Side(), rec.bar, rec.position, static_cast<int>(rec.width),
                 static_cast<int>(rec.height));
    } else if (rec.visible) {
        FloatPane(pane, pane.m_floatRect, true);
    } else {
        if (pane.m_docked) {
            pane.m_docked = false;
            pane.m_pinned = false;
            pane.MakeFloating();
        }
        pane.m_shown = false;
        // A hidden pane whose record came from the frame (request code 4) stays marked as
        // docked-and-hidden, so ShowPane docks it again; any other record makes ShowPane float it.
        pane.m_hiddenFloating = rec.requestCode != kDockRequestFromFrame;
        SetWindowPos(pane, nullptr, pane.m_floatRect.left, pane.m_floatRect.top, Width(pane.m_floatRect),
                     Height(pane.m_floatRect), SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        UpdateLayout();
    }
}

bool CMdiDockingFrame::DockAtDrop(CDockPane& pane, POINT pt) {
    // The drop area is the client area between the tool bar and the status bar, turned into screen
    // coordinates to match the dropped point.
    RECT area = GetClientRect();
    if (m_hWndToolBar && ::IsWindowVisible(m_hWndToolBar)) {
        RECT tb;
        ::GetWindowRect(m_hWndToolBar, &tb);
        area.top += Height(tb);
    }
    if (m_hWndStatusBar && ::IsWindowVisible(m_hWndStatusBar)) {
        RECT sb;
        ::GetWindowRect(m_hWndStatusBar, &sb);
        area.bottom -= Height(sb);
    }
    MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
    if (!PtInRect(&area, pt)) return false;
    uint32_t side;
    // Left and right are tested before top and bottom, so a drop in a corner docks at the side: 10
    // pixels from the left and 5 from the top docks left.
    if (pt.x - area.left < kDropDistance) side = kDockLeft;
    else if (area.right - pt.x < kDropDistance) side = kDockRight;
    else if (pt.y - area.top < kDropDistance) side = kDockTop;
    else if (area.bottom - pt.y < kDropDistance) side = kDockBottom;
    else return false;
    RECT wr = pane.GetWindowRect();
    // The pane goes to the outermost bar at position 1.0, after panes laid out at lower positions,
    // keeping its current window size.
    DockPane(pane, side, 0, 1.0f, Width(wr), Height(wr));
    return true;
}

// The pointer points into m_splitters and is valid only until the next UpdateLayout rebuilds it;
// the first matching splitter wins.
const CMdiDockingFrame::Splitter* CMdiDockingFrame::HitSplitter(POINT pt) const {
    for (const Splitter& s : m_splitters)
        if (PtInRect(&s.rect, pt)) return &s;
    return nullptr;
}

LRESULT CMdiDockingFrame::OnSize(UINT, WPARAM wParam, LPARAM, BOOL&) {
    if (wParam != SIZE_MINIMIZED) UpdateLayout();
    // Handled here: the default frame processing would stretch the MDI client over the whole
    // client area again (under the panes), and a relayout request sent as WM_SIZE with no size
    // would leave it with none, so that no drawing window could be seen or drawn into.
    return 0;
}

void CMdiDockingFrame::PaintUncovered(HDC dc) const {
    RECT client = GetClientRect();
    // Starting from the whole client area, each visible child's rectangle is subtracted, leaving
    // the splitters and any gaps the layout left.
    HRGN uncovered = CreateRectRgnIndirect(&client);
    if (!uncovered) return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        RECT rc;
        ::GetWindowRect(child, &rc);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        if (HRGN covered = CreateRectRgnIndirect(&rc)) {
            CombineRgn(uncovered, uncovered, covered, RGN_DIFF);
            DeleteObject(covered);
        }
    }
    // A system colour brush is not deleted after use.
    FillRgn(dc, uncovered, GetSysColorBrush(COLOR_BTNFACE));
    DeleteObject(uncovered);
}

LRESULT CMdiDockingFrame::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
    PaintUncovered(reinterpret_cast<HDC>(wParam));
    // TRUE tells Windows the background has been erased.
    return TRUE;
}

LRESULT CMdiDockingFrame::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    // Painted here as well as on erase: an invalidation that asks for no erase (or one whose
    // erase went elsewhere) must still leave the splitters in the face colour.
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(m_hWnd, &ps)) {
        PaintUncovered(dc);
        EndPaint(m_hWnd, &ps);
    }
    return 0;
}

LRESULT CMdiDockingFrame::OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    // The bar at the top sets its own height (its bands wrap or grow): everything below moves with
    // it, also when nothing else lays the frame out afterwards.
    const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm && m_hWndToolBar && nm->hwndFrom == m_hWndToolBar && nm->code == RBN_HEIGHTCHANGE) UpdateLayout();
    // handled stays FALSE so the default processing of the notification still runs.
    handled = FALSE;
    return 0;
}

LRESULT CMdiDockingFrame::OnSetCursor(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    // Only the frame's own client area is tested; over a child window the cursor is left to that
    // child.
    if (reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(lParam) == HTCLIENT) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(m_hWnd, &pt);
        if (const Splitter* s = HitSplitter(pt)) {
            // A vertical splitter line is dragged left and right, hence the west-east cursor.
            SetCursor(LoadCursor(nullptr, s->vertical ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    handled = FALSE;
    return 0;
}

LRESULT CMdiDockingFrame::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    // The coordinates are cast through short so positions left of or above the client area come
    // out negative.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const Splitter* s = HitSplitter(pt);
    if (!s) {
        handled = FALSE;
        return 0;
    }
    // The drag keeps an index, not a pointer, because every layout during the drag rebuilds
    // m_splitters.
    m_dragIndex = static_cast<int>(s - m_splitters.data());
    m_dragStart = pt;
    const bool vertical = IsVerticalSide(s->side);
    if (!s->after) {
        // An edge splitter starts from the bar's stored thickness; a splitter between panes starts
        // from the two panes' shown lengths.
        m_dragBefore = vertical ? s->before->m_cx : s->before->m_cy;
    } else {
        RECT a = s->before->GetWindowRect(), b = s->after->GetWindowRect();
        m_dragBefore = vertical ? Height(a) : Width(a);
        m_dragAfter = vertical ? Height(b) : Width(b);
    }
    // Capture keeps mouse moves and the button release coming while the cursor leaves the
    // splitter.
    SetCapture(m_hWnd);
    return 0;
}

void CMdiDockingFrame::ApplySplitterDrag(POINT pt) {
    // The index is checked because a layout may leave fewer splitters than when the drag began.
    if (m_dragIndex < 0 || m_dragIndex >= static_cast<int>(m_splitters.size())) return;
    // The splitter is copied because UpdateLayout at the end clears m_splitters.
    Splitter s = m_splitters[m_dragIndex];
    const bool vertical = IsVerticalSide(s.side);
    // The delta is always measured from where the drag began, together with the sizes saved then,
    // so small moves do not add up rounding.
    int delta = s.vertical ? pt.x - m_dragStart.x : pt.y - m_dragStart.y;
    if (!s.after) {
        // Top and left bars grow when their inner edge moves right or down; bottom and right bars
        // grow the other way: a right bar 200 wide dragged 30 pixels left becomes 230.
        int sign = (s.side == kDockTop || s.side == kDockLeft) ? 1 : -1;
        int thick = std::max(kMinPaneSize, m_dragBefore + sign * delta);
        // Every pane of the bar gets the thickness, since the layout uses the largest one.
        for (CDockPane* p : BarPanes(s.side, s.bar)) (vertical ? p->m_cx : p->m_cy) = thick;
    } else {
        int before = std::max(kMinPaneSize, m_dragBefore + delta);
        int after = std::max(kMinPaneSize, m_dragAfter - (before - m_dragBefore));
        // The pair's total length is kept: 100 and 100 dragged by +90 gives before 190, after
        // max(20, 10) = 20, and before is set back to 200 - 20 = 180.
        before = m_dragBefore + m_dragAfter - after;
        // Lengths become the sizes shown now, so that the proportions hold.
        for (CDockPane* p : BarPanes(s.side, s.bar)) {
            RECT r = p->GetWindowRect();
            (vertical ? p->m_cy : p->m_cx) = vertical ? Height(r) : Width(r);
        }
        (vertical ? s.before->m_cy : s.before->m_cx) = before;
        (vertical ? s.after->m_cy : s.after->m_cx) = after;
    }
    UpdateLayout();
}

LRESULT CMdiDockingFrame::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    if (m_dragIndex < 0 || GetCapture() != m_hWnd) {
        handled = FALSE;
        return 0;
    }
    // Moves count only while a drag is on and the frame holds the capture; other moves go on to
    // default processing.
    ApplySplitterDrag(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    return 0;
}

LRESULT CMdiDockingFrame::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled) {
    if (m_dragIndex < 0) {
        handled = FALSE;
        return 0;
    }
    // The drag ends before ReleaseCapture, whose WM_CAPTURECHANGED also clears it.
    m_dragIndex = -1;
    ReleaseCapture();
    return 0;
}

LRESULT CMdiDockingFrame::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL& handled) {
    // Losing the capture to another window ends the drag as well.
    m_dragIndex = -1;
    handled = FALSE;
    return 0;
}
