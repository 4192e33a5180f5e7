#pragma once
// Settings page "検出": the element search order and the snap feedback.
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig05Dlg : public CSetConfigPropertyPage<CSetConfig05Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_05 };

    BEGIN_MESSAGE_TABLE(CSetConfig05Dlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig05Dlg>)
    END_MESSAGE_TABLE()

    void Store();

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
};
