#pragma once
// The window-state manager: stores a frame's placement, its rebar bands and its
// docking panes into a storage (IStorge) and restores them, scaled when the
// screen's work area changed in between.
//
// Sections: "General" (SM_CXSCREEN, SM_CYSCREEN: the work area at save time)
// and "MainWindow" ("placement", and one child section per member, named
// "Wnd-0x" + the member id in hexadecimal; ids count down from 0xffffffff in
// the order the members were added).
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Storage.h"

class CDockPane;
class CMdiDockingFrame;

// A 32-bit REBARBANDINFO as the layout file keeps it (80 bytes; pointer and
// handle fields 0).
struct BandRecord {
    uint32_t cbSize, fMask, fStyle, clrFore, clrBack, lpText, cch, iImage, hwndChild, cxMinChild,
        cyMinChild, cx, hbmBack, wID, cyChild, cyMaxChild, cyIntegral, cxIdeal, lParam, cxHeader;
    static constexpr size_t kFileSize = 80;
    static constexpr uint32_t kStoredMask = 0x363;
};
static_assert(sizeof(BandRecord) == BandRecord::kFileSize, "band record is 80 bytes");

// WINDOWPLACEMENT as the layout file keeps it (44 bytes).
static_assert(sizeof(WINDOWPLACEMENT) == 44, "placement is 44 bytes");

class CWindowStateManager {
public:
    void Initialize(HWND frame, int defaultShowCmd = SW_SHOWDEFAULT);
    void AddRebar(HWND rebar);
    void AddPanes(CMdiDockingFrame& frame, const std::vector<CDockPane*>& panes);
    void Clear();

    // Writes "General" and "MainWindow" into root; false when a section failed.
    bool Store(IStorge& root);
    // Restores from root: false when "General" is missing (nothing changed).
    bool Restore(IStorge& root);
    // The default state: the frame shown with the default show command.
    void RestoreDefault();

    // Member section names: "Wnd-0xffffffff", ...
    static std::string MemberName(uint32_t id);
    // The placement as stored: minimised counts as normal; only the
    // restore-to-maximised flag is kept and then the show state is maximised.
    static WINDOWPLACEMENT StoredPlacement(const WINDOWPLACEMENT& wp);
    // The screen's work area (the whole screen when it is unavailable).
    static SIZE WorkAreaSize();
    // The window rectangle of the frame when maximized on its monitor: the monitor's work area
    // with the sizing border outside it.
    static RECT MaximizedRect(HWND frame);
    // Shows the frame maximized with its whole surface on the display, keeping its normal
    // placement for a later restore.
    static void ShowMaximized(HWND frame);

private:
    enum class Kind { kRebar, kPanes };
    struct Member {
        uint32_t id;
        Kind kind;
    };
    bool StoreRebar(IStorge& section);
    void RestoreRebar(IStorge& section);
    bool StorePanes(IStorge& section);
    void RestorePanes(IStorge& section, double rx, double ry);

    HWND m_hWndFrame = nullptr;
    int m_defaultShowCmd = SW_SHOWDEFAULT;
    HWND m_hWndRebar = nullptr;
    CMdiDockingFrame* m_frame = nullptr;
    std::vector<CDockPane*> m_panes;
    std::vector<Member> m_members;
};
