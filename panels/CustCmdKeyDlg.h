#pragma once
// The shortcut-key editor: assigns commands of the base definition file
// "CmdKeyBase.def" to the custom keys of the user's key file, for one modifier
// combination at a time. The keys apply from the next start.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "dialogs/DialogBase.h"
#include "panels/CustCmdIds.h"
#include "panels/MainAccelerator.h"

class CCmdPanelSet;
class CCmdPanelData;

class CCustCmdKeyDlg : public CDialogBase<CCustCmdKeyDlg> {
public:
    enum { IDD = IDD_CUSTCMDKEY };
    CCustCmdKeyDlg() : CDialogBase<CCustCmdKeyDlg>(IDD) {}

    BEGIN_MESSAGE_TABLE(CCustCmdKeyDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(1401, OnBasePageChanged)
        CMD_ENTRY(1804, OnClearKey)
        CMD_ENTRY(1805, OnSetKey)
        CMD_ENTRY(1807, OnReset)
        CMD_ENTRY(1808, OnModifierClicked)
        CMD_ENTRY(1809, OnModifierClicked)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCancel)
        CHAIN_BASE_ENTRY(CDialogBase<CCustCmdKeyDlg>)
    END_MESSAGE_TABLE()

    // The pages offered in 1401: the base pages before the first one named
    // "建築図面", then every base page named like a page of the live panel.
    static std::vector<std::string> BuildPageList(const std::vector<std::string>& baseNames,
                                                  const std::vector<std::string>& liveNames);
    // Command id -> caption over every item of every base page (ids above 0;
    // a later line replaces the caption).
    static std::map<int, std::string> BuildCommandNames(const CCmdPanelSet& base);
    // "%-12s%s": the key's display name and the caption trimmed of blanks.
    static std::string FormatKeyLine(WORD key, const std::string& caption);
    // The entries listed for the check boxes: plain virtual keys with the
    // wanted modifiers (FNOINVERT ignored); never FALT or non-virtual keys.
    static std::vector<size_t> ListedEntries(const AccelList& keys, bool shift, bool ctrl);

    // The selected key line takes the command: 1 when an entry changed.
    int SetKeyCommand(int id, const std::string& caption);

    bool IsModified() const { return m_modified != 0; }
    const AccelList& Keys() const { return m_keys; }

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnBasePageChanged(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnClearKey(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnSetKey(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnReset(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnModifierClicked(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnCancel(WORD code, WORD id, HWND control, BOOL& handled);

    const CCmdPanelData* FindBasePage() const;
    void FillCommandList();
    void FillKeyList();
    std::string CaptionOf(int id) const;

    BYTE m_modified = 0;
    HWND m_pageList = nullptr;  // 1401
    HWND m_commands = nullptr;  // 1136
    HWND m_keyList = nullptr;   // 1137
    HWND m_shift = nullptr;     // 1808
    HWND m_ctrl = nullptr;      // 1809
    CCmdPanelSet* m_liveSet = nullptr;
    CMainAccelerator* m_accel = nullptr;
    AccelList m_keys;
    AccelList m_systemKeysBefore;  // the object's system keys before the editor read the file
    std::map<int, std::string> m_names;
};
