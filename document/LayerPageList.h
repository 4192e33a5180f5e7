#pragma once
// CLayerPageList: range-checked access to a LayerModel for the layer dialogs, with
// snapshots of every page's layer block so that a cancelled dialog can put the
// drawing back. Row, group and layer arguments are indexes into the model.
#include <windows.h>

#include <string>
#include <vector>

#include "document/LayerModel.h"

class CLayerPageList {
public:
    enum Error { kNoError = 0, kPageError = 1, kGroupError = 2, kLayerError = 3 };

    CLayerPageList() = default;
    virtual ~CLayerPageList() = default;

    HWND m_owner = nullptr;        // owner of the message boxes
    int m_error = kNoError;        // the kind of the last out-of-range access
    LayerModel* m_model = nullptr;

    // The record; out of range: message and the first record of the level (null when
    // that level is empty).
    LayerPageRec* GetPage(int row);
    LayerGroupRec* GetGroup(int row, int group);
    LayerRec* GetLayer(int row, int group, int layer);
    // Replace an array pointer (the counts are the caller's); 0 out of range.
    int SetGroupLayers(int row, int group, LayerRec* layers);
    int SetPageGroups(int row, LayerGroupRec* groups);

    int FindPageRow(int page) const;
    // 0 page row, 1 group, 2 layer, -1 not found.
    int FindNode(HTREEITEM item, int* row, int* group, int* layer) const;
    int FindLayer(int row, int layerNo, int* group, int* position) const;
    int HasLayer(int row, int layerNo) const;
    int PagesShareLayout() const;
    // Writes one layer's bits into its page in the active drawing: mode -1 from the
    // record, 0 display and detect off, 1 both on.
    int ApplyLayerFlags(int row, int group, int layer, int mode);
    int SnapshotPages();
    int RestorePages();
    void ShowError(int kind);

private:
    struct Snapshot {
        PageLayerBlock block;
        std::vector<std::string> names;   // the names as text: the block's pointers are the engine's
    };
    bool RowInRange(int row) const { return m_model && row >= 0 && row < m_model->rowCount && m_model->rows; }
    bool GroupInRange(int row, int group) const;
    std::vector<Snapshot> m_snapshots;
};
