/*
 * Declares a page of two check boxes whose template is chosen by IDD. Its message table handles
 * WM_INITDIALOG and chains everything else to the shared page base.
 */
#pragma once
// Settings page "拡張設定": zoom-frame snapping and the last-point cursor.
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig09Dlg : public CSetConfigPropertyPage<CSetConfig09Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_09 };

    BEGIN_MESSAGE_TABLE(CSetConfig09Dlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig09Dlg>)
    END_MESSAGE_TABLE()

    void Store();

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
};
