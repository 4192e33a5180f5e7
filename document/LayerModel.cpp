/*
 * Builds and applies an editable tree of the active drawing's layers: one row per page, and in
 * each row, groups of layers gathered by their stored group name. BuildLayerModel reads page,
 * layer and used-layer data from the drawing, and BuildLayerModelFromTable makes a one-row model
 * from a layer table. ApplyLayerModel writes names, groups, visibility, locks and page flags back,
 * then deletes the elements of layers whose names the model dropped. Each row, group and layer
 * gets a node id from nodeCount in build order, and the Find functions locate the input layer by
 * that id. Arrays come from LayerModelAlloc and are released by FreeLayerModel, which each build
 * calls first.
 */
#include "document/LayerModel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/StrUtil.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

// Zero-initialised, so FreeLayerModel and the builders can run on it before any build.
LayerModel g_layerModel = {};

namespace {

using LayerMask = WORD[kLayerMaskWords];

bool HasText(const char* s) { return s && s[0]; }

// Group names compare by their bytes up to the NUL; the slot may lack one.
std::string GroupNameOf(const PageLayerBlock& lb, int layer) {
    return std::string(lb.groupNames[layer], strnlen(lb.groupNames[layer], kGroupNameSize - 1));
}

void PageRowName(const DrawingInfo& di, char* out) {
    // Row label: the drawing name, else the comment, else the file name, cut to kLayerNameSize.
    const char* name = HasText(di.drawingName) ? di.drawingName : HasText(di.comment) ? di.comment : di.fileName;
    CopyTextBounded(out, kLayerNameSize, name);
}

// The layers a page contributes, grouped by group name in first-seen order.
struct PendingGroup {
    std::string name;
    std::vector<int> layers;
};

// Example: (0, "A"), (1, ""), (2, "A") gives group "A" with layers 0 and 2, then group "" with
// layer 1.
std::vector<PendingGroup> GroupLayers(const std::vector<std::pair<int, std::string>>& layers) {
    std::vector<PendingGroup> groups;
    for (const auto& entry : layers) {
        PendingGroup* found = nullptr;
        for (PendingGroup& g : groups)
            if (g.name == entry.second) { found = &g; break; }
        if (!found) {
            groups.push_back({entry.second, {}});
            found = &groups.back();
        }
        found->layers.push_back(entry.first);
    }
    return groups;
}

// Fills one row's groups from its page information; false when out of memory.
bool FillRowGroups(LayerModel* model, LayerPageRec& row, const PageInfo* info, const WORD* used, bool current,
                   DrawingDb* db) {
    std::vector<std::pair<int, std::string>> contributing;
    char name[kLayerNameSize];
    int d, t, u, l;
    // Only layers that are used on the page or carry a name contribute.
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (GetLayerInfoFromPage(info, layer, used, &d, &t, &u, &l, name))
            contributing.emplace_back(layer, GroupNameOf(info->layers, layer));

    const bool empty = contributing.empty();
    // A page with neither still gets one group holding layer 0 under its default name.
    if (empty) contributing.emplace_back(0, std::string());
    std::vector<PendingGroup> pending = GroupLayers(contributing);

    // Each count is set right after its allocation, and the zeroed block leaves later groups'
    // layer pointers null, so FreeLayerModel can free a row cut short by a failed allocation.
    row.groups = LayerModelAllocOf<LayerGroupRec>(pending.size());
    if (!row.groups) return false;
    row.groupCount = static_cast<int32_t>(pending.size());
    for (size_t gi = 0; gi < pending.size(); ++gi) {
        LayerGroupRec& g = row.groups[gi];
        // Ids go to the group first, then to its layers, continuing the count from the row's id.
        g.nodeId = model->nodeCount++;
        CopyTextBounded(g.name, kGroupNameSize, pending[gi].name.c_str());
        g.firstLayer = pending[gi].layers.front();
        g.layers = LayerModelAllocOf<LayerRec>(pending[gi].layers.size());
        if (!g.layers) return false;
        g.layerCount = static_cast<int32_t>(pending[gi].layers.size());
        for (size_t li = 0; li < pending[gi].layers.size(); ++li) {
            LayerRec& rec = g.layers[li];
            rec.layer = pending[gi].layers[li];
            GetLayerInfoFromPage(info, rec.layer, used, &rec.displayed, &rec.detectable, &rec.used, &rec.locked,
                                 rec.name);
            rec.nodeId = model->nodeCount++;
            if (empty) DefaultLayerName(0, rec.name);
            // BuildLayerModel sets inputLayer before this call, so the current page's input layer
            // finds its node here.
            if (current && rec.layer == model->inputLayer) model->inputNode = rec.nodeId;
        }
    }
    // On an empty current page the input falls to that layer 0, and the drawing's layer 0 receives
    // the default name too.
    if (empty && current) {
        model->inputNode = row.groups[0].layers[0].nodeId;
        char first[kLayerNameSize];
        DefaultLayerName(0, first);
        MZioSetLayerName(row.page, 0, first, db);
    }
    return true;
}

bool FindNodeRow(const LayerModel* model, int node, int* rowOut, int* groupOut) {
    // Node 0 counts as no node, the value a reset model leaves in inputNode; a row's own id gives
    // group 0, a group or layer id gives its group.
    if (node == 0) return false;
    for (int r = 0; r < model->rowCount; ++r) {
        const LayerPageRec& row = model->rows[r];
        if (row.nodeId == node) { *rowOut = r; *groupOut = 0; return true; }
        for (int g = 0; g < row.groupCount && row.groups; ++g) {
            const LayerGroupRec& grp = row.groups[g];
            bool hit = grp.nodeId == node;
            for (int l = 0; !hit && l < grp.layerCount && grp.layers; ++l) hit = grp.layers[l].nodeId == node;
            if (hit) { *rowOut = r; *groupOut = g; return true; }
        }
    }
    return false;
}

}  // namespace

// A zero count still allocates one element, so an empty array is a non-null pointer; calloc leaves
// every record zeroed.
void* LayerModelAlloc(size_t count, size_t size) { return std::calloc(count ? count : 1, size); }
void LayerModelFree(void* block) { std::free(block); }

void DefaultLayerName(int layer, char* name257) {
    // Layers are numbered from 1 for display: layer 0 gets number 1.
    std::snprintf(name257, kLayerNameSize, "レイヤ %d", layer + 1);
}

int GetLayerInfoFromPage(const PageInfo* info, int layer, const WORD* usedMask, int* displayed, int* detectable,
                         int* used, int* locked, char* name257) {
    // Each output pointer may be null, and a null usedMask counts every layer as unused. The name
    // is the layer's own, else the default for a used layer, else empty; the result is 1 for a
    // used or named layer.
    if (!info || layer < 0 || layer >= kLayerCount) return 0;
    const PageLayerBlock& lb = info->layers;
    const int isUsed = usedMask && TestLayerBit(usedMask, layer) ? 1 : 0;
    if (displayed) *displayed = TestLayerBit(lb.displayMask, layer) ? 1 : 0;
    if (detectable) *detectable = TestLayerBit(lb.detectMask, layer) ? 1 : 0;
    if (locked) *locked = TestLayerBit(lb.lockMask, layer) ? 1 : 0;
    if (used) *used = isUsed;
    const char* own = lb.layerNames[layer];
    const bool named = HasText(own);
    if (name257) {
        if (named) CopyTextBounded(name257, kLayerNameSize, own);
        else if (isUsed) DefaultLayerName(layer, name257);
        else name257[0] = '\0';
    }
    return isUsed || named ? 1 : 0;
}

void FreeLayerModel(LayerModel* model) {
    if (!model) return;
    for (int r = 0; model->rows && r < model->rowCount; ++r) {
        LayerPageRec& row = model->rows[r];
        for (int g = 0; row.groups && g < row.groupCount; ++g) LayerModelFree(row.groups[g].layers);
        LayerModelFree(row.groups);
    }
    // The model is then reset to zeros, nodeCount included, so ids restart from 0 at the next
    // build.
    LayerModelFree(model->rows);
    *model = LayerModel{};
}

void BuildLayerModel(LayerModel* model) {
    if (!model) return;
    FreeLayerModel(model);
    DrawingDb* db = GetActiveDb();
    if (!db || !db->pageInfo0) return;

    // Page 0 always comes first; other pages follow until MZioGetNextPage returns 0 or less, with
    // references kept parallel to pages.
    std::vector<int> pages{0};
    std::vector<int> references{0};
    {
        PageRecord* rec = &g_pageRecord;
        for (int p = MZioGetNextPage(0, rec, db); p > 0; p = MZioGetNextPage(p, rec, db)) {
            pages.push_back(p);
            references.push_back(rec->externalReference);
        }
    }
    // One walk of the drawing gives the used layers of every page.
    std::vector<LayerMask> used(kPageCount);
    for (auto& m : used) std::memset(m, 0, sizeof m);
    ForEachUsedLayer(db, [&](int layer, int page) { SetLayerBit(used[page], layer, true); });

    // Zeroed rows: a page whose information cannot be read is left without groups.
    model->rows = LayerModelAllocOf<LayerPageRec>(pages.size());
    if (!model->rows) return;
    model->rowCount = static_cast<int32_t>(pages.size());
    model->currentPage = db->pageState.currentPage;
    for (size_t i = 0; i < pages.size(); ++i) {
        LayerPageRec& row = model->rows[i];
        const int page = pages[i];
        PageLayerBlock settled;   // settles the engine's name pointers of the page
        MZioGetLayerInfo(page, &settled, db);
        const PageInfo* info = MZioGetDbInfoPtr(page, db);
        if (!info) continue;
        const bool current = page == model->currentPage;
        // Read before FillRowGroups, which needs it to find the input node.
        if (current) model->inputLayer = info->layers.inputLayer;
        row.page = page;
        row.nodeId = model->nodeCount++;
        row.displayed = TestPageBit(db->pageState.pageDisplayMask, page) ? 1 : 0;
        row.detectable = TestPageBit(db->pageState.pageDetectMask, page) ? 1 : 0;
        row.externalReference = references[i];
        PageRowName(info->drawing, row.name);
        // Any allocation failure drops the whole model, leaving it empty.
        if (!FillRowGroups(model, row, info, used[page], current, db)) {
            WriteLog(0, "layer model: out of memory");
            FreeLayerModel(model);
            return;
        }
    }
}

void RebuildLayerModelIfIncomplete(LayerModel* model) {
    // A row without groups or a group without a layer array triggers a full rebuild; an empty
    // model is left alone.
    if (!model || model->rowCount <= 0) return;
    for (int r = 0; r < model->rowCount; ++r) {
        const LayerPageRec& row = model->rows[r];
        bool incomplete = !row.groups;
        for (int g = 0; !incomplete && g < row.groupCount; ++g) incomplete = !row.groups[g].layers;
        if (incomplete) {
            BuildLayerModel(model);
            return;
        }
    }
}

void BuildLayerModelFromTable(LayerModel* model, const PageLayerBlock* table) {
    if (!model) return;
    FreeLayerModel(model);
    DrawingDb* db = GetActiveDb();
    // Page 0 supplies the row name and the input layer; row.page stays 0 from the zeroed
    // allocation.
    const PageInfo* page0 = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    model->rows = LayerModelAllocOf<LayerPageRec>(1);
    if (!model->rows) return;
    model->rowCount = 1;
    LayerPageRec& row = model->rows[0];
    row.nodeId = model->nodeCount++;
    row.displayed = 1;
    if (page0) {
        PageRowName(page0->drawing, row.name);
        model->inputLayer = page0->layers.inputLayer;
    }
    std::vector<std::pair<int, std::string>> named;
    // Only named table entries become layers, each marked used, displayed and detectable; with
    // none, one unnamed group with no layers is made.
    for (int layer = 0; table && layer < kLayerCount; ++layer)
        if (HasText(table->layerNames[layer])) named.emplace_back(layer, GroupNameOf(*table, layer));
    std::vector<PendingGroup> pending = GroupLayers(named);
    if (pending.empty()) pending.push_back({std::string(), {}});
    row.groups = LayerModelAllocOf<LayerGroupRec>(pending.size());
    if (!row.groups) return;
    row.groupCount = static_cast<int32_t>(pending.size());
    for (size_t gi = 0; gi < pending.size(); ++gi) {
        LayerGroupRec& g = row.groups[gi];
        g.nodeId = model->nodeCount++;
        CopyTextBounded(g.name, kGroupNameSize, pending[gi].name.c_str());
        g.layers = LayerModelAllocOf<LayerRec>(pending[gi].layers.size());
        // A failed layer allocation leaves the group with a count of 0 rather than ending the
        // build.
        g.layerCount = g.layers ? static_cast<int32_t>(pending[gi].layers.size()) : 0;
        if (!pending[gi].layers.empty()) g.firstLayer = pending[gi].layers.front();
        for (int li = 0; li < g.layerCount; ++li) {
            LayerRec& rec = g.layers[li];
            rec.layer = pending[gi].layers[li];
            rec.nodeId = model->nodeCount++;
            rec.used = rec.displayed = rec.detectable = 1;
            CopyTextBounded(rec.name, kLayerNameSize, table->layerNames[rec.layer]);
            if (rec.layer == model->inputLayer) model->inputNode = rec.nodeId;
        }
    }
}

int ApplyLayerModel(LayerModel* model) {
    DrawingDb* db = GetActiveDb();
    if (!db || !model || model->rowCount <= 0 || !model->rows) return 0;
    std::vector<std::pair<int, int>> removed;   // (page, layer) of names no longer in the model
    for (int r = 0; r < model->rowCount; ++r) {
        const LayerPageRec& row = model->rows[r];
        PageInfo* info = MZioGetDbInfoPtr(row.page, db);
        if (!info) continue;
        PageLayerBlock settled;
        MZioGetLayerInfo(row.page, &settled, db);
        // noted starts as the layers that had a name; each layer in the model clears its entry, so
        // the entries still set are layers the model dropped.
        std::vector<char> noted(kLayerCount, 0);
        PageLayerBlock& lb = info->layers;
        for (int layer = 0; layer < kLayerCount; ++layer) noted[layer] = HasText(lb.layerNames[layer]) ? 1 : 0;
        // Every layer is reset to displayed, detectable, unlocked and ungrouped; layers absent
        // from the model keep these settings.
        std::memset(lb.displayMask, 0xFF, sizeof lb.displayMask);
        std::memset(lb.detectMask, 0xFF, sizeof lb.detectMask);
        std::memset(lb.lockMask, 0, sizeof lb.lockMask);
        std::memset(lb.groupNames, 0, sizeof lb.groupNames);
        for (int g = 0; row.groups && g < row.groupCount; ++g) {
            const LayerGroupRec& grp = row.groups[g];
            for (int l = 0; grp.layers && l < grp.layerCount; ++l) {
                const LayerRec& rec = grp.layers[l];
                if (rec.layer < 0 || rec.layer >= kLayerCount) continue;
                noted[rec.layer] = 0;
                char name[kLayerNameSize];
                CopyTextBounded(name, kLayerNameSize, rec.name);
                MZioSetLayerName(row.page, rec.layer, name, db);
                CopyTextBounded(lb.groupNames[rec.layer], kGroupNameSize, grp.name);
                // Only a flag of 0 clears a display or detect bit, and any nonzero locked sets the
                // lock.
                if (rec.displayed == 0) SetLayerBit(lb.displayMask, rec.layer, false);
                if (rec.detectable == 0) SetLayerBit(lb.detectMask, rec.layer, false);
                if (rec.locked) SetLayerBit(lb.lockMask, rec.layer, true);
            }
        }
        for (int layer = 0; layer < kLayerCount; ++layer) {
            if (!noted[layer]) continue;
            MZioSetLayerName(row.page, layer, "", db);
            removed.emplace_back(row.page, layer);
        }
    }
    const int current = model->currentPage;
    // Page 0 is taken without a check; another page is made current only when MZioChkPage returns
    // nonzero, and only then is its input layer written.
    if (current == 0 || MZioChkPage(current, db)) {
        db->pageState.currentPage = current;
        if (PageInfo* info = MZioGetDbInfoPtr(current, db)) info->layers.inputLayer = model->inputLayer;
    }
    for (int r = 0; r < model->rowCount; ++r) {
        SetPageBit(db->pageState.pageDisplayMask, model->rows[r].page, model->rows[r].displayed != 0);
        SetPageBit(db->pageState.pageDetectMask, model->rows[r].page, model->rows[r].detectable != 0);
    }
    // Elements are deleted only after every page's names and flags are written.
    for (const auto& pl : removed) DeleteLayerElements(pl.first, pl.second);
    return 1;
}

int DeleteLayerElements(int page, int layer) {
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    if (!db) return 1;
    // A primitive or figure reference is deleted when it lies on the page and layer. A group is
    // deleted whole when any element along its member chain does, not counting ELT_GROUP or
    // ELT_GROUP3 records.
    auto onLayer = [&](const ElementRecord* e) { return e->layer == layer && e->page == page; };
    ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db);
    while (e) {
        // The next element is taken first: a deleted element (and a deleted group's members)
        // are gone afterwards.
        ElementRecord* next = MZioReadElement(e, READ_NEXT, nullptr, db);
        bool doomed = false;
        const int type = e->type;
        if ((type >= ELT_LINE && type <= ELT_ELLIPTIC_ARC) || type == ELT_FIGURE_REF) {
            doomed = onLayer(e);
        } else if (type == ELT_GROUP || type == ELT_GROUP2 || type == ELT_GROUP3) {
            for (ElementRecord* m = e->member; m && !doomed; m = m->member)
                doomed = m->type != ELT_GROUP && m->type != ELT_GROUP3 && onLayer(m);
        }
        if (doomed) {
            // Redrawn through the views before deletion; the drawing is then marked modified.
            DrawElementInViews(view, 0, e);
            MZioDeleteElement(e, db);
            SetDrawingModified(view);
        }
        e = next;
    }
    // Returns 1 whether or not anything was deleted, also when the view has no drawing.
    return 1;
}

// Example: with used layers 5 and 9 and layer 2 named, the result is 2; with no name below 5, it
// is 5; with no used layer, the first named layer, else 0.
int FindInitialLayer(DrawingDb* db) {
    const PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    if (!info) return 0;
    int lowestUsed = kLayerCount;
    ForEachUsedLayer(db, [&](int layer, int) {
        if (layer < lowestUsed) lowestUsed = layer;
    });
    for (int layer = 0; layer < lowestUsed; ++layer)
        if (HasText(info->layers.layerNames[layer])) return layer;
    return lowestUsed < kLayerCount ? lowestUsed : 0;
}

int FindInputLayerRow(const LayerModel* model) {
    if (!model || model->rowCount <= 0) return 0;
    int row = 0, group = 0;
    if (FindNodeRow(model, model->inputNode, &row, &group)) return row;
    // Without the input node, the row of the current page is used, else row 0.
    for (int r = 0; r < model->rowCount; ++r)
        if (model->rows[r].page == model->currentPage) return r;
    return 0;
}

int FindInputLayerGroup(const LayerModel* model) {
    if (!model || model->rowCount <= 0) return 0;
    int row = 0, group = 0;
    // Gives 0 when the input node is a row's id or is not found.
    return FindNodeRow(model, model->inputNode, &row, &group) ? group : 0;
}
