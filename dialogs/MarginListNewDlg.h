#pragma once
// CMarginListNewDlg: a new margin pattern, its name and eight margins. It starts
// empty each time and ends with 1 only when the name and every value pass.
#include <windows.h>

#include "dialogs/DialogBase.h"
#include "dialogs/Margin.h"

class CMarginListNewDlg : public CDialogBase<CMarginListNewDlg> {
public:
    CMarginListNewDlg();

    BEGIN_MESSAGE_TABLE(CMarginListNewDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnRegister)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CMarginListNewDlg>)
    END_MESSAGE_TABLE()

    CMarginData m_pattern;

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnRegister(WORD code, WORD id, HWND ctrl, BOOL& handled);
};
