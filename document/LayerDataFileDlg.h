#pragma once
// CLayerDataFileDlg: the pattern list of the layer manager ("パターン一覧"): load a
// pattern into the current page of the layer model, save the page as a pattern,
// delete one, import or export the whole pattern file. Ends with 1 after a load.
#include <windows.h>

#include <string>

#include "dialogs/DialogBase.h"

#include "document/LayerDataFileDlgIds.h"

class CLayerDataFileDlg : public CDialogBase<CLayerDataFileDlg> {
public:
    CLayerDataFileDlg() : CDialogBase<CLayerDataFileDlg>(IDD_LAYER_DATA_FILE) {}

    BEGIN_MESSAGE_TABLE(CLayerDataFileDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(IDOK, OnCloseCmd)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CMD_ENTRY(IDC_LDF_LOAD, OnLoad)
        CMD_ENTRY(IDC_LDF_SAVE, OnSave)
        CMD_ENTRY(IDC_LDF_LIST, OnSelChange)
        CMD_ENTRY(IDC_LDF_IMPORT, OnImport)
        CMD_ENTRY(IDC_LDF_EXPORT, OnExport)
        CMD_ENTRY(IDC_LDF_DELETE, OnDelete)
        CHAIN_BASE_ENTRY(CDialogBase<CLayerDataFileDlg>)
    END_MESSAGE_TABLE()

    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSelChange(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnSave(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnLoad(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnDelete(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnImport(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnExport(WORD code, WORD id, HWND ctrl, BOOL& handled);

private:
    // The name of the list's caret item; false without a selection.
    bool SelectedName(std::string& name) const;
    void Refresh();
};
