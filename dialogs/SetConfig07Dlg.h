#pragma once
// Settings page "数値表現/誤差": the decimals shown by commands, zero
// suppression and the numeric and angle tolerances.
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig07Dlg : public CSetConfigPropertyPage<CSetConfig07Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_07 };

    BEGIN_MESSAGE_TABLE(CSetConfig07Dlg)
        CMD_ENTRY(1003, OnResetEps)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig07Dlg>)
    END_MESSAGE_TABLE()

    void Store();

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnResetEps(WORD code, WORD id, HWND control, BOOL& handled);
};

// The list text of a tolerance of the digit count n: 10^-(n+1) with 15 decimals,
// trailing zeros trimmed (n = 2 gives "0.001").
std::string EpsText(int digits);
