#pragma once
// CSetCoordDispDlg: whether the status coordinates are drawing coordinates or the
// distance from the last point.
#include <windows.h>

#include "dialogs/DialogBase.h"

class CSetCoordDispDlg : public CDialogBase<CSetCoordDispDlg> {
public:
    CSetCoordDispDlg();

    BEGIN_MESSAGE_TABLE(CSetCoordDispDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CSetCoordDispDlg>)
    END_MESSAGE_TABLE()

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
};
