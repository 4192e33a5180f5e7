#pragma once
// The layer dialogs the tool panel opens: the layer manager (CLayerManagerDlg),
// the add-layer dialog on the layer table model (CAddLayerDlg), its form for the
// manager (CAddLayerDlg2) and the modeless current-layer selector (CLayerSetCurrDlg).
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "dialogs/DialogBase.h"
#include "dialogs/LayerDialogIds.h"
#include "dialogs/LayerTreeRules.h"
#include "document/LayerPageList.h"
#include "platform/MessageLoop.h"

// Icon 247 as the dialog's large and small icons.
void SetLayerDialogIcons(HWND dlg);

// Adds one named layer to the active drawing at once (tool panel, command 3315).
class CAddLayerDlg : public CDialogBase<CAddLayerDlg> {
public:
    explicit CAddLayerDlg(LayerModel* model) : CDialogBase<CAddLayerDlg>(IDD_ADD_LAYER) { m_list.m_model = model; }

    BEGIN_MESSAGE_TABLE(CAddLayerDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CAddLayerDlg>)
    END_MESSAGE_TABLE()

    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);

    CLayerPageList m_list;
};

// The manager's add and edit dialog: validates and hands the entries back.
class CAddLayerDlg2 : public CDialogBase<CAddLayerDlg2> {
public:
    enum Mode { kAdd = 0, kEditLayer = 1, kEditGroup = 2 };
    CAddLayerDlg2(int mode, HWND tree, LayerModel* model)
        : CDialogBase<CAddLayerDlg2>(IDD_ADD_LAYER), m_tree(tree), m_mode(mode) { m_list.m_model = model; }

    BEGIN_MESSAGE_TABLE(CAddLayerDlg2)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CAddLayerDlg2>)
    END_MESSAGE_TABLE()

    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);

    CLayerPageList m_list;
    HWND m_tree;
    int m_mode;
    std::string m_groupName;
    std::string m_layerName;
    int m_layerIndex = -1;
    int m_row = 0, m_group = 0, m_position = 0;
    int m_selectedLayer = -1;
    int m_cancelOnSameGroup = 1;

private:
    void Refuse(const char* text, int focusId);
};

// The layer manager: pages, groups and layers of the active drawing in a tree.
class CLayerManagerDlg : public CDialogBase<CLayerManagerDlg> {
public:
    CLayerManagerDlg();

    BEGIN_MESSAGE_TABLE(CLayerManagerDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_SIZE, OnSize)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_CLOSE, OnClose)
        MSG_ENTRY(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        MSG_ENTRY(WM_NOTIFY, OnNotify)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCancel)
        CMD_ENTRY(IDC_LM_ADD, OnAddLayer)
        CMD_ENTRY(IDC_LM_PATTERN, OnPatternList)
        CMD_ENTRY(IDC_LM_ALL_ON, OnAllOn)
        CMD_ENTRY(IDC_LM_EDIT, OnEditLayer)
        CMD_ENTRY(IDC_LM_ALL_OFF, OnAllOff)
        CMD_ENTRY(IDC_LM_DELETE, OnDelete)
        CMD_ENTRY(IDC_LM_PAGES, OnPageSelChange)
        CMD_ENTRY(IDC_LM_SPLIT, OnSplitLayer)
        CHAIN_BASE_ENTRY(CDialogBase<CLayerManagerDlg>)
    END_MESSAGE_TABLE()

    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnClose(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnGetMinMaxInfo(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnNotify(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnCancel(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnAddLayer(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnPatternList(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnAllOn(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnEditLayer(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnAllOff(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnDelete(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnPageSelChange(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnSplitLayer(WORD code, WORD id, HWND ctrl, BOOL& handled);

    // Fills the tree with the shown row; selects the item of the record given
    // (a layer index, -1 for none).
    void FillTree();
    void FillPageList();
    // Writes the model back to the drawing and tells the panels (OK's work).
    void ApplyEdits();
    // Restores every page's layer block from the snapshot and repaints (Cancel's work).
    void RestoreAndRepaint();
    void SetAllStates(int on);

    CLayerPageList m_list;
    HIMAGELIST m_states = nullptr;   // 30 state pictures, 42 x 18
    HIMAGELIST m_legend = nullptr;   // 8 legend pictures, 16 x 18
    SIZE m_initSize = {};
    int m_okRight = 0, m_treeRight = 0, m_treeBottom = 0;
    int m_legendBottom[9] = {};
    int m_multiSelect = 0;
    int m_deleteConfirmed = 0;
};

// The modeless "入力レイヤ設定": the layers of the current page, the chosen one
// becomes the input layer. Closing only hides it.
class CLayerSetCurrDlg : public CDialogBase<CLayerSetCurrDlg>, public CMessageFilter, public CIdleHandler {
public:
    CLayerSetCurrDlg() : CDialogBase<CLayerSetCurrDlg>(IDD_LAYER_SET_CURR) { m_bCenter = 0; }
    ~CLayerSetCurrDlg() override;

    BEGIN_MESSAGE_TABLE(CLayerSetCurrDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_SIZE, OnSize)
        MSG_ENTRY(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        CMD_ENTRY(IDC_LS_LIST, OnListSelChange)
        CMD_ENTRY(IDOK, OnHide)
        CMD_ENTRY(IDCANCEL, OnHide)
        CHAIN_BASE_ENTRY(CDialogBase<CLayerSetCurrDlg>)
    END_MESSAGE_TABLE()

    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnGetMinMaxInfo(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnListSelChange(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnHide(WORD code, WORD id, HWND ctrl, BOOL& handled);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnIdle() override { return FALSE; }

    // 0, or -1 without an active drawing or information for its current page.
    int UpdateLayerList();
    // The tool panel's names for the same work.
    void RefreshList() { UpdateLayerList(); }

    HWND m_list = nullptr;
    SIZE m_initSize = {};
    int m_closeRight = 0, m_closeBottom = 0, m_listRight = 0, m_listBottom = 0;
};
