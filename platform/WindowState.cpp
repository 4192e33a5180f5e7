/*
 * Saves and restores a frame window's layout in an IStorge tree: "General" keeps the work-area
 * size at save time, and "MainWindow" keeps the placement plus one child section per member
 * registered with AddRebar or AddPanes. Each member's id is 0xFFFFFFFF minus its position in
 * m_members. Store writes the members in reverse order and Restore reads them in added order.
 * Restore derives x and y ratios from the saved and current work areas and scales the placement
 * and pane geometry with them. It restores the members while the frame is hidden, then shows the
 * frame.
 */
#include "platform/WindowState.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/DockingFrame.h"

namespace {

// A storage error is passed through, and a value that is not exactly sizeof(int) bytes gives 13.
// On either failure, value is left untouched.
long ReadInt(IStorge& s, const char* name, int& value) {
    int v = 0;
    unsigned long size = sizeof v;
    long r = s.GetBytes(name, &v, &size);
    if (r != 0 || size != sizeof v) return r ? r : 13;
    value = v;
    return 0;
}

int Scale(int v, double ratio) { return static_cast<int>(std::lround(v * ratio)); }

// Horizontal edges use rx and vertical edges use ry, so a rectangle stretches unevenly when only
// one screen dimension changed.
void ScaleRect(RECT& rc, double rx, double ry) {
    rc.left = Scale(rc.left, rx);
    rc.right = Scale(rc.right, rx);
    rc.top = Scale(rc.top, ry);
    rc.bottom = Scale(rc.bottom, ry);
}

}  // namespace

void CWindowStateManager::Initialize(HWND frame, int defaultShowCmd) {
    m_hWndFrame = frame;
    m_defaultShowCmd = defaultShowCmd;
}

void CWindowStateManager::Clear() {
    m_members.clear();
    m_panes.clear();
    m_hWndRebar = nullptr;
    m_frame = nullptr;
}

void CWindowStateManager::AddRebar(HWND rebar) {
    m_hWndRebar = rebar;
    // The first member added gets 0xFFFFFFFF and the second 0xFFFFFFFE, so their sections are
    // "Wnd-0xffffffff" and "Wnd-0xfffffffe".
    m_members.push_back(Member{0xFFFFFFFFu - static_cast<uint32_t>(m_members.size()), Kind::kRebar});
}

void CWindowStateManager::AddPanes(CMdiDockingFrame& frame, const std::vector<CDockPane*>& panes) {
    // Only pointers are kept: the frame and panes must stay alive until Clear, because Store and
    // Restore dereference them.
    m_frame = &frame;
    m_panes = panes;
    m_members.push_back(Member{0xFFFFFFFFu - static_cast<uint32_t>(m_members.size()), Kind::kPanes});
}

std::string CWindowStateManager::MemberName(uint32_t id) {
    char name[32];
    // %x gives unpadded lowercase hexadecimal, so id 0xfffffffe becomes "Wnd-0xfffffffe", which
    // fits easily in 32 chars.
    snprintf(name, sizeof name, "Wnd-0x%x", id);
    return name;
}

SIZE CWindowStateManager::WorkAreaSize() {
    RECT work;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        return SIZE{work.right - work.left, work.bottom - work.top};
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT CWindowStateManager::MaximizedRect(HWND frame) {
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    MONITORINFO info = {sizeof info};
    // The frame's monitor, or the primary one when the frame is on none, replaces the whole-screen
    // fallback.
    if (GetMonitorInfoA(MonitorFromWindow(frame, MONITOR_DEFAULTTOPRIMARY), &info)) work = info.rcWork;
    // The caption stays inside the work area; only the sizing border lies outside it (without
    // WS_BORDER the caption is not part of the adjustment).
    DWORD style = static_cast<DWORD>(GetWindowLongPtrA(frame, GWL_STYLE));
    if ((style & WS_CAPTION) == WS_CAPTION) style &= ~WS_BORDER;
    RECT border = {0, 0, 0, 0};
    AdjustWindowRectEx(&border, style, FALSE, static_cast<DWORD>(GetWindowLongPtrA(frame, GWL_EXSTYLE)));
    // AdjustWindowRectEx on an empty rectangle yields negative left and top frame thicknesses.
    // With left = top = -8, a work area of (0,0,1920,1040) grows to (-8,-8,1928,1048).
    InflateRect(&work, -border.left, -border.top);
    return work;
}

// The X11 driver leaves the size of a maximized window to the window manager: the state change
// only moves the on-screen window. Without a window manager (a bare X server such as Xvfb, or
// Wine's own desktop window) a frame maximized straight from its hidden, created size would keep
// that size on screen, and everything right and below of it would show the desktop. So the
// hidden frame first takes the maximized rectangle as a plain move, which the driver does carry
// out, and is maximized from there; its normal placement is put back afterwards.
void CWindowStateManager::ShowMaximized(HWND frame) {
    WINDOWPLACEMENT wp = {sizeof wp};
    // The placement is read before the move, because the move would otherwise become the normal
    // rectangle put back below.
    const bool havePlacement = GetWindowPlacement(frame, &wp) != FALSE;
    // A frame that is already zoomed is shown as it is, without the move.
    if (!IsZoomed(frame)) {
        const RECT max = MaximizedRect(frame);
        SetWindowPos(frame, nullptr, max.left, max.top, max.right - max.left, max.bottom - max.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    if (havePlacement) {
        wp.flags = 0;
        wp.showCmd = SW_SHOWMAXIMIZED;
        // Writing back the earlier placement with showCmd maximized keeps the frame maximized and
        // restores its pre-move normal rectangle.
        SetWindowPlacement(frame, &wp);
    }
}

WINDOWPLACEMENT CWindowStateManager::StoredPlacement(const WINDOWPLACEMENT& wp) {
    WINDOWPLACEMENT s = wp;
    s.length = sizeof s;
    // A layout never reopens minimized. A window minimized from maximized carries
    // WPF_RESTORETOMAXIMIZED, so it first becomes SW_SHOWNORMAL and then SW_SHOWMAXIMIZED at the
    // next step.
    if (s.showCmd == SW_SHOWMINIMIZED || s.showCmd == SW_MINIMIZE) s.showCmd = SW_SHOWNORMAL;
    s.flags &= WPF_RESTORETOMAXIMIZED;
    if (s.flags & WPF_RESTORETOMAXIMIZED) s.showCmd = SW_SHOWMAXIMIZED;
    return s;
}

bool CWindowStateManager::Store(IStorge& root) {
    std::unique_ptr<IStorge> general = root.NewStorage();
    if (general->CreateSection(root, "General", IStorge::kModeWrite) != 0) return false;
    // The work area saved here is what Restore divides by to get its scaling ratios.
    SIZE work = WorkAreaSize();
    int cx = work.cx, cy = work.cy;
    general->SetBytes("SM_CXSCREEN", &cx, sizeof cx);
    general->SetBytes("SM_CYSCREEN", &cy, sizeof cy);

    std::unique_ptr<IStorge> main = root.NewStorage();
    if (main->CreateSection(root, "MainWindow", IStorge::kModeWrite) != 0) return false;
    WINDOWPLACEMENT wp = {sizeof wp};
    // Returning false partway leaves the sections already written in place.
    if (!GetWindowPlacement(m_hWndFrame, &wp)) return false;
    WINDOWPLACEMENT stored = StoredPlacement(wp);
    if (main->SetBytes("placement", &stored, sizeof stored) != 0) return false;
    // Reversed, so members are written from the last added (lowest id) to the first.
    std::vector<Member> ordered(m_members.rbegin(), m_members.rend());
    for (const Member& m : ordered) {
        std::unique_ptr<IStorge> section = main->NewStorage();
        if (section->CreateSection(*main, MemberName(m.id).c_str(), IStorge::kModeWrite) != 0) return false;
        bool ok = m.kind == Kind::kRebar ? StoreRebar(*section) : StorePanes(*section);
        if (!ok) return false;
    }
    return true;
}

bool CWindowStateManager::StoreRebar(IStorge& section) {
    if (!m_hWndRebar || !IsWindow(m_hWndRebar)) return true;
    int count = static_cast<int>(SendMessageA(m_hWndRebar, RB_GETBANDCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA info = {};
        info.cbSize = sizeof info;
        // The same mask is requested from the rebar and recorded in the file record.
        info.fMask = BandRecord::kStoredMask;
        if (!SendMessageA(m_hWndRebar, RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&info))) continue;
        BandRecord rec = {};
        // cbSize holds the 80-byte file size rather than the live structure size, so the record
        // keeps its 32-bit layout.
        rec.cbSize = BandRecord::kFileSize;
        rec.fMask = BandRecord::kStoredMask;
        rec.fStyle = info.fStyle;
        rec.clrFore = info.clrFore;
        rec.clrBack = info.clrBack;
        rec.cxMinChild = info.cxMinChild;
        rec.cyMinChild = info.cyMinChild;
        rec.cx = info.cx;
        rec.wID = info.wID;
        rec.cyChild = info.cyChild;
        rec.cyMaxChild = info.cyMaxChild;
        rec.cyIntegral = info.cyIntegral;
        rec.cxIdeal = info.cxIdeal;
        char name[16];
        snprintf(name, sizeof name, "band%d", i);
        section.SetBytes(name, &rec, sizeof rec);
    }
    return true;
}

bool CWindowStateManager::StorePanes(IStorge& section) {
    // i runs from size-1 down to 0. Since the name is 0xFFFFFFFF - i, the lowest-named pane is
    // written first. A pane with no docking position is skipped.
    for (size_t i = m_panes.size(); i-- > 0;) {  // ascending ids
        DockPosRecord rec;
        if (!m_frame->GetDockingPosition(*m_panes[i], rec)) continue;
        rec.visible = m_panes[i]->IsPaneVisible() ? 1 : 0;
        unsigned char bytes[DockPosRecord::kFileSize];
        rec.ToBytes(bytes);
        section.SetBytes(MemberName(0xFFFFFFFFu - static_cast<uint32_t>(i)).c_str(), bytes, sizeof bytes);
    }
    return true;
}

void CWindowStateManager::RestoreRebar(IStorge& section) {
    if (!m_hWndRebar || !IsWindow(m_hWndRebar)) return;
    // Reads band0, band1, … until the first name the section lacks. A record of the wrong size is
    // skipped without ending the walk.
    for (int i = 0;; ++i) {
        char name[16];
        snprintf(name, sizeof name, "band%d", i);
        BandRecord rec;
        unsigned long size = sizeof rec;
        if (section.GetBytes(name, &rec, &size) != 0) break;
        if (size != sizeof rec) continue;
        // Bands are matched by wID, not by their saved index, so bands that were removed or
        // reordered are tolerated. An id the rebar lacks gives -1 and is skipped.
        int index = static_cast<int>(SendMessageA(m_hWndRebar, RB_IDTOINDEX, rec.wID, 0));
        if (index < 0) continue;
        // Moving the band to i restores the saved order. If the wID of band0 is now at index 2, it
        // moves to 0.
        if (index != i) SendMessageA(m_hWndRebar, RB_MOVEBAND, index, i);
        REBARBANDINFOA info = {};
        info.cbSize = sizeof info;
        // Only style, width and ideal width are reapplied; the other stored fields stay as the
        // rebar has them.
        info.fMask = RBBIM_STYLE | RBBIM_SIZE | RBBIM_IDEALSIZE;
        info.fStyle = rec.fStyle;
        info.cx = rec.cx;
        info.cxIdeal = rec.cxIdeal;
        SendMessageA(m_hWndRebar, RB_SETBANDINFOA, i, reinterpret_cast<LPARAM>(&info));
    }
}

void CWindowStateManager::RestorePanes(IStorge& section, double rx, double ry) {
    for (size_t i = 0; i < m_panes.size(); ++i) {
        unsigned char bytes[DockPosRecord::kFileSize];
        unsigned long size = sizeof bytes;
        if (section.GetBytes(MemberName(0xFFFFFFFFu - static_cast<uint32_t>(i)).c_str(), bytes, &size) != 0 ||
            size != sizeof bytes)
            continue;
        DockPosRecord rec;
        rec.FromBytes(bytes);
        // A saved width of 300 with rx = 1920/1280 = 1.5 becomes 450. A pane without a record
        // keeps its current position.
        rec.width = static_cast<uint32_t>(Scale(static_cast<int>(rec.width), rx));
        rec.height = static_cast<uint32_t>(Scale(static_cast<int>(rec.height), ry));
        RECT fr = rec.FloatRect();
        ScaleRect(fr, rx, ry);
        rec.SetFloatRect(fr);
        m_frame->SetDockingPosition(*m_panes[i], rec);
    }
}

bool CWindowStateManager::Restore(IStorge& root) {
    std::unique_ptr<IStorge> general = root.NewStorage();
    if (general->OpenSection(root, "General", IStorge::kModeRead) != 0) {
        RestoreDefault();
        return false;
    }
    SIZE work = WorkAreaSize();
    double rx = 1.0, ry = 1.0;
    int savedCx = 0, savedCy = 0;
    // The ratio stays 1.0 when the saved value is missing, not positive, or equal to the current
    // one. A saved 1280 with a current 1920 gives rx 1.5.
    if (ReadInt(*general, "SM_CXSCREEN", savedCx) == 0 && savedCx > 0 && savedCx != work.cx)
        rx = static_cast<double>(work.cx) / savedCx;
    if (ReadInt(*general, "SM_CYSCREEN", savedCy) == 0 && savedCy > 0 && savedCy != work.cy)
        ry = static_cast<double>(work.cy) / savedCy;

    std::unique_ptr<IStorge> main = root.NewStorage();
    WINDOWPLACEMENT wp = {};
    unsigned long size = sizeof wp;
    if (main->OpenSection(root, "MainWindow", IStorge::kModeRead) != 0 ||
        main->GetBytes("placement", &wp, &size) != 0 || size != sizeof wp) {
        RestoreDefault();
        // A missing placement falls back to the default state, yet still reports true.
        return true;
    }
    // SetWindowPlacement needs length set, whatever the file held.
    wp.length = sizeof wp;
    wp.ptMinPosition.x = Scale(wp.ptMinPosition.x, rx);
    wp.ptMinPosition.y = Scale(wp.ptMinPosition.y, ry);
    wp.ptMaxPosition.x = Scale(wp.ptMaxPosition.x, rx);
    wp.ptMaxPosition.y = Scale(wp.ptMaxPosition.y, ry);
    ScaleRect(wp.rcNormalPosition, rx, ry);

    // Members are restored before the frame is shown, so it first appears with its final layout.
    for (const Member& m : m_members) {
        std::unique_ptr<IStorge> section = main->NewStorage();
        if (section->OpenSection(*main, MemberName(m.id).c_str(), IStorge::kModeRead) != 0) continue;
        if (m.kind == Kind::kRebar) RestoreRebar(*section);
        else RestorePanes(*section, rx, ry);
    }

    UINT show = wp.showCmd;
    // Placing the frame with SW_HIDE applies the rectangles without showing it. The saved show
    // command is applied afterwards.
    wp.showCmd = SW_HIDE;
    SetWindowPlacement(m_hWndFrame, &wp);
    if (show == SW_SHOWMAXIMIZED || show == SW_MAXIMIZE) {
        ShowMaximized(m_hWndFrame);
    } else {
        // A stored hidden or zero show command becomes SW_SHOWNORMAL, so restoring never leaves
        // the frame invisible.
        ShowWindow(m_hWndFrame, show == SW_HIDE || show == 0 ? SW_SHOWNORMAL : static_cast<int>(show));
    }
    // Brings the restored frame to the foreground after it is shown.
    SetForegroundWindow(m_hWndFrame);
    return true;
}

void CWindowStateManager::RestoreDefault() {}
