#pragma once
// The update-UI table: the check and enable state of command ids, applied to
// the menus when they open and to the menu bar on idle, and the texts of a
// status bar's panes.
#include <windows.h>

#include <string>
#include <vector>

class CUpdateUI {
public:
    enum Kind : UINT { UI_MENUPOPUP = 0x1, UI_MENUBAR = 0x2 };

    void UIAddId(UINT id, UINT kind = UI_MENUPOPUP);
    void UISetCheck(UINT id, BOOL checked);
    void UIEnable(UINT id, BOOL enabled);
    BOOL UIGetCheck(UINT id) const;
    BOOL UIGetEnabled(UINT id) const;

    void UIAddStatusBar(HWND statusBar) { m_statusBar = statusBar; }
    void UISetText(int pane, const char* text);

    // Applies the states to a menu (and its submenus) and the texts to the
    // status bar.
    void UIUpdateMenu(HMENU menu) const;
    void UIUpdateStatusBar();

    // Applies the states to each popup menu as it opens; never handles.
    BOOL ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

private:
    struct Entry {
        UINT id;
        UINT kind;
        bool checked = false;
        bool enabled = true;
    };
    const Entry* Find(UINT id) const;
    Entry* Find(UINT id);
    std::vector<Entry> m_entries;
    HWND m_statusBar = nullptr;
    std::vector<std::string> m_texts;
    std::vector<bool> m_textDirty;
};
