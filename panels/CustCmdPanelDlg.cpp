/*
 * Holds the helpers both editors share and the command-menu editor itself. The helpers read combo
 * text, fetch the live panel set from the main window, find pages by name, load a base set once,
 * and fill a command list whose rows point back into a base page's lines. The editor shows copies
 * of the live pages in the grid 1809 and changes them by sending CPL_ commands to the grid. On OK
 * it writes the copies into the live pages and saves the set, putting the old lines back if the
 * save fails.
 */
#include "panels/CustCmdPanelDlg.h"

#include <algorithm>

#include "core/CadSystem.h"
#include "core/ProfileAccess.h"
#include "cmdhost/HostInterface.h"
#include "panels/CmdItemLine.h"
#include "panels/CmdPanelSet.h"
#include "panels/CustCmdPanelList.h"

namespace {

constexpr char kConfirm[] = "確認";

}  // namespace

std::string SelectedComboText(HWND combo) {
    const int index = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (index < 0) return "";
    const int length = static_cast<int>(SendMessageA(combo, CB_GETLBTEXTLEN, index, 0));
    if (length <= 0) return "";
    // One more byte than the length leaves room for the terminating zero, which resize then drops.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

CCmdPanelSet* GetLiveCmdPanelSet() {
    HWND main = GetMainWnd();
    if (!main) return nullptr;
    HWND panel = reinterpret_cast<HWND>(SendMessageA(main, CWM_GET_PANE_WINDOW, 0, 0));
    if (!panel) return nullptr;
    // Each step returns null when its window or answer is missing; the pane's reply to command 101
    // is taken as the set.
    return reinterpret_cast<CCmdPanelSet*>(SendMessageA(panel, WM_COMMAND, 101, 0));
}

const CCmdPanelData* FindPageByName(const CCmdPanelSet& set, const std::string& name) {
    for (const auto& page : set.m_pages)
        if (page && page->m_name == name) return page.get();
    return nullptr;
}

bool LoadBaseSetOnce(CCmdPanelSet& set, const char* fileName, const char* root) {
    // Only an empty set is loaded, so a set that failed to load is tried again at the next
    // opening.
    if (!set.HasPages()) {
        std::string path;
        // The file name is placed after %EXE_DIR% and resolved to a full path by
        // ResolveSettingsPath.
        ResolveSettingsPath((std::string("%EXE_DIR%") + fileName).c_str(), path);
        set.Load(path.c_str(), root);
    }
    return set.HasPages();
}

void FillBaseCommandList(HWND list, const CCmdPanelData* page) {
    // A null page leaves the list as it was rather than emptying it.
    if (!page) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Item data holds the line's index in the page, since row breaks are skipped: lines [cmd,
    // break, cmd2] give row 0 → 0 and row 1 → 2.
    for (size_t i = 0; i < page->m_lines.size(); ++i) {
        const std::string& line = page->m_lines[i];
        if (IsRowBreakLine(line)) continue;
        const CommandItem item = ParseCommandItem(line);
        const std::string text = FormatCommandLine(item.caption, item.toolTip);
        const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (row >= 0) SendMessageA(list, LB_SETITEMDATA, row, static_cast<LPARAM>(i));
    }
}

const std::string* SelectedBaseLine(HWND list, const CCmdPanelData* page) {
    if (!page) return nullptr;
    const LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (row < 0) return nullptr;
    const LRESULT index = SendMessageA(list, LB_GETITEMDATA, row, 0);
    // An index outside the page's lines, or one that lands on a row break, yields no line.
    if (index < 0 || static_cast<size_t>(index) >= page->m_lines.size()) return nullptr;
    const std::string& line = page->m_lines[static_cast<size_t>(index)];
    return IsRowBreakLine(line) ? nullptr : &line;
}

LRESULT CCustCmdPanelDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    m_grid = GetDlgItem(m_hWnd, 1809);
    m_pageList = GetDlgItem(m_hWnd, 1400);
    m_basePages = GetDlgItem(m_hWnd, 1401);
    m_commands = GetDlgItem(m_hWnd, 1136);
    // A null root is passed, so Load uses its default section.
    LoadBaseSetOnce(g_cmdPanelBaseSet, "CmdPanelBase.def", nullptr);
    m_liveSet = GetLiveCmdPanelSet();
    // A live set with no pages counts as none, so the editor opens empty and OK closes with
    // IDCANCEL.
    if (!m_liveSet || !m_liveSet->HasPages()) {
        m_liveSet = nullptr;
        CadMessageBox(m_hWnd, "コマンドメニューが読み込まれていないため、編集できません。", kConfirm,
                      MB_ICONINFORMATION);
    }
    BuildPageCopies();
    // The grid first shows the copy of the live set's first page.
    if (!m_copies.empty() && m_grid) SetCustCmdPanelPage(m_grid, m_copies[0].get(), false);
    if (m_liveSet) {
        for (const std::string& name : m_liveSet->m_pageNames) {
            SendMessageA(m_pageList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            // The base page combo lists the live page names; FindBasePage then looks each name up
            // in the base set.
            SendMessageA(m_basePages, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    SendMessageA(m_pageList, CB_SETCURSEL, 0, 0);
    SendMessageA(m_basePages, CB_SETCURSEL, 0, 0);
    FillCommandList();
    SendMessageA(m_commands, LB_SETCURSEL, 0, 0);
    return TRUE;
}

void CCustCmdPanelDlg::BuildPageCopies() {
    // Copies are made in the live set's page order; OnOK and OnResetPage rely on copy i matching
    // live page i.
    m_copies.clear();
    if (!m_liveSet) return;
    for (const auto& page : m_liveSet->m_pages) {
        auto copy = std::make_unique<CustPanelPage>();
        copy->Build(page->m_name, page->m_lines);
        m_copies.push_back(std::move(copy));
    }
}

const CCmdPanelData* CCustCmdPanelDlg::FindBasePage() const {
    return FindPageByName(g_cmdPanelBaseSet, SelectedComboText(m_basePages));
}

void CCustCmdPanelDlg::FillCommandList() { FillBaseCommandList(m_commands, FindBasePage()); }

int CCustCmdPanelDlg::SelectedPage() const {
    return static_cast<int>(SendMessageA(m_pageList, CB_GETCURSEL, 0, 0));
}

void CCustCmdPanelDlg::ShowPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_copies.size()) || !m_grid) return;
    SetCustCmdPanelPage(m_grid, m_copies[static_cast<size_t>(index)].get(), true);
}

LRESULT CCustCmdPanelDlg::OnShowPageChanged(WORD code, WORD, HWND, BOOL&) {
    if (code == CBN_SELCHANGE) ShowPage(SelectedPage());
    return 0;
}

LRESULT CCustCmdPanelDlg::OnBasePageChanged(WORD code, WORD, HWND, BOOL&) {
    if (code != CBN_SELCHANGE) return 0;
    FillCommandList();
    SetFocus(m_commands);
    SendMessageA(m_commands, LB_SETCURSEL, 0, 0);
    return 0;
}

LRESULT CCustCmdPanelDlg::OnCellCommand(WORD, WORD id, HWND, BOOL&) {
    // Id 1803 moves the cell up, 1003 moves it down, and any other id deletes it.
    const WORD command = id == 1803 ? CPL_MOVEUP : (id == 1003 ? CPL_MOVEDOWN : CPL_DELETE);
    // A reply of 0 from the grid means the page changed.
    if (m_grid && SendMessageA(m_grid, WM_COMMAND, command, 0) == 0) m_modified = 1;
    return 0;
}

LRESULT CCustCmdPanelDlg::OnTakeCommand(WORD, WORD id, HWND, BOOL&) {
    const std::string* line = SelectedBaseLine(m_commands, FindBasePage());
    if (!line) {
        CadMessageBox(m_hWnd,
                      id == 1805 ? "設定コマンド一覧から変更するコマンドを選択してください"
                                 : "設定コマンド一覧から挿入するコマンドを選択してください",
                      kConfirm, MB_ICONINFORMATION);
        return 0;
    }
    const WORD command = id == 1805 ? CPL_CHANGE : CPL_INSERT;
    // The grid takes the base line's text as it stands.
    if (m_grid && SendMessageA(m_grid, WM_COMMAND, command, reinterpret_cast<LPARAM>(line->c_str())) == 0)
        m_modified = 1;
    return 0;
}

LRESULT CCustCmdPanelDlg::OnResetPage(WORD, WORD, HWND, BOOL&) {
    const int a = SelectedPage();
    if (a < 0 || a >= static_cast<int>(m_copies.size())) return 0;
    const std::string name = SelectedComboText(m_pageList);
    // The base page is the one of the same name: the user's file may hold its
    // pages in another order than the base file.
    const CCmdPanelData* base = FindPageByName(g_cmdPanelBaseSet, name);
    if (!base) {
        CadMessageBox(m_hWnd, ("[" + name + "] の初期状態がありません").c_str(), kConfirm, MB_ICONINFORMATION);
        return 0;
    }
    const std::string question = "[" + name + "] メニューを初期状態に戻します";
    if (CadMessageBox(m_hWnd, question.c_str(), kConfirm, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    // Only the copy is replaced; the live set keeps its lines until OK saves.
    auto copy = std::make_unique<CustPanelPage>();
    copy->Build(base->m_name, base->m_lines);
    m_copies[static_cast<size_t>(a)] = std::move(copy);
    ShowPage(a);
    m_modified = 1;
    return 0;
}

LRESULT CCustCmdPanelDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    // With no changes the dialog simply closes; without a live panel it closes with IDCANCEL.
    if (!m_modified || !m_liveSet) {
        EndDialog(m_liveSet ? IDOK : IDCANCEL);
        return 0;
    }
    if (CadMessageBox(m_hWnd, "コマンドメニューを変更します。\n次回ＣＡＤ起動時から有効になります。", kConfirm,
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
    // The live pages take the new lines only when the file was written.
    std::vector<std::vector<std::string>> before;
    // Only pages present in both lists are written; each page's old lines are kept in before.
    const size_t count = std::min(m_copies.size(), m_liveSet->m_pages.size());
    for (size_t i = 0; i < count; ++i) {
        before.push_back(m_liveSet->m_pages[i]->m_lines);
        m_liveSet->m_pages[i]->m_lines = m_copies[i]->WriteBack();
    }
    // Save writes every live page, so a failure restores all of the replaced pages and keeps the
    // dialog open.
    if (m_liveSet->Save() != 0) {
        for (size_t i = 0; i < count; ++i) m_liveSet->m_pages[i]->m_lines = std::move(before[i]);
        CadMessageBox(m_hWnd, "コマンドメニューを保存できませんでした。変更は保存されていません。", "エラー",
                      MB_ICONWARNING);
        return 0;
    }
    EndDialog(IDOK);
    return 0;
}
