/*
 * Holds the rules behind the layer tree's page, group and layer rows. These rules pick a picture
 * index from a node's shown, detectable, used and locked flags, and map a click's x position to a
 * zone for each tree level. Clicks then toggle flags, set the input layer, or lock layers, and the
 * changes spread to other page rows when OthersFollow allows it. Layers and groups live in arrays
 * sorted by layer number; Grow and Shrink reallocate these with one slot added or removed. Each
 * inserted node takes the next value of the model's nodeCount as its id.
 */
#include "dialogs/LayerTreeRules.h"

#include <cstring>

#include "core/StrUtil.h"

namespace {

struct ZoneRange {
    int from, to;
};
// Per level the zones 1..6 (index 0..5); -100..-100 never matches, zone 5 runs to the right end.
const ZoneRange kZones[3][6] = {
    {{0, 44}, {45, 71}, {-100, -100}, {-100, -100}, {90, -1}, {-100, -100}},
    {{0, 89}, {90, 104}, {-100, -100}, {-100, -100}, {135, -1}, {104, 125}},
    {{0, 134}, {149, 163}, {135, 149}, {180, 209}, {210, -1}, {163, 177}},
};

// Shown and detectable / shown only / hidden, as the rules read them.
int StateOf(int displayed, int detectable) { return displayed ? (detectable ? 2 : 1) : 0; }

// With the left button, a fully on node is turned off and any other state is turned fully on. With
// another button, a shown-only node is hidden and any other state becomes shown-only; detectable
// is always cleared.
void ApplyButtonRule(int button, int* displayed, int* detectable) {
    const int state = StateOf(*displayed, *detectable);
    if (button == kLeftButton) {
        const int on = state == 2 ? 0 : 1;
        *displayed = on;
        *detectable = on;
    } else {
        *displayed = state == 1 ? 0 : 1;
        *detectable = 0;
    }
}

// An empty group counts as fully detectable.
bool AllLayersDetectable(const LayerGroupRec& g) {
    for (int i = 0; i < g.layerCount; ++i)
        if (!g.layers[i].displayed || !g.layers[i].detectable) return false;
    return true;
}

// Rows other than `row` that follow its changes: none for a reference row or
// pages of different layouts.
bool OthersFollow(CLayerPageList& list, int row) {
    const LayerModel* m = list.m_model;
    return m && !m->rows[row].externalReference && list.PagesShareLayout();
}

void SwitchPageOn(LayerPageRec& pr) {
    pr.displayed = 1;
    pr.detectable = 1;
}

void UpdatePageAfter(LayerPageRec& pr, int displayed, int detectable) {
    // This can only switch a page on; it never turns a page off.
    if (displayed && detectable) SwitchPageOn(pr);
}

// Returns a new array of count+1 elements with slot `at` left for the caller to fill. For example,
// count 3 and at 1 copies old[0] to 0 and old[1..2] to 2..3.
template <class T>
T* Grow(T* old, int count, int at) {
    T* fresh = LayerModelAllocOf<T>(count + 1);
    if (old) {
        memcpy(fresh, old, sizeof(T) * at);
        memcpy(fresh + at + 1, old + at, sizeof(T) * (count - at));
    }
    LayerModelFree(old);
    return fresh;
}

// Returns an array without element `at`, or nullptr when the last element is removed. For example,
// count 3 and at 1 keeps old[0] and old[2].
template <class T>
T* Shrink(T* old, int count, int at) {
    T* fresh = count > 1 ? LayerModelAllocOf<T>(count - 1) : nullptr;
    if (fresh) {
        memcpy(fresh, old, sizeof(T) * at);
        memcpy(fresh + at, old + at + 1, sizeof(T) * (count - at - 1));
    }
    LayerModelFree(old);
    return fresh;
}

// Exact name match; the first matching group wins and -1 means none.
int FindGroupByName(const LayerPageRec& pr, const std::string& name) {
    for (int g = 0; g < pr.groupCount; ++g)
        if (name == pr.groups[g].name) return g;
    return -1;
}

// Inserts into one row; the position found through the out arguments.
void InsertLayer(LayerModel* m, LayerPageRec& pr, const LayerRec& rec, const std::string& group, int* outGroup,
                 int* outPosition) {
    int g = FindGroupByName(pr, group);
    if (g < 0) {
        // A new group goes after every group whose first layer is at or below rec.layer, so groups
        // stay ordered by their first layer.
        g = 0;
        while (g < pr.groupCount && pr.groups[g].firstLayer <= rec.layer) ++g;
        pr.groups = Grow(pr.groups, pr.groupCount, g);
        ++pr.groupCount;
        LayerGroupRec& ng = pr.groups[g];
        CopyTextBounded(ng.name, kGroupNameSize, group.c_str());
        ng.nodeId = m->nodeCount++;
        ng.expanded = 1;
    }
    LayerGroupRec& gr = pr.groups[g];
    int at = 0;
    while (at < gr.layerCount && gr.layers[at].layer <= rec.layer) ++at;
    gr.layers = Grow(gr.layers, gr.layerCount, at);
    ++gr.layerCount;
    gr.layers[at] = rec;
    gr.layers[at].nodeId = m->nodeCount++;
    // firstLayer is refreshed because the insert may have put a lower layer at the front.
    gr.firstLayer = gr.layers[0].layer;
    // Inserting always expands the page row.
    pr.expanded = 1;
    if (outGroup) *outGroup = g;
    if (outPosition) *outPosition = at;
}

}  // namespace

int PageStatePicture(int displayed, int detectable) { return StateOf(displayed, detectable); }

int LayerStatePicture(int displayed, int detectable, int used, int locked) {
    // Hidden but detectable maps to picture 0.
    if (!displayed && detectable) return 0;
    const int state = StateOf(displayed, detectable);
    const int u = used < 0 ? 0 : (used > 2 ? 2 : used);
    // Picture is 4, plus 9 when locked, plus 3 per state step, plus used clamped to 0..2, giving
    // 4..21. Shown-only, used 1 and unlocked gives 4+3+1 = 8.
    return 4 + (locked ? 9 : 0) + state * 3 + u;
}

int GroupStatePicture(const LayerGroupRec& group) {
    int shown = 0, detect = 0, locked = 0;
    for (int i = 0; i < group.layerCount; ++i) {
        shown += group.layers[i].displayed ? 1 : 0;
        detect += group.layers[i].detectable ? 1 : 0;
        locked += group.layers[i].locked ? 1 : 0;
    }
    const int n = group.layerCount;
    // The 26 series is used only when a non-empty group is entirely locked.
    const int base = n > 0 && locked == n ? 26 : 22;
    // With nothing shown, the result is the base picture, or 0 if some layer is detectable. An
    // empty group also gets the base.
    if (shown == 0) return detect > 0 ? 0 : base;
    // A mixed result (base+3) covers partly shown layers and, further down, all shown but only
    // some detectable.
    if (shown < n) return base + 3;
    if (detect == n) return base + 2;
    if (detect == 0) return base + 1;
    return base + 3;
}

int HitTestZone(int level, int x, int hscroll, int clientWidth) {
    if (level < kLevelPage || level > kLevelLayer) return 0;
    const int px = x + hscroll;
    // Zones are tried in this order, so on a shared boundary the earlier zone wins. At level 2, px
    // 149 falls in zone 2, not zone 3, and px 163 falls in zone 2, not zone 6.
    static const int kOrder[] = {1, 2, 3, 6, 4, 5};
    for (int zone : kOrder) {
        const ZoneRange& z = kZones[level][zone - 1];
        // A negative end stretches the zone to the right edge of the visible area in content
        // coordinates.
        const int to = z.to < 0 ? clientWidth + hscroll : z.to;
        // At level 0, x 20 with hscroll 30 gives px 50, which is zone 2; px 80 matches nothing and
        // returns 0.
        if (z.from != -100 && px >= z.from && px <= to) return zone;
    }
    return 0;
}

// Returns where zone 5 begins (90, 135 or 210); any out-of-range level uses level 2.
int NameZoneStart(int level) { return kZones[level < 0 || level > 2 ? 2 : level][4].from; }

std::string CutGroupName(const std::string& name) {
    // Truncates to at most kGroupNameSize-1 bytes without splitting a double-byte character of
    // code page 932.
    const size_t limit = kGroupNameSize - 1;
    size_t i = 0;
    while (i < name.size()) {
        const size_t step = IsDBCSLeadByteEx(932, static_cast<BYTE>(name[i])) ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    // A lead byte at the very end can push i past the string's length, so the cut length is capped
    // at the size.
    return name.substr(0, i < name.size() ? i : name.size());
}

int ToggleLayerState(CLayerPageList& list, int level, int row, int group, int position, int zone, int button) {
    LayerModel* m = list.m_model;
    if (!m || row < 0 || row >= m->rowCount) return 0;
    LayerPageRec& pr = m->rows[row];
    // Page rows react only to zone 2 and report no written flags.
    if (level == kLevelPage) {
        if (zone == 2) ApplyButtonRule(button, &pr.displayed, &pr.detectable);
        return 0;
    }
    if (group < 0 || group >= pr.groupCount) return 0;
    LayerGroupRec& gr = pr.groups[group];
    // Group and layer changes apply to this row and, when OthersFollow allows it, to every
    // non-reference row, matched by group index and position rather than by name.
    const bool follow = OthersFollow(list, row);
    int written = 0;
    if (level == kLevelGroup) {
        if (zone != 2 && zone != 6) return 0;
        int displayed = 0, detectable = 0, lock = 0;
        if (zone == 2) {
            bool allDetect = true, allShownOnly = true;
            for (int i = 0; i < gr.layerCount; ++i) {
                const int s = StateOf(gr.layers[i].displayed, gr.layers[i].detectable);
                allDetect = allDetect && s == 2;
                allShownOnly = allShownOnly && s == 1;
            }
            // The group's new state is computed once from this row's layers and then written to
            // every affected row. For example, a left click on a group that is all fully on turns
            // all of them off.
            if (button == kLeftButton) displayed = detectable = allDetect ? 0 : 1;
            else displayed = allShownOnly ? 0 : 1;
        } else {
            bool allLocked = true;
            for (int i = 0; i < gr.layerCount; ++i) allLocked = allLocked && gr.layers[i].locked;
            lock = allLocked ? 0 : 1;
        }
        for (int r = 0; r < m->rowCount; ++r) {
            LayerPageRec& other = m->rows[r];
            if (r != row && (!follow || other.externalReference)) continue;
            if (group >= other.groupCount) continue;
            LayerGroupRec& og = other.groups[group];
            for (int i = 0; i < og.layerCount; ++i) {
                if (zone == 2) {
                    og.layers[i].displayed = displayed;
                    og.layers[i].detectable = detectable;
                } else {
                    og.layers[i].locked = lock;
                }
                // The result ORs the ApplyLayerFlags results over every layer written.
                written |= list.ApplyLayerFlags(r, group, i, -1);
            }
            if (zone == 2) UpdatePageAfter(other, displayed, detectable);
        }
        return written;
    }
    if (position < 0 || position >= gr.layerCount) return 0;
    LayerRec& l = gr.layers[position];
    if (zone == 2) {
        // At the layer level, each row applies the button rule to its own current flags, so rows
        // in different states can end up different.
        ApplyButtonRule(button, &l.displayed, &l.detectable);
        written = list.ApplyLayerFlags(row, group, position, -1);
        UpdatePageAfter(pr, l.displayed, l.detectable);
        if (follow) {
            for (int r = 0; r < m->rowCount; ++r) {
                LayerPageRec& other = m->rows[r];
                if (r == row || other.externalReference || group >= other.groupCount) continue;
                LayerGroupRec& og = other.groups[group];
                if (position >= og.layerCount) continue;
                LayerRec& ol = og.layers[position];
                ApplyButtonRule(button, &ol.displayed, &ol.detectable);
                written |= list.ApplyLayerFlags(r, group, position, -1);
                UpdatePageAfter(other, ol.displayed, ol.detectable);
            }
        }
        return written;
    }
    if (zone == 3) {
        // Zone 3 makes this layer the model's input layer on this row's page.
        m->currentPage = pr.page;
        m->inputLayer = l.layer;
        m->inputNode = l.nodeId;
    } else if (zone == 6) {
        l.locked = l.locked ? 0 : 1;
    } else {
        return 0;
    }
    written = list.ApplyLayerFlags(row, group, position, -1);
    // After zone 3 or 6, if every layer in the group is fully on, every other non-reference row's
    // page is switched on.
    if (follow && AllLayersDetectable(gr))
        for (int r = 0; r < m->rowCount; ++r)
            if (r != row && !m->rows[r].externalReference) SwitchPageOn(m->rows[r]);
    return written;
}

int AddLayerToModel(CLayerPageList& list, int row, int layer, const std::string& group, const std::string& name,
                    int allPages, int* outGroup, int* outPosition) {
    LayerModel* m = list.m_model;
    // Returns 0 for a missing model, an invalid row or a layer outside 0..kLayerCount-1, and 1
    // otherwise.
    if (!m || row < 0 || row >= m->rowCount || layer < 0 || layer >= kLayerCount) return 0;
    LayerRec rec = {};
    rec.layer = layer;
    rec.displayed = 1;
    rec.detectable = 1;
    CopyTextBounded(rec.name, kLayerNameSize, name.c_str());
    const std::string g = CutGroupName(group);
    const bool follow = allPages && OthersFollow(list, row);
    InsertLayer(m, m->rows[row], rec, g, outGroup, outPosition);
    // Other rows get the layer only when allPages is set and the rows follow, and only if they do
    // not already have it. The out positions describe the first row only.
    if (follow)
        for (int r = 0; r < m->rowCount; ++r)
            if (r != row && !m->rows[r].externalReference && !list.HasLayer(r, layer))
                InsertLayer(m, m->rows[r], rec, g, nullptr, nullptr);
    return 1;
}

int RemoveLayerFromModel(CLayerPageList& list, int row, int layer, int* selGroup, int* selPosition) {
    LayerModel* m = list.m_model;
    int g = 0, at = 0;
    if (!m || row < 0 || row >= m->rowCount || !list.FindLayer(row, layer, &g, &at)) return 0;
    LayerPageRec& pr = m->rows[row];
    if (pr.groupCount == 1 && pr.groups[0].layerCount == 1) return 0;   // the last layer stays
    LayerGroupRec& gr = pr.groups[g];
    // Removal changes only this row. The new selection stays at the same position, or moves to the
    // new last layer.
    if (gr.layerCount > 1) {
        gr.layers = Shrink(gr.layers, gr.layerCount, at);
        --gr.layerCount;
        gr.firstLayer = gr.layers[0].layer;
        if (selGroup) *selGroup = g;
        if (selPosition) *selPosition = at < gr.layerCount ? at : gr.layerCount - 1;
        return 1;
    }
    // When a group loses its only layer, the whole group is removed, the selection moves to the
    // next or last group, and the position is -1.
    LayerModelFree(gr.layers);
    pr.groups = Shrink(pr.groups, pr.groupCount, g);
    --pr.groupCount;
    if (selGroup) *selGroup = g < pr.groupCount ? g : pr.groupCount - 1;
    if (selPosition) *selPosition = -1;
    return 1;
}

int MoveLayerInModel(CLayerPageList& list, int row, int layer, const std::string& group, const std::string& name) {
    LayerModel* m = list.m_model;
    int g = 0, at = 0;
    if (!m || row < 0 || row >= m->rowCount || !list.FindLayer(row, layer, &g, &at)) return 0;
    LayerPageRec& pr = m->rows[row];
    const std::string cut = CutGroupName(group);
    LayerRec& l = pr.groups[g].layers[at];
    // When the group name is unchanged, only the layer is renamed.
    if (cut == pr.groups[g].name) {
        CopyTextBounded(l.name, kLayerNameSize, name.c_str());
        return 1;
    }
    // The sole layer is never removed, so the group is renamed instead of moving the layer.
    if (pr.groupCount == 1 && pr.groups[0].layerCount == 1) {
        CopyTextBounded(pr.groups[0].name, kGroupNameSize, cut.c_str());
        CopyTextBounded(l.name, kLayerNameSize, name.c_str());
        return 1;
    }
    // A copy is taken because removing the layer frees the array that `l` points into.
    LayerRec keep = l;
    const bool wasInput = m->inputNode == keep.nodeId;
    RemoveLayerFromModel(list, row, layer, nullptr, nullptr);
    CopyTextBounded(keep.name, kLayerNameSize, name.c_str());
    int ng = 0, np = 0;
    InsertLayer(m, pr, keep, cut, &ng, &np);
    LayerRec& moved = pr.groups[ng].layers[np];
    moved.used = keep.used;
    moved.displayed = keep.displayed;
    moved.detectable = keep.detectable;
    moved.locked = keep.locked;
    // InsertLayer gives the layer a new node id, so the input node is moved to it.
    if (wasInput) m->inputNode = moved.nodeId;
    return 1;
}
