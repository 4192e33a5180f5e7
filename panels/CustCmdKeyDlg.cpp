/*
 * Edits the custom shortcut keys. On opening, it loads the base key page set once, lists its pages
 * next to the live panel's pages, and reads the user's key file through the main window's key
 * table object. Each listed key line keeps the index of its entry in m_keys, so setting or
 * clearing a command changes that entry even though only one modifier combination is shown at a
 * time. OK writes the entries back to the key file after confirmation. Cancel restores the system
 * keys the object had before the file was read.
 */
#include "panels/CustCmdKeyDlg.h"

#include <cstdio>

#include "core/CadSystem.h"
#include "panels/CmdItemLine.h"
#include "panels/CmdPanelSet.h"
#include "panels/CustCmdPanelDlg.h"
#include "panels/CustPanelPage.h"
#include "panels/VirtualKeyNames.h"

namespace {

constexpr char kConfirm[] = "確認";
constexpr char kArchitecturePage[] = "建築図面";

// Only spaces and tabs are cut; text that is all blanks gives an empty string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> CCustCmdKeyDlg::BuildPageList(const std::vector<std::string>& baseNames,
                                                       const std::vector<std::string>& liveNames) {
    std::vector<std::string> pages;
    for (const std::string& name : baseNames) {
        // Example: base pages [A, 建築図面, C] and live pages [C, X] give A, C.
        if (name == kArchitecturePage) break;
        pages.push_back(name);
    }
    // For each live name, in live order, every base page with that name is added.
    for (const std::string& live : liveNames)
        for (const std::string& name : baseNames)
            if (name == live) pages.push_back(name);
    return pages;
}

std::map<int, std::string> CCustCmdKeyDlg::BuildCommandNames(const CCmdPanelSet& base) {
    std::map<int, std::string> names;
    for (const auto& page : base.m_pages) {
        for (const std::string& line : page->m_lines) {
            // Row breaks carry no command and are skipped.
            if (IsRowBreakLine(line)) continue;
            const CommandItem item = ParseCommandItem(line);
            // Ids of 0 or below are left out; when two lines share an id, the later line's caption
            // stays.
            if (item.id > 0) names[item.id] = item.caption;
        }
    }
    return names;
}

std::string CCustCmdKeyDlg::FormatKeyLine(WORD key, const std::string& caption) {
    char line[512];
    // %-12s pads the key name to 12 bytes but does not cut a longer one; the whole line is cut at
    // 511 bytes.
    snprintf(line, sizeof line, "%-12s%s", KeyToText(key, true).c_str(), Trim(caption).c_str());
    return line;
}

std::vector<size_t> CCustCmdKeyDlg::ListedEntries(const AccelList& keys, bool shift, bool ctrl) {
    // Example: with Shift checked and Ctrl not, wanted is FVIRTKEY plus FSHIFT; an entry with
    // FVIRTKEY, FSHIFT and FCONTROL does not match.
    const BYTE wanted = kAccelVirtKey | (shift ? kAccelShift : 0) | (ctrl ? kAccelControl : 0);
    std::vector<size_t> listed;
    for (size_t i = 0; i < keys.size(); ++i)
        if ((keys[i].fVirt & ~kAccelNoInvert) == wanted) listed.push_back(i);
    return listed;
}

std::string CCustCmdKeyDlg::CaptionOf(int id) const {
    const auto found = m_names.find(id);
    // An id that has no caption, such as 0 after clearing, shows only the key name.
    return found == m_names.end() ? std::string() : found->second;
}

LRESULT CCustCmdKeyDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    m_pageList = GetDlgItem(m_hWnd, 1401);
    m_commands = GetDlgItem(m_hWnd, 1136);
    m_keyList = GetDlgItem(m_hWnd, 1137);
    m_shift = GetDlgItem(m_hWnd, 1808);
    m_ctrl = GetDlgItem(m_hWnd, 1809);
    // Loaded only while the global set is empty, so later openings reuse it.
    LoadBaseSetOnce(g_cmdKeyBaseSet, "CmdKeyBase.def", "KeyInfo");
    m_liveSet = GetLiveCmdPanelSet();

    const std::vector<std::string> none;
    // When there is no live panel, the list holds only the base pages before the marker page.
    for (const std::string& name :
         BuildPageList(g_cmdKeyBaseSet.m_pageNames, m_liveSet ? m_liveSet->m_pageNames : none))
        SendMessageA(m_pageList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageA(m_pageList, CB_SETCURSEL, 0, 0);
    FillCommandList();
    m_names = BuildCommandNames(g_cmdKeyBaseSet);

    // Without the key table object, the key list stays empty and OK writes nothing.
    if (HWND main = GetMainWnd())
        m_accel = reinterpret_cast<CMainAccelerator*>(SendMessageA(main, CWM_GET_KEY_TABLE, 0, 0));
    if (m_accel) {
        // Saved before reading, since reading the file may change the object's system keys;
        // OnCancel puts them back.
        m_systemKeysBefore = m_accel->SystemKeys();
        m_accel->ReadKeyFile(kKeyFileName, m_keys, true, false);
    }
    FillKeyList();
    SendMessageA(m_keyList, LB_SETCURSEL, 0, 0);
    return TRUE;
}

const CCmdPanelData* CCustCmdKeyDlg::FindBasePage() const {
    return FindPageByName(g_cmdKeyBaseSet, SelectedComboText(m_pageList));
}

void CCustCmdKeyDlg::FillCommandList() { FillBaseCommandList(m_commands, FindBasePage()); }

void CCustCmdKeyDlg::FillKeyList() {
    if (!m_accel) return;
    const bool shift = SendMessageA(m_shift, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool ctrl = SendMessageA(m_ctrl, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageA(m_keyList, LB_RESETCONTENT, 0, 0);
    for (size_t i : ListedEntries(m_keys, shift, ctrl)) {
        const std::string line = FormatKeyLine(m_keys[i].key, CaptionOf(m_keys[i].cmd));
        const LRESULT row = SendMessageA(m_keyList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // The item data is the entry's index in m_keys, because the list shows only the current
        // modifiers' entries.
        if (row >= 0) SendMessageA(m_keyList, LB_SETITEMDATA, row, static_cast<LPARAM>(i));
    }
}

int CCustCmdKeyDlg::SetKeyCommand(int id, const std::string& caption) {
    const LRESULT row = SendMessageA(m_keyList, LB_GETCURSEL, 0, 0);
    if (row < 0) return 0;
    const LRESULT index = SendMessageA(m_keyList, LB_GETITEMDATA, row, 0);
    // A row whose index no longer fits m_keys is ignored.
    if (index < 0 || static_cast<size_t>(index) >= m_keys.size()) return 0;
    AccelEntry& entry = m_keys[static_cast<size_t>(index)];
    // The line is made again from the entry, so that a long key name stays whole.
    const std::string line = FormatKeyLine(entry.key, caption);
    // The line is deleted and reinserted at the same row to keep the order; its item data and the
    // selection are then set again on the new row.
    SendMessageA(m_keyList, LB_DELETESTRING, row, 0);
    SendMessageA(m_keyList, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(m_keyList, LB_SETITEMDATA, row, index);
    SendMessageA(m_keyList, LB_SETCURSEL, row, 0);
    // The entry takes the id only after its line has changed; clearing passes id 0 and an empty
    // caption.
    entry.cmd = static_cast<WORD>(id);
    return 1;
}

LRESULT CCustCmdKeyDlg::OnBasePageChanged(WORD code, WORD, HWND, BOOL&) {
    if (code != CBN_SELCHANGE) return 0;
    FillCommandList();
    SetFocus(m_commands);
    SendMessageA(m_commands, LB_SETCURSEL, 0, 0);
    return 0;
}

LRESULT CCustCmdKeyDlg::OnClearKey(WORD, WORD, HWND, BOOL&) {
    // The editor counts as modified only when a selected key line actually took the change.
    if (SetKeyCommand(0, "") == 1) m_modified = 1;
    return 0;
}

LRESULT CCustCmdKeyDlg::OnSetKey(WORD, WORD, HWND, BOOL&) {
    const std::string* line = SelectedBaseLine(m_commands, FindBasePage());
    if (!line) {
        CadMessageBox(m_hWnd, "設定コマンド一覧から挿入するコマンドを選択してください", kConfirm, MB_ICONINFORMATION);
        return 0;
    }
    const CommandItem item = ParseCommandItem(*line);
    if (SetKeyCommand(item.id, item.caption) == 1) m_modified = 1;
    return 0;
}

LRESULT CCustCmdKeyDlg::OnReset(WORD, WORD, HWND, BOOL&) {
    if (!m_accel) return 0;
    if (CadMessageBox(m_hWnd, "ショートカットキー設定を初期状態にもどします。よろしいですか？", kConfirm,
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
    const LRESULT selected = SendMessageA(m_keyList, LB_GETCURSEL, 0, 0);
    m_keys.clear();
    // Reset reads the file with its last argument true, whereas OnInitDialog passed false.
    m_accel->ReadKeyFile(kKeyFileName, m_keys, true, true);
    FillKeyList();
    // The selection is restored by row number, so after the reload it can land on a different key.
    SendMessageA(m_keyList, LB_SETCURSEL, selected, 0);
    m_modified = 1;
    return 0;
}

LRESULT CCustCmdKeyDlg::OnModifierClicked(WORD code, WORD, HWND, BOOL&) {
    if (code == BN_CLICKED) FillKeyList();
    return 0;
}

LRESULT CCustCmdKeyDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    // When nothing changed, the dialog closes without asking or writing.
    if (!m_modified) {
        EndDialog(IDOK);
        return 0;
    }
    if (CadMessageBox(m_hWnd, "コマンドメニューを変更します。\n次回ＣＡＤ起動時から有効になります。", kConfirm,
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
    // Nothing is written when there is no key object or no entry; a failed write leaves the dialog
    // open.
    if (m_accel && !m_keys.empty() && m_accel->WriteKeyFile(kKeyFileName, m_keys) != 0) {
        CadMessageBox(m_hWnd, "ショートカットキーの設定を保存できませんでした。", "エラー", MB_ICONWARNING);
        return 0;
    }
    EndDialog(IDOK);
    return 0;
}

LRESULT CCustCmdKeyDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
    // The system keys the editor read are the frame's again.
    if (m_accel) m_accel->SystemKeys() = m_systemKeysBefore;
    EndDialog(IDCANCEL);
    return 0;
}
