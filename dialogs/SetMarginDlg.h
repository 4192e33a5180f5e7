#pragma once
// CSetMarginDlg: the paper frame and margin frame colours and the margins of
// landscape and portrait drawings. Nothing is stored until every margin passes.
#include <string>
#include <vector>

#include <windows.h>

#include "dialogs/ColorNumberCombo.h"
#include "dialogs/DialogBase.h"

class CSetMarginDlg : public CDialogBase<CSetMarginDlg> {
public:
    CSetMarginDlg();

    BEGIN_MESSAGE_TABLE(CSetMarginDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CMD_ENTRY(1104, OnMarginFrameCheck)
        CHAIN_BASE_ENTRY(CDialogBase<CSetMarginDlg>)
    END_MESSAGE_TABLE()

    // Stores colours and margins when all eight margins pass: 1, else 0 (the
    // focus is then on the refused field, which the user was told about).
    int StoreMargins();

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnMarginFrameCheck(WORD code, WORD id, HWND ctrl, BOOL& handled);
    void EnableMarginFrameColor(bool on);

    CColorNumberCombo m_paperFrame;   // 1400: colours 0 .. 256
    CColorNumberCombo m_marginFrame;  // 1402: colours 1 .. 256
};
