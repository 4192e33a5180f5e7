/*
 * Reads a command bar's layout through its toolbar messages and checks that layout while a drawing
 * window is maximised. ReadCommandBar sends TB_GETBUTTON and TB_GETITEMRECT with addresses of
 * blocks allocated in the bar's process, copies each answer back with ReadProcessMemory, and files
 * each button's rectangle by its command id. MaximizedBarFaults takes one layout read with no
 * drawing maximised and one read with a drawing maximised. It adds each failed check as text
 * ending in "; ", so an empty result means the bar passed.
 */
#include "common/CommandBarLayout.h"

#include <commctrl.h>

#include "platform/MdiCommandBar.h"

namespace testutil {

namespace {

// The pixels the ends of the bar may stand off the ends they are checked against: the edges the
// rebar draws around its band.
constexpr int kSlack = 4;

// A block of memory in the process that owns the bar, for the answers of the bar's messages.
class RemoteBlock {
public:
    // When VirtualAllocEx fails, m_at is null, Address gives 0 and Read returns false, so the
    // caller sees a failed read.
    RemoteBlock(HANDLE process, SIZE_T size)
        : m_process(process), m_at(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteBlock() {
        if (m_at) VirtualFreeEx(m_process, m_at, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    LPARAM Address() const { return reinterpret_cast<LPARAM>(m_at); }
    template <class T>
    bool Read(T& value) const {
        SIZE_T got = 0;
        // A read shorter than sizeof value counts as a failure.
        return m_at && ReadProcessMemory(m_process, m_at, &value, sizeof value, &got) && got == sizeof value;
    }

private:
    HANDLE m_process;
    void* m_at;
};

std::string Text(const RECT& rc) {
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

// True when a and b differ by at most kSlack either way: 100 and 104 are near, 100 and 105 are
// not.
bool Near(LONG a, LONG b) { return a - b <= kSlack && b - a <= kSlack; }

}  // namespace

CommandBarLayout ReadCommandBar(HANDLE process, HWND bar) {
    CommandBarLayout layout;
    GetClientRect(bar, &layout.client);
    GetWindowRect(bar, &layout.screen);
    const HWND frame = GetAncestor(bar, GA_ROOT);
    GetClientRect(frame, &layout.frameClient);
    // This turns the frame's client rectangle into screen coordinates so it can be compared with
    // layout.screen; the RECT is read as two POINTs.
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&layout.frameClient), 2);
    // Each block is reused for every button and freed when the function returns.
    RemoteBlock button(process, sizeof(TBBUTTON)), item(process, sizeof(RECT));
    const int count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = {};
        RECT rc = {};
        // A button whose data or rectangle cannot be read is skipped and appears in no list.
        if (!SendMessageA(bar, TB_GETBUTTON, i, button.Address()) || !button.Read(b) ||
            !SendMessageA(bar, TB_GETITEMRECT, i, item.Address()) || !item.Read(rc))
            continue;
        // Any button past the client's right edge counts as cut, whatever its kind.
        if (rc.right > layout.client.right) layout.cut.push_back(rc);
        switch (b.idCommand) {
        case CMdiCommandBar::kChildSysMenuId: layout.icon = rc; break;
        case CMdiCommandBar::kChildMinimizeId: layout.minimize = rc; break;
        case CMdiCommandBar::kChildRestoreId: layout.restore = rc; break;
        case CMdiCommandBar::kChildCloseId: layout.close = rc; break;
        default:
            // With a null buffer, TB_GETBUTTONTEXTA returns the text length, so buttons without
            // text are not counted as titles.
            if (SendMessageA(bar, TB_GETBUTTONTEXTA, b.idCommand, 0) > 0) layout.titles.push_back(rc);
        }
    }
    return layout;
}

std::string MaximizedBarFaults(const CommandBarLayout& restored, const CommandBarLayout& maximized) {
    std::string faults;
    auto fault = [&faults](const std::string& text) { faults += text + "; "; };
    const CommandBarLayout& m = maximized;
    if (!Near(m.screen.right, m.frameClient.right))
        fault("the bar ends at " + std::to_string(m.screen.right) + ", its frame's client area at " +
              std::to_string(m.frameClient.right));
    // Without all four buttons the checks below would compare empty rectangles, so checking stops
    // here.
    if (IsRectEmpty(&m.icon) || IsRectEmpty(&m.minimize) || IsRectEmpty(&m.restore) || IsRectEmpty(&m.close)) {
        fault("a maximised drawing's button is missing");
        return faults;
    }
    if (!Near(m.icon.left, m.client.left)) fault("the icon stands at " + Text(m.icon));
    // The three buttons must touch exactly, with no slack.
    if (m.minimize.right != m.restore.left || m.restore.right != m.close.left)
        fault("minimise, restore and close are apart: " + Text(m.minimize) + " " + Text(m.restore) + " " +
              Text(m.close));
    if (!Near(m.close.right, m.client.right))
        fault("close ends at " + std::to_string(m.close.right) + ", the bar at " + std::to_string(m.client.right));
    if (!m.cut.empty()) fault(std::to_string(m.cut.size()) + " buttons cut at the bar's right end");
    // Titles are compared pairwise by index, so a different count ends the check.
    if (m.titles.size() != restored.titles.size()) {
        fault(std::to_string(m.titles.size()) + " menu titles, " + std::to_string(restored.titles.size()) +
              " with no drawing maximised");
        return faults;
    }
    // Each title must keep its width and move right by exactly the icon's width: with a 16-pixel
    // icon, a title at 0-40 when restored must stand at 16-56.
    const LONG shift = m.icon.right - m.icon.left;
    for (size_t i = 0; i < m.titles.size(); ++i) {
        const RECT& was = restored.titles[i];
        const RECT& is = m.titles[i];
        if (is.right - is.left != was.right - was.left || is.left != was.left + shift)
            fault("title " + std::to_string(i) + " at " + Text(is) + ", was " + Text(was) + " (the icon is " +
                  std::to_string(shift) + " wide)");
    }
    // Since titles run left to right, only the last one can reach the minimise button.
    if (!m.titles.empty() && m.titles.back().right > m.minimize.left) fault("the titles run into the buttons");
    return faults;
}

}  // namespace testutil
