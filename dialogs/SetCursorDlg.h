#pragma once
// CSetCursorDlg: the shape of the drawing cursor and the hand cursor while dragging.
#include <windows.h>

#include "dialogs/DialogBase.h"

class CSetCursorDlg : public CDialogBase<CSetCursorDlg> {
public:
    CSetCursorDlg();

    BEGIN_MESSAGE_TABLE(CSetCursorDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CSetCursorDlg>)
    END_MESSAGE_TABLE()

    // Stores the choice; the hand cursor also into the configuration file when
    // it changed.
    void StoreCursor();

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
};
