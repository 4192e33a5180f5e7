#pragma once
// Settings page "表示": how line ends, points and line widths scale.
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig10Dlg : public CSetConfigPropertyPage<CSetConfig10Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_10 };

    BEGIN_MESSAGE_TABLE(CSetConfig10Dlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig10Dlg>)
    END_MESSAGE_TABLE()

    void Store();

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
};
