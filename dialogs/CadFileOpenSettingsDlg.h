#pragma once
// The load settings of the import modules, opened from the drawing open
// dialog: each button hands the choice to the module of its import command.
#include <windows.h>

#include "dialogs/DialogBase.h"
#include "document/DrawingFileDialogIds.h"

class CCadFileOpenSettingsDlg : public CDialogBase<CCadFileOpenSettingsDlg> {
public:
    CCadFileOpenSettingsDlg() : CDialogBase<CCadFileOpenSettingsDlg>(IDD_FILE_OPEN_SETTINGS) {}

    BEGIN_MESSAGE_TABLE(CCadFileOpenSettingsDlg)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(IDCANCEL, OnClose)
        CMD_ENTRY(IDC_SETTINGS_JWC, OnModuleButton)
        CMD_ENTRY(IDC_SETTINGS_JWW, OnModuleButton)
        CMD_ENTRY(IDC_SETTINGS_DWG, OnModuleButton)
        CHAIN_BASE_ENTRY(CDialogBase<CCadFileOpenSettingsDlg>)
    END_MESSAGE_TABLE()

private:
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnClose(WORD, WORD, HWND, BOOL&);
    LRESULT OnModuleButton(WORD, WORD id, HWND, BOOL&);
};
