#pragma once
// CCreateOpenZumenDlg: the start dialog. It offers a new drawing with the chosen
// name, paper and scale (OK, result 1), or opening an existing drawing (result 100).
#include <windows.h>

#include "dialogs/CreateZumenDlg.h"

class CCreateOpenZumenDlg : public CCreateZumenDlg {
public:
    // Result of the open button.
    static constexpr int kOpenResult = 100;

    explicit CCreateOpenZumenDlg(DrawingInfo* info);
    ~CCreateOpenZumenDlg() override;

    BEGIN_MESSAGE_TABLE(CCreateOpenZumenDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(IDC_START_OPEN, OnOpen)
        CHAIN_BASE_ENTRY(CCreateZumenDlg)
    END_MESSAGE_TABLE()

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOpen(WORD code, WORD id, HWND ctrl, BOOL& handled);

    HWND m_picture = nullptr;
    HWND m_openButton = nullptr;
    HBITMAP m_startBitmap = nullptr;
    int m_fullLayout = 0;  // always 0: the size, pattern and origin fields stay hidden
};

// Runs the start dialog on the record until it gives an answer: 1 new drawing
// (the record is filled), 2 cancel, 100 open an existing drawing; -1 when the
// dialog cannot be created, which ends the loop instead of trying again. The
// dialog is owned by the active window unless an owner is given.
int RunCreateOpenZumenDlg(DrawingInfo* info, HWND owner = GetActiveWindow());
