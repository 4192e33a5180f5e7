/*
 * Shows and stores the second settings page: the drawing folder, the open dialog at start, and
 * which of four tool-panel parts are shown. It also has buttons that open the command menu and
 * shortcut key editors. m_shownMask, read in OnInitDialog, lets Store notify the tool panel only
 * when the mask really changed.
 */
#include "dialogs/SetConfig02Dlg.h"

#include <shlobj.h>

#include <cstring>
#include <string>

#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "panels/CustCmdKeyDlg.h"
#include "panels/CustCmdPanelDlg.h"
#include "panels/ToolPanel.h"

using namespace setconfig;

namespace {

const int kPartBoxes[4] = {1104, 1105, 1106, 1107};

}  // namespace

LRESULT CSetConfig02Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    m_folder = GetDlgItem(1300);
    SetWindowTextA(m_folder, g_sysParam.ZUMENDIR);
    // 1103 is checked when iStartOpenDlgFg is 0; Store reverses this.
    SetCheck(m_hWnd, 1103, g_sysParam.iStartOpenDlgFg == 0);
    m_shownMask = GetCadSystem().m_window.ToolPanelDispMode;
    // Bit n of the mask drives box kPartBoxes[n].
    for (int bit = 0; bit < 4; ++bit) SetCheck(m_hWnd, kPartBoxes[bit], (m_shownMask >> bit) & 1);
    handled = FALSE;
    return TRUE;
}

LRESULT CSetConfig02Dlg::OnBrowseFolder(WORD, WORD, HWND, BOOL&) {
    BROWSEINFOA info = {};
    info.hwndOwner = GetActiveWindow();
    info.lpszTitle = "フォルダを選択してください。";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen) return 0;
    char path[MAX_PATH] = {};
    // The chosen folder goes only into the edit; g_sysParam changes in Store.
    if (SHGetPathFromIDListA(chosen, path)) SetWindowTextA(m_folder, path);
    CoTaskMemFree(chosen);
    return 0;
}

LRESULT CSetConfig02Dlg::OnEditCommandMenu(WORD, WORD, HWND, BOOL&) {
    CCustCmdPanelDlg editor;
    editor.DoModal(GetActiveWindow());
    return 0;
}

LRESULT CSetConfig02Dlg::OnEditShortcutKeys(WORD, WORD, HWND, BOOL&) {
    CCustCmdKeyDlg editor;
    editor.DoModal(GetActiveWindow());
    return 0;
}

void CSetConfig02Dlg::Store() {
    SysParam& p = g_sysParam;
    p.iStartOpenDlgFg = IsChecked(m_hWnd, 1103) ? 0 : 1;

    // The folder word is never cut: a text that does not fit is refused.
    const std::string folder = ControlText(m_hWnd, 1300);
    // The text must fit together with its terminating zero, so its length must be below the buffer
    // size; a longer text keeps the old folder.
    if (folder.size() < sizeof p.ZUMENDIR) {
        memcpy(p.ZUMENDIR, folder.c_str(), folder.size() + 1);
    } else {
        ShowPageMessage(m_hWnd, "図面フォルダの名前が長すぎます。短いフォルダを指定してください。", "入力チェック",
                        MB_ICONWARNING);
    }

    int mask = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (IsChecked(m_hWnd, kPartBoxes[bit])) mask |= 1 << bit;
    if (mask != m_shownMask) {
        GetCadSystem().m_window.ToolPanelDispMode = mask;
        m_shownMask = mask;
        // The tool panel is notified only on a change, and only when its window exists.
        if (HWND panel = GetToolPanelWnd()) PostMessageA(panel, WM_COMMAND, 10, 0);
    }
}
