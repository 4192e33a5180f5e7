#pragma once
// Settings page "システム環境Ｂ": the drawing folder, the start menu, the parts
// of the basic-operation panel and the two editors of the command panel and
// the shortcut keys.
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig02Dlg : public CSetConfigPropertyPage<CSetConfig02Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_02 };

    BEGIN_MESSAGE_TABLE(CSetConfig02Dlg)
        CMD_ENTRY(1100, OnBrowseFolder)
        CMD_ENTRY(1803, OnEditCommandMenu)
        CMD_ENTRY(1804, OnEditShortcutKeys)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig02Dlg>)
    END_MESSAGE_TABLE()

    void Store();

    int m_shownMask = 0;  // the panel-parts mask as shown

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnBrowseFolder(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnEditCommandMenu(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnEditShortcutKeys(WORD code, WORD id, HWND control, BOOL& handled);

    HWND m_folder = nullptr;  // 1300
};
