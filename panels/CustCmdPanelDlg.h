#pragma once
// The command-menu editor: rearranges the pages of the command panel on copies,
// takes commands from the base definition file "CmdPanelBase.def", and writes
// the pages back and saves the panel's definition file when the user confirms.
// The panel shows the new buttons from the next start.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogBase.h"
#include "panels/CustCmdIds.h"
#include "panels/CustPanelPage.h"

class CCmdPanelSet;
class CCmdPanelData;

// The text of the combo box's selected entry ("" when none).
std::string SelectedComboText(HWND combo);
// The live page set of the first command panel of the main window (null when
// the panel has none).
CCmdPanelSet* GetLiveCmdPanelSet();
// The page of the set with that name, or null.
const CCmdPanelData* FindPageByName(const CCmdPanelSet& set, const std::string& name);
// Loads a base set at its first use; false when it has no pages.
bool LoadBaseSetOnce(CCmdPanelSet& set, const char* fileName, const char* root);
// Fills a list box with the commands of a base page ("\n" lines skipped); the
// item data is the item's position in the page. A missing page leaves it as it is.
void FillBaseCommandList(HWND list, const CCmdPanelData* page);
// The base item line of the list's selected row, or null.
const std::string* SelectedBaseLine(HWND list, const CCmdPanelData* page);

class CCustCmdPanelDlg : public CDialogBase<CCustCmdPanelDlg> {
public:
    enum { IDD = IDD_CUSTCMDPANEL };
    CCustCmdPanelDlg() : CDialogBase<CCustCmdPanelDlg>(IDD) {}

    BEGIN_MESSAGE_TABLE(CCustCmdPanelDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(1400, OnShowPageChanged)
        CMD_ENTRY(1401, OnBasePageChanged)
        CMD_ENTRY(1803, OnCellCommand)
        CMD_ENTRY(1003, OnCellCommand)
        CMD_ENTRY(1804, OnCellCommand)
        CMD_ENTRY(1805, OnTakeCommand)
        CMD_ENTRY(1806, OnTakeCommand)
        CMD_ENTRY(1807, OnResetPage)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CCustCmdPanelDlg>)
    END_MESSAGE_TABLE()

    bool IsModified() const { return m_modified != 0; }
    const std::vector<std::unique_ptr<CustPanelPage>>& Copies() const { return m_copies; }

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnShowPageChanged(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnBasePageChanged(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnCellCommand(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnTakeCommand(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnResetPage(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND control, BOOL& handled);

    void BuildPageCopies();
    void FillCommandList();
    const CCmdPanelData* FindBasePage() const;
    void ShowPage(int index);
    int SelectedPage() const;

    BYTE m_modified = 0;
    CCmdPanelSet* m_liveSet = nullptr;
    std::vector<std::unique_ptr<CustPanelPage>> m_copies;
    HWND m_grid = nullptr;       // 1809
    HWND m_pageList = nullptr;   // 1400
    HWND m_basePages = nullptr;  // 1401
    HWND m_commands = nullptr;   // 1136
};
