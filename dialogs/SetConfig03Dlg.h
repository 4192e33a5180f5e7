#pragma once
// Settings page "回復": the undo depth and the automatic backup.
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig03Dlg : public CSetConfigPropertyPage<CSetConfig03Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_03 };

    BEGIN_MESSAGE_TABLE(CSetConfig03Dlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig03Dlg>)
    END_MESSAGE_TABLE()

    void Store();

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
};
