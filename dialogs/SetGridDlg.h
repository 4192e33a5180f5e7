#pragma once
// CSetGridDlg: the grid interval in X and Y, the division between grid points and
// whether grid points are picked up or only shown. The tool panel's grid button
// runs it and then acts on the grid words.
#include <windows.h>

#include "dialogs/DialogBase.h"

struct DrawingInfo;

class CSetGridDlg : public CDialogBase<CSetGridDlg> {
public:
    CSetGridDlg();

    BEGIN_MESSAGE_TABLE(CSetGridDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCancel)
        CMD_ENTRY(1001, OnCalculator)
        CMD_ENTRY(1002, OnCalculator)
        CHAIN_BASE_ENTRY(CDialogBase<CSetGridDlg>)
    END_MESSAGE_TABLE()

    enum { kIntervalOk = 0, kBadX = 1, kBadY = 2 };
    // Whether the intervals fit the drawing: each finite, not within 1e-8 of 0,
    // not below 0 and at most half the drawing's width (X) or height (Y). X is
    // checked first. Without a drawing only the lower bounds apply.
    static int CheckGridInterval(double x, double y, const DrawingInfo* drawing);
    // Stores the fields into the grid words: 1 to close, 0 to stay open.
    int StoreGrid();

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnCancel(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnCalculator(WORD code, WORD id, HWND ctrl, BOOL& handled);
};
