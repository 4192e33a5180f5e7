#pragma once
// The settings sheet "環境設定": ten pages over the system settings words. Each
// page shows the current words when first shown and writes its controls back
// when it is left (another tab, or OK); Cancel keeps what left pages wrote.
#include <windows.h>

#include "dialogs/SetConfig01Dlg.h"
#include "dialogs/SetConfig02Dlg.h"
#include "dialogs/SetConfig03Dlg.h"
#include "dialogs/SetConfig04Dlg.h"
#include "dialogs/SetConfig05Dlg.h"
#include "dialogs/SetConfig06Dlg.h"
#include "dialogs/SetConfig07Dlg.h"
#include "dialogs/SetConfig08Dlg.h"
#include "dialogs/SetConfig09Dlg.h"
#include "dialogs/SetConfig10Dlg.h"
#include "platform/Handles.h"
#include "platform/PropertySheet.h"

class CSetConfigDlg : public CPropertySheetImpl<CSetConfigDlg> {
public:
    // The sheet with its ten pages, start page and parent (the parent of DoModal
    // wins).
    explicit CSetConfigDlg(const char* title, UINT startPage = 0, HWND parent = nullptr);

    // Before the sheet window is made: no context-help button. Everything else
    // goes to the library's callback.
    static int CALLBACK PropSheetCallback(HWND hWnd, UINT msg, LPARAM lParam);

    BEGIN_MESSAGE_TABLE(CSetConfigDlg)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_SHOWWINDOW, OnShowWindow)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(IDOK, OnOk)
        MSG_ENTRY(WM_CTLCOLORBTN, OnCtlColorBtn)
    END_MESSAGE_TABLE()

    CSetConfig01Dlg m_page01;
    CSetConfig02Dlg m_page02;
    CSetConfig03Dlg m_page03;
    CSetConfig04Dlg m_page04;
    CSetConfig05Dlg m_page05;
    CSetConfig06Dlg m_page06;
    CSetConfig07Dlg m_page07;
    CSetConfig08Dlg m_page08;
    CSetConfig09Dlg m_page09;
    CSetConfig10Dlg m_page10;

private:
    LRESULT OnEraseBkgnd(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnShowWindow(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOk(WORD code, WORD id, HWND control, BOOL& handled);
    LRESULT OnCtlColorBtn(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    CBrushHandle m_hBrush;  // panel colour, for the life of the sheet
    bool m_centred = false;
};

// Clears DS_CONTEXTHELP in a dialog template, plain or extended (whose style
// sits at byte 12).
void ClearContextHelpStyle(void* dialogTemplate);
