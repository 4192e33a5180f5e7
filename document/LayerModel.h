#pragma once
// The layer table model of the active drawing: page -> group -> layer, built from
// the engine, edited by the layer dialogs, the tool panel and the pattern code,
// and written back by ApplyLayerModel. A group is the set of layers of a page
// that carry the same group name.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "engine/DrawingRecords.h"

#pragma pack(push, 1)

struct LayerRec {
    int32_t layer;          // 0..1023
    int32_t nodeId;
    int32_t used;           // an element of the page lies on the layer
    int32_t displayed;
    int32_t detectable;
    int32_t locked;
    HTREEITEM treeItem;     // item in the layer dialog's tree
    char name[kLayerNameSize];
};

struct LayerGroupRec {
    int32_t firstLayer;     // layer number of the group's first layer
    int32_t nodeId;
    char name[kGroupNameSize];
    int32_t layerCount;
    int32_t expanded;       // the group's item is open in the layer dialog's tree
    HTREEITEM treeItem;
    LayerRec* layers;
};

struct LayerPageRec {
    int32_t page;
    int32_t expanded;       // the page's item is open in the layer dialog's tree
    int32_t nodeId;
    int32_t displayed;      // page display bit
    int32_t detectable;     // page detect bit
    char name[kLayerNameSize];   // drawing name, else comment, else file name
    int32_t groupCount;
    int32_t reserved;
    HTREEITEM treeItem;
    LayerGroupRec* groups;
    int32_t externalReference;
};

struct LayerModel {
    int32_t currentPage;
    int32_t inputLayer;
    int32_t inputNode;      // node id of the input layer's record; 0 when not found
    int32_t rowCount;
    int32_t nodeCount;      // the next free node id
    LayerPageRec* rows;     // row 0 = page 0, then the pages in engine order
};

#pragma pack(pop)

static_assert(sizeof(LayerRec) == 24 + sizeof(HTREEITEM) + kLayerNameSize, "LayerRec layout");
static_assert(offsetof(LayerGroupRec, layerCount) == 19, "LayerGroupRec layout");
static_assert(offsetof(LayerPageRec, name) == 20, "LayerPageRec layout");
static_assert(offsetof(LayerPageRec, groupCount) == 20 + kLayerNameSize, "LayerPageRec layout");

extern LayerModel g_layerModel;

// Zero-filled arrays of model records; every array of a model is made and
// released through these two (FreeLayerModel releases with LayerModelFree).
void* LayerModelAlloc(size_t count, size_t size);
void LayerModelFree(void* block);
template <class T> T* LayerModelAllocOf(size_t count) { return static_cast<T*>(LayerModelAlloc(count, sizeof(T))); }

// Frees, then builds the model from the active drawing (empty without one).
void BuildLayerModel(LayerModel* model);
// Releases every array and clears the six fields.
void FreeLayerModel(LayerModel* model);
// Rebuilds when a row lacks its groups or a group its layers.
void RebuildLayerModelIfIncomplete(LayerModel* model);
// A one-row model of page 0 from a table laid out like a PageLayerBlock.
void BuildLayerModelFromTable(LayerModel* model, const PageLayerBlock* table);
// Writes the model into the active drawing; 0 without a drawing or rows.
int ApplyLayerModel(LayerModel* model);

// One layer's state on a page: 1 when the layer is used or named, else 0.
int GetLayerInfoFromPage(const PageInfo* info, int layer, const WORD* usedMask, int* displayed,
                         int* detectable, int* used, int* locked, char* name257);
// Deletes every element of the page and layer from the active drawing (erased on screen first);
// a group with a member there goes as a whole. 1.
int DeleteLayerElements(int page, int layer);
// The input layer to take after a file is opened.
int FindInitialLayer(DrawingDb* db);
// Row, and group within it, of the record that carries the input node; without one the
// row of the model's current page and its first group.
int FindInputLayerRow(const LayerModel* model);
int FindInputLayerGroup(const LayerModel* model);

// "レイヤ %d" with number + 1.
void DefaultLayerName(int layer, char* name257);
