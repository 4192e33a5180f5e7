/*
 * Builds, frees and checks the global layer model from the engine's pages. BuildLayerModel lists
 * page 0 and then the engine's pages, marks each page's used layers in one walk of the drawing,
 * and passes each page's used or named layers to FillRow, which groups them and hands out node ids
 * from the model's running nodeCount. BuildLayerModelFromTable fills one row from a layer table
 * without walking the drawing. Both builders call FreeLayerModel first, so a model is never built
 * on top of old arrays.
 */
#include "document/LayerModel.h"

#include <string>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/StrUtil.h"
#include "document/DocumentServices.h"
#include "view/ViewList.h"

// Interim: see the header.
LayerModel g_layerModel = {};

namespace {

// Each 16-bit word holds 16 layers. For example, layer 37 is bit 5 of word 2.
bool Bit(const uint16_t* mask, int layer) { return (mask[layer >> 4] >> (layer & 15)) & 1; }

struct Named {
    int layer;
    const char* name;  // may be empty for a used layer
    const char* group;
};

// Groups in first-seen order, each with its layers in layer order; one empty
// group when there are none.
void FillRow(LayerModel* model, LayerPageRec& row, const std::vector<Named>& layers, const PageLayerBlock* block,
             const uint16_t* used, bool isCurrent, bool defaultLayer0) {
    // Group names are compared after being cut at kGroupNameSize - 1 bytes, so two names that
    // differ only past that point fall into one group.
    std::vector<std::string> groups;
    for (const Named& l : layers) {
        std::string g(l.group, strnlen(l.group, kGroupNameSize - 1));
        bool seen = false;
        for (const std::string& s : groups) seen = seen || s == g;
        if (!seen) groups.push_back(g);
    }
    // A page with no layers still gets one group with an empty name, so every row has at least one
    // group record.
    if (groups.empty()) groups.emplace_back();
    row.groupCount = static_cast<int32_t>(groups.size());
    row.groups = static_cast<LayerGroupRec*>(calloc(groups.size(), sizeof(LayerGroupRec)));
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        LayerGroupRec& g = row.groups[gi];
        // Node ids run in build order: first the row's id, then each group's id followed by the
        // ids of its layers.
        g.nodeId = model->nodeCount++;
        CopyTextBounded(g.name, groups[gi]);
        std::vector<const Named*> members;
        for (const Named& l : layers)
            if (std::string(l.group, strnlen(l.group, kGroupNameSize - 1)) == groups[gi]) members.push_back(&l);
        Named zero = {0, "", ""};
        // Layer 0 is added, unnamed, only when the page gave no layer at all; it then takes the
        // default name below.
        if (layers.empty() && defaultLayer0) members.push_back(&zero);
        g.layerCount = static_cast<int32_t>(members.size());
        // At least one slot is allocated, so a group's layers pointer is non-null even when
        // layerCount is 0. RebuildLayerModelIfIncomplete therefore treats such a group as
        // complete.
        g.layers = static_cast<LayerRec*>(calloc(members.empty() ? 1 : members.size(), sizeof(LayerRec)));
        for (size_t li = 0; li < members.size(); ++li) {
            LayerRec& rec = g.layers[li];
            const int n = members[li]->layer;
            rec.layer = n;
            rec.nodeId = model->nodeCount++;
            // Without a used mask or a layer block, every layer counts as used, displayed,
            // detectable and unlocked.
            rec.used = used ? Bit(used, n) : 1;
            rec.displayed = block ? Bit(block->displayMask, n) : 1;
            rec.detectable = block ? Bit(block->detectMask, n) : 1;
            rec.locked = block ? Bit(block->lockMask, n) : 0;
            if (members[li]->name[0])
                CopyTextBounded(rec.name, members[li]->name);
            else
                snprintf(rec.name, sizeof rec.name, "レイヤ %d", n + 1);
            if (li == 0) g.firstLayer = n;
            // inputNode stays 0 unless the current page holds the input layer.
            if (isCurrent && n == model->inputLayer) model->inputNode = rec.nodeId;
        }
    }
}

void PageName(const PageInfo* info, char* out) {
    const DrawingInfo& d = info->drawing;
    // Takes the first non-empty text of drawing name, comment and file name.
    const char* name = d.drawingName[0] ? d.drawingName : d.comment[0] ? d.comment : d.fileName;
    CopyTextBounded(out, 257, name);
}

}  // namespace

// Frees layers, then groups, then rows, skipping null arrays. It then zeroes every field, so node
// ids restart at 0 on the next build.
void FreeLayerModel(LayerModel* model) {
    if (!model) return;
    for (int r = 0; model->rows && r < model->rowCount; ++r) {
        LayerPageRec& row = model->rows[r];
        for (int g = 0; row.groups && g < row.groupCount; ++g) free(row.groups[g].layers);
        free(row.groups);
    }
    free(model->rows);
    *model = LayerModel{};
}

void BuildLayerModel(LayerModel* model) {
    if (!model) return;
    FreeLayerModel(model);
    DrawingDb* db = GetActiveDb();
    if (!db) return;
    std::vector<int> pages = {0};
    PageRecord* rec = static_cast<PageRecord*>(calloc(1, sizeof(PageRecord)));
    // The PageRecord is only a scratch buffer for the walk. Page numbers are collected until the
    // engine returns 0 or less.
    for (int p = MZioGetNextPage(0, rec, db); p > 0; p = MZioGetNextPage(p, rec, db)) pages.push_back(p);
    free(rec);
    // One walk of the drawing gives the used layers of every page.
    std::vector<uint16_t> used(static_cast<size_t>(kMaxPageNo + 1) * 64, 0);
    // 64 words per page cover 1024 layers, and page p's mask starts at word p * 64.
    ForEachUsedLayer(db, [&](int layer, int page) { used[page * 64 + (layer >> 4)] |= 1u << (layer & 15); });
    model->currentPage = db->pageState.currentPage;
    model->rowCount = static_cast<int32_t>(pages.size());
    model->rows = static_cast<LayerPageRec*>(calloc(pages.size(), sizeof(LayerPageRec)));
    for (size_t i = 0; i < pages.size(); ++i) {
        const int page = pages[i];
        PageInfo* info = MZioGetDbInfoPtr(page, db);
        LayerPageRec& row = model->rows[i];
        row.page = page;
        row.nodeId = model->nodeCount++;
        // Page 0's row is always displayed and detectable; for other pages the engine is asked.
        row.displayed = page == 0 ? 1 : IsPageDisplayed(page);
        row.detectable = page == 0 ? 1 : IsPageDetectable(page);
        if (!info) {
            // A page the engine has no info for still gets a row, with one group and layer 0 under
            // the default name.
            FillRow(model, row, {}, nullptr, nullptr, false, true);
            continue;
        }
        PageName(info, row.name);
        if (PageRecord* pr = page ? MZioGetPtPage(page, db) : nullptr) row.externalReference = pr->externalReference;
        const bool current = page == model->currentPage;
        if (current) model->inputLayer = info->layers.inputLayer;
        const uint16_t* u = &used[page * 64];
        std::vector<Named> layers;
        for (int n = 0; n < kLayerCount; ++n) {
            const char* name = info->layers.layerNames[n];
            // A layer goes into the model when it is used on the page or has a non-empty name.
            if (Bit(u, n) || (name && name[0])) layers.push_back({n, name ? name : "", info->layers.groupNames[n]});
        }
        FillRow(model, row, layers, &info->layers, u, current, true);
        // Gives the engine's layer 0 the same default name as the record FillRow just made for it.
        if (layers.empty() && current) MZioSetLayerName(page, 0, "レイヤ 1", db);
    }
}

void BuildLayerModelFromTable(LayerModel* model, const PageLayerBlock* table) {
    if (!model) return;
    FreeLayerModel(model);
    if (!table) return;
    model->rowCount = 1;
    model->rows = static_cast<LayerPageRec*>(calloc(1, sizeof(LayerPageRec)));
    LayerPageRec& row = model->rows[0];
    // page and detectable stay 0 from calloc; only displayed is set.
    row.nodeId = model->nodeCount++;
    row.displayed = 1;
    DrawingDb* db = GetActiveDb();
    PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    if (info) {
        PageName(info, row.name);
        model->inputLayer = info->layers.inputLayer;
    }
    std::vector<Named> layers;
    for (int n = 0; n < kLayerCount; ++n) {
        const char* name = table->layerNames[n];
        // Only named layers are taken and no default layer 0 is added, so a table of unnamed
        // layers gives one empty group with no layers.
        if (name && name[0]) layers.push_back({n, name, table->groupNames[n]});
    }
    // With no used mask or block, every record is used, displayed, detectable and unlocked. The
    // row counts as current, so inputNode follows the input layer read above.
    FillRow(model, row, layers, nullptr, nullptr, true, false);
}

void RebuildLayerModelIfIncomplete(LayerModel* model) {
    // An empty model is left as it is rather than built.
    if (!model || model->rowCount <= 0) return;
    for (int r = 0; r < model->rowCount; ++r) {
        const LayerPageRec& row = model->rows[r];
        // One missing array anywhere triggers a full rebuild, which replaces every record and its
        // tree item handle.
        if (!row.groups) return BuildLayerModel(model);
        for (int g = 0; g < row.groupCount; ++g)
            if (!row.groups[g].layers) return BuildLayerModel(model);
    }
}
