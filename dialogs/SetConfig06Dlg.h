#pragma once
// Settings page "マージン / 用紙枠": the paper and margin frame colours, the
// margins of landscape and portrait drawings and the paper origin mode.
#include "dialogs/ColorNumberCombo.h"
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig06Dlg : public CSetConfigPropertyPage<CSetConfig06Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_06 };

    BEGIN_MESSAGE_TABLE(CSetConfig06Dlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(1001, OnPickMarginPattern)
        CMD_ENTRY(1104, OnMarginFrameCheck)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig06Dlg>)
    END_MESSAGE_TABLE()

    void Store();

    CColorNumberCombo m_paperFrame;   // 1400
    CColorNumberCombo m_marginFrame;  // 1402

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPickMarginPattern(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnMarginFrameCheck(WORD code, WORD id, HWND control, BOOL& handled);
    // Enables list 1402 and its label 1601 with the margin-frame box.
    void EnableMarginFrameColor(bool enable);
};

// The origin mode (0 paper centre, else lower-left corner) of the active
// view's drawing: written into its drawing information, the drawing marked
// modified, the paper read-out refreshed and the view fitted. 0; -1 without an
// active view or drawing information.
int SetDrawingOriginMode(int mode);
// The origin mode of the active view's drawing; false without one.
bool GetDrawingOriginMode(int& mode);
