#pragma once
// The layer picker "cmdlayerclass" and its drop-down "eslayerwndclass": shows
// the group and layer names of the current layer of the active drawing and
// picks a layer from a page, group and layer tree.
//
// Messages (besides CWM_ATTR_NOTIFY and CWM_ATTR_RELOAD, whose lParam may be a
// layer table laid out like a page's layer block):
//   1026 (wParam page, lParam layer) sets page and layer;
//   1027 answers the layer, 1028 the page (-1 without block).
#include <windows.h>

#include "document/LayerModel.h"

constexpr UINT CWM_LAYER_SET = 1026;
constexpr UINT CWM_LAYER_GET_LAYER = 1027;
constexpr UINT CWM_LAYER_GET_PAGE = 1028;

// The picker whose drop-down is open and the armed word (the combo box's id).
struct LayerDropState {
    LayerModel* block;
    int armed;
};
extern LayerDropState g_layerDrop;

int RegisterLayerPickerClasses(HINSTANCE instance);
int UnregisterLayerPickerClasses(HINSTANCE instance);

LRESULT CALLBACK LayerPickerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LayerDropProc(HWND, UINT, WPARAM, LPARAM);

// One row of the drop-down list, by node id: the page row, group and layer
// positions in the model (group and layer -1 for the rows above them).
struct LayerNodeRef {
    int row;
    int group;
    int layer;
};
// The rows of the model in tree order; their positions are the node ids.
void IndexLayerModel(const LayerModel& model, LayerNodeRef* out, int count);
// The layer a choice of the node selects: the layer itself, the first layer of
// a group, the first layer of a page's first group; false when there is none.
bool LayerOfNode(const LayerModel& model, const LayerNodeRef& ref, int* page, int* layer, int* node);
