/*
 * Gives bounds-checked reads and writes into the layer model held by m_model, searches over it,
 * and the link from its records to the engine's page layer blocks. When a getter fails, it records
 * the error kind in m_error, shows a warning, and falls back to the first record of the failing
 * level, so callers get a usable pointer unless the model is empty. SnapshotPages copies every
 * row's engine block and names before a dialog edits the drawing. RestorePages writes them back by
 * row index, so the model's rows must stay the same between the two calls.
 */
#include "document/LayerPageList.h"

#include <cstring>

#include "core/CadSystem.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

namespace {

LayerGroupRec* FirstGroup(LayerPageRec* row) {
    return row && row->groups && row->groupCount > 0 ? &row->groups[0] : nullptr;
}

LayerRec* FirstLayer(LayerGroupRec* group) {
    return group && group->layers && group->layerCount > 0 ? &group->layers[0] : nullptr;
}

}  // namespace

bool CLayerPageList::GroupInRange(int row, int group) const {
    if (!RowInRange(row)) return false;
    const LayerPageRec& r = m_model->rows[row];
    return r.groups && group >= 0 && group < r.groupCount;
}

void CLayerPageList::ShowError(int kind) {
    static const char* const kTexts[] = {
        nullptr,
        "レイヤ情報に問題が発生しました。(ページ)",
        "レイヤ情報に問題が発生しました。(グループ)",
        "レイヤ情報に問題が発生しました。(レイヤ)",
    };
    // kind indexes kTexts directly, so only kinds 1 to 3 show a message; 0 and any other value are
    // ignored.
    if (kind < kPageError || kind > kLayerError) return;
    CadMessageBox(m_owner, kTexts[kind], "異常", MB_OK | MB_ICONWARNING);
}

LayerPageRec* CLayerPageList::GetPage(int row) {
    if (RowInRange(row)) return &m_model->rows[row];
    // m_error keeps the kind of the last failure; nothing here resets it to kNoError.
    m_error = kPageError;
    ShowError(kPageError);
    // The fallback is row 0, or null for a model without rows.
    return m_model && m_model->rows && m_model->rowCount > 0 ? &m_model->rows[0] : nullptr;
}

LayerGroupRec* CLayerPageList::GetGroup(int row, int group) {
    if (GroupInRange(row, group)) return &m_model->rows[row].groups[group];
    // A bad row is reported as a page error even when the group index is wrong too.
    m_error = RowInRange(row) ? kGroupError : kPageError;
    ShowError(m_error);
    // The fallback is row 0's first group, not the first group of the requested row.
    return RowInRange(0) ? FirstGroup(&m_model->rows[0]) : nullptr;
}

LayerRec* CLayerPageList::GetLayer(int row, int group, int layer) {
    if (GroupInRange(row, group)) {
        LayerGroupRec& g = m_model->rows[row].groups[group];
        if (g.layers && layer >= 0 && layer < g.layerCount) return &g.layers[layer];
        m_error = kLayerError;
        ShowError(kLayerError);
        // When the layer index is out of range in a valid group, this returns that group's first
        // layer, or null if the group has none.
        return FirstLayer(&g);
    }
    if (RowInRange(row)) {
        m_error = kGroupError;
        ShowError(kGroupError);
        // When the group index is out of range in a valid row, this returns the first layer of
        // that row's first group.
        return FirstLayer(FirstGroup(&m_model->rows[row]));
    }
    m_error = kPageError;
    ShowError(kPageError);
    return RowInRange(0) ? FirstLayer(FirstGroup(&m_model->rows[0])) : nullptr;
}

int CLayerPageList::SetGroupLayers(int row, int group, LayerRec* layers) {
    if (!GroupInRange(row, group)) {
        m_error = RowInRange(row) ? kGroupError : kPageError;
        ShowError(m_error);
        return 0;
    }
    // Only the pointer is replaced; the old array is not freed here, and layerCount is left to the
    // caller.
    m_model->rows[row].groups[group].layers = layers;
    return 1;
}

int CLayerPageList::SetPageGroups(int row, LayerGroupRec* groups) {
    if (!RowInRange(row)) {
        m_error = kPageError;
        ShowError(kPageError);
        return 0;
    }
    m_model->rows[row].groups = groups;
    return 1;
}

int CLayerPageList::FindPageRow(int page) const {
    for (int r = 0; m_model && m_model->rows && r < m_model->rowCount; ++r)
        if (m_model->rows[r].page == page) return r;
    // A page that is not found also gives 0, the same as a page in row 0.
    return 0;
}

int CLayerPageList::FindNode(HTREEITEM item, int* row, int* group, int* layer) const {
    int r0 = 0, g0 = 0, l0 = 0;
    // Null out-pointers are pointed at locals, so the writes below need no checks.
    if (!row) row = &r0;
    if (!group) group = &g0;
    if (!layer) layer = &l0;
    if (!m_model || !m_model->rows) return -1;
    // Page rows are searched first, then each row's groups and their layers in order; the first
    // matching handle wins.
    for (int r = 0; r < m_model->rowCount; ++r) {
        if (m_model->rows[r].treeItem == item) {
            *row = r, *group = 0, *layer = 0;
            return 0;
        }
    }
    for (int r = 0; r < m_model->rowCount; ++r) {
        const LayerPageRec& pr = m_model->rows[r];
        for (int g = 0; pr.groups && g < pr.groupCount; ++g) {
            const LayerGroupRec& gr = pr.groups[g];
            if (gr.treeItem == item) {
                *row = r, *group = g, *layer = 0;
                return 1;
            }
            for (int l = 0; gr.layers && l < gr.layerCount; ++l) {
                if (gr.layers[l].treeItem == item) {
                    *row = r, *group = g, *layer = l;
                    return 2;
                }
            }
        }
    }
    return -1;
}

int CLayerPageList::FindLayer(int row, int layerNo, int* group, int* position) const {
    if (group) *group = 0;
    if (position) *position = 0;
    if (!RowInRange(row)) return 0;
    const LayerPageRec& pr = m_model->rows[row];
    // The scan goes on after a match, so a layer number listed more than once reports its last
    // group and position.
    int found = 0;
    for (int g = 0; pr.groups && g < pr.groupCount; ++g) {
        const LayerGroupRec& gr = pr.groups[g];
        for (int l = 0; gr.layers && l < gr.layerCount; ++l) {
            if (gr.layers[l].layer != layerNo) continue;
            found = 1;
            if (group) *group = g;
            if (position) *position = l;
        }
    }
    return found;
}

int CLayerPageList::HasLayer(int row, int layerNo) const { return FindLayer(row, layerNo, nullptr, nullptr); }

int CLayerPageList::PagesShareLayout() const {
    // A null model, or one with a single row, counts as shared.
    if (!m_model || !m_model->rows || m_model->rowCount <= 1) return 1;
    const LayerPageRec& first = m_model->rows[0];
    for (int r = 1; r < m_model->rowCount; ++r) {
        const LayerPageRec& pr = m_model->rows[r];
        // Pages match only when their group counts, their layer counts and the layer number at
        // each position all agree; names and flags are not compared.
        if (pr.groupCount != first.groupCount) return 0;
        for (int g = 0; g < pr.groupCount; ++g) {
            const LayerGroupRec& a = first.groups[g];
            const LayerGroupRec& b = pr.groups[g];
            if (a.layerCount != b.layerCount) return 0;
            for (int l = 0; l < a.layerCount; ++l)
                if (a.layers[l].layer != b.layers[l].layer) return 0;
        }
    }
    return 1;
}

int CLayerPageList::ApplyLayerFlags(int row, int group, int layer, int mode) {
    DrawingDb* db = GetActiveDb();
    if (!db) return 0;
    LayerPageRec* pr = GetPage(row);
    LayerRec* rec = GetLayer(row, group, layer);
    // rec may be a fallback record from GetLayer, and its layer number must index the 1024-bit
    // masks.
    if (!pr || !rec || rec->layer < 0 || rec->layer >= kLayerCount) return 0;
    PageInfo* info = MZioGetDbInfoPtr(pr->page, db);
    if (!info) return 0;
    PageLayerBlock& lb = info->layers;
    // Mode -1 copies the record's flags. Any other mode sets both bits to mode == 1, so 0 clears
    // them and 1 sets them, and the lock bit is then left untouched.
    const bool display = mode == -1 ? rec->displayed != 0 : mode == 1;
    const bool detect = mode == -1 ? rec->detectable != 0 : mode == 1;
    SetLayerBit(lb.displayMask, rec->layer, display);
    SetLayerBit(lb.detectMask, rec->layer, detect);
    if (mode == -1) SetLayerBit(lb.lockMask, rec->layer, rec->locked != 0);
    return 1;
}

int CLayerPageList::SnapshotPages() {
    DrawingDb* db = GetActiveDb();
    if (!db || !m_model) return 0;
    for (int r = 0; r < m_model->rowCount; ++r) {
        // Snapshots are appended in row order, and RestorePages matches them to rows by index.
        Snapshot shot;
        if (!MZioGetLayerInfo(m_model->rows[r].page, &shot.block, db)) return 0;
        shot.names.resize(kLayerCount);
        for (int l = 0; l < kLayerCount; ++l)
            if (shot.block.layerNames[l]) shot.names[l] = shot.block.layerNames[l];
        m_snapshots.push_back(std::move(shot));
    }
    return 1;
}

int CLayerPageList::RestorePages() {
    DrawingDb* db = GetActiveDb();
    // Needs exactly one snapshot for each current row.
    if (!db || !m_model || static_cast<size_t>(m_model->rowCount) != m_snapshots.size()) return 0;
    for (int r = 0; r < m_model->rowCount; ++r) {
        const int page = m_model->rows[r].page;
        if (!MZioGetDbInfoPtr(page, db)) return 0;
        // The engine keeps its own names: the block goes back through the engine, and the
        // names by text, since the pointers of the snapshot may be gone.
        PageLayerBlock block = m_snapshots[r].block;
        std::memset(block.layerNames, 0, sizeof block.layerNames);
        MZioSetLayerInfo(page, &block, db);
        // A layer that had no name in the snapshot is written back as an empty string.
        for (int l = 0; l < kLayerCount; ++l) MZioSetLayerName(page, l, m_snapshots[r].names[l].c_str(), db);
    }
    return 1;
}
