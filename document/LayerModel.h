#pragma once
// The layer table model of the active drawing: one row per page, the layer
// groups of each page and their layers, numbered by node ids in tree order
// (a page, its groups, each group's layers).
//
// Interim: the records, g_layerModel and the builders the tool panel and the
// layer picker need; the layer dialogs' accessor and the write-back come with
// the layer model itself.
#include "engine/DrawingRecords.h"

#include <cstdint>

struct LayerRec {
    int32_t layer;        // 0..1023
    int32_t nodeId;
    int32_t used;         // an element of the page lies on the layer
    int32_t displayed;
    int32_t detectable;
    int32_t locked;
    int32_t treeItem;
    char name[kLayerNameSize];
};

struct LayerGroupRec {
    int32_t firstLayer;
    int32_t nodeId;
    char name[kGroupNameSize];
    int32_t layerCount;
    int32_t reserved;
    int32_t treeItem;
    LayerRec* layers;
};

struct LayerPageRec {
    int32_t page;
    int32_t reserved;
    int32_t nodeId;
    int32_t displayed;
    int32_t detectable;
    char name[257];
    int32_t groupCount;
    int32_t reserved2;
    int32_t treeItem;
    LayerGroupRec* groups;
    int32_t externalReference;
};

struct LayerModel {
    int32_t currentPage;
    int32_t inputLayer;
    int32_t inputNode;
    int32_t rowCount;
    int32_t nodeCount;
    LayerPageRec* rows;
};

extern LayerModel g_layerModel;

// Clears and rebuilds the model from the active drawing; nothing without one.
void BuildLayerModel(LayerModel* model);
// A one-row model for page 0 from a layer table laid out like a page's layer block.
void BuildLayerModelFromTable(LayerModel* model, const PageLayerBlock* table);
// Frees the rows, groups and layers and zeroes the model.
void FreeLayerModel(LayerModel* model);
// Rebuilds when the model has rows and a row lacks its groups or a group its layers.
void RebuildLayerModelIfIncomplete(LayerModel* model);
