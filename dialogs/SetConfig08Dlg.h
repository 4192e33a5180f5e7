#pragma once
// Settings page "カーソル": the cursor kind, the detection frame and the hand cursor.
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig08Dlg : public CSetConfigPropertyPage<CSetConfig08Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_08 };

    BEGIN_MESSAGE_TABLE(CSetConfig08Dlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig08Dlg>)
    END_MESSAGE_TABLE()

    void Store();

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
};
