#pragma once
// The layer dialogs the tool panel opens: the layer manager, the add-layer
// dialog on the layer table model, and the modeless current-layer selector.
//
// Interim: the dialogs come with their own issue; until then the modal ones end
// as cancelled and the selector has no window.
#include <windows.h>

struct LayerModel;

class CLayerManagerDlg {
public:
    INT_PTR DoModal(HWND owner);
};

class CAddLayerDlg {
public:
    explicit CAddLayerDlg(LayerModel* model) : m_model(model) {}
    INT_PTR DoModal(HWND owner);
    LayerModel* m_model;
};

class CLayerSetCurrDlg {
public:
    HWND m_hWnd = nullptr;
    // Creates the modeless dialog owned by the window; 0 when it cannot.
    HWND Create(HWND owner);
    // Fills its list again from the active drawing.
    void RefreshList();
    BOOL DestroyWindow();
};
