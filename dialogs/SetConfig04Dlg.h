#pragma once
// Settings page "グリッド": the grid interval of the sheet (no drawing's own).
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig04Dlg : public CSetConfigPropertyPage<CSetConfig04Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_04 };

    BEGIN_MESSAGE_TABLE(CSetConfig04Dlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig04Dlg>)
    END_MESSAGE_TABLE()

    void Store();

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
};
