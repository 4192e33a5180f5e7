/*
 * Keeps command ids with their check and enable states, found by a linear search in Find, and
 * keeps the pane texts of one status bar with a dirty flag for each. Menus are updated by walking
 * their commands when a popup opens, through ProcessWindowMessage. The status bar is updated by
 * sending only the panes that changed since the last UIUpdateStatusBar.
 */
#include "platform/UpdateUI.h"

#include <commctrl.h>

#include "platform/MenuWalk.h"

void CUpdateUI::UIAddId(UINT id, UINT kind) {
    // Adding an id again merges the kinds into the existing entry instead of adding a second one.
    if (Entry* e = Find(id)) {
        e->kind |= kind;
        return;
    }
    m_entries.push_back(Entry{id, kind});
}

const CUpdateUI::Entry* CUpdateUI::Find(UINT id) const {
    for (const Entry& e : m_entries)
        if (e.id == id) return &e;
    return nullptr;
}

CUpdateUI::Entry* CUpdateUI::Find(UINT id) {
    for (Entry& e : m_entries)
        if (e.id == id) return &e;
    return nullptr;
}

void CUpdateUI::UISetCheck(UINT id, BOOL checked) {
    // An id never added is ignored here, so UIAddId must come first.
    if (Entry* e = Find(id)) e->checked = checked != FALSE;
}

void CUpdateUI::UIEnable(UINT id, BOOL enabled) {
    if (Entry* e = Find(id)) e->enabled = enabled != FALSE;
}

BOOL CUpdateUI::UIGetCheck(UINT id) const {
    const Entry* e = Find(id);
    return e && e->checked;
}

BOOL CUpdateUI::UIGetEnabled(UINT id) const {
    const Entry* e = Find(id);
    // An id never added reads as enabled but not checked.
    return !e || e->enabled;
}

void CUpdateUI::UISetText(int pane, const char* text) {
    if (pane < 0) return;
    // Setting pane 3 first grows both vectors to four entries; the new panes have empty text and
    // are not dirty.
    if (static_cast<size_t>(pane) >= m_texts.size()) {
        m_texts.resize(pane + 1);
        m_textDirty.resize(pane + 1, false);
    }
    // A null text counts as empty; an unchanged text leaves the pane clean, so it is not sent
    // again.
    if (m_texts[pane] != (text ? text : "")) {
        m_texts[pane] = text ? text : "";
        m_textDirty[pane] = true;
    }
}

void CUpdateUI::UIUpdateMenu(HMENU menu) const {
    if (!menu) return;
    ForEachMenuCommand(menu, [this](HMENU owner, int position, UINT id) {
        if (const Entry* e = Find(id)) {
            CheckMenuItem(owner, position, MF_BYPOSITION | (e->checked ? MF_CHECKED : MF_UNCHECKED));
            EnableMenuItem(owner, position, MF_BYPOSITION | (e->enabled ? MF_ENABLED : MF_GRAYED));
        }
    });
}

void CUpdateUI::UIUpdateStatusBar() {
    if (!m_statusBar || !IsWindow(m_statusBar)) return;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (!m_textDirty[i]) continue;
        SendMessageA(m_statusBar, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(m_texts[i].c_str()));
        m_textDirty[i] = false;
    }
}

BOOL CUpdateUI::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT&) {
    // A nonzero high word of lParam marks the window menu, which is left alone.
    if (uMsg == WM_INITMENUPOPUP && !HIWORD(lParam)) UIUpdateMenu(reinterpret_cast<HMENU>(wParam));
    return FALSE;
}
