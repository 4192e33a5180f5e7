#pragma once
// The pages of a command panel as one definition file holds them ("CmdPanel.def",
// and the editors' "CmdPanelBase.def" and "CmdKeyBase.def"), and the page combo
// box that switches between them.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "panels/CmdPanelData.h"
#include "platform/Handles.h"

class CCmdPanelSet {
public:
    static constexpr UINT kComboId = 2000;

    explicit CCmdPanelSet(int currPage = 0) : m_currPage(currPage) {}
    ~CCmdPanelSet();
    CCmdPanelSet(const CCmdPanelSet&) = delete;
    CCmdPanelSet& operator=(const CCmdPanelSet&) = delete;

    // Reads the pages below the root element `section` of the file (default:
    // the user's "CmdPanel.def", "PanelInfo"). 0 read; -1 with the error box.
    int Load(const char* path = nullptr, const char* section = nullptr);
    // Writes the pages to the user's "CmdPanel.def" below "PanelInfo", in the
    // set's order. 0 written; -1 with the error box (the file is unchanged).
    int Save();
    int Save(const char* path);

    // Makes the page combo and every page's buttons in the panel window.
    void Build(HWND panel, int layoutMode);
    // Places the combo and the current page's buttons.
    void Layout();
    // The page the combo selects becomes the current page.
    void SelectPage();
    void MarkCommand(int id, bool running);
    void ActivateToolTips(bool on);

    bool HasPages() const { return !m_pages.empty(); }
    int GetCurrPage() const { return m_currPage; }
    void SetCurrPage(int index) { m_currPage = index; }
    HWND GetComboWnd() const { return m_combo; }

    HWND m_parent = nullptr;
    int m_layoutMode = 0;
    std::vector<std::unique_ptr<CCmdPanelData>> m_pages;
    std::vector<std::string> m_pageNames;

private:
    // The current page when it is one of the pages; page 0 otherwise.
    int ValidPage(int index) const;
    void DestroyCombo();

    HWND m_combo = nullptr;
    int m_currPage = 0;
    CFontHandle m_comboFont;
};

// The editors' base page sets ("CmdPanelBase.def", "CmdKeyBase.def").
extern CCmdPanelSet g_cmdPanelBaseSet;
extern CCmdPanelSet g_cmdKeyBaseSet;
