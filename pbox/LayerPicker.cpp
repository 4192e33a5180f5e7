/*
 * Shows the group and layer names of the current layer of the active drawing in a small field, and
 * lets the user pick another layer from an owner-drawn tree list. Each picker window owns a
 * LayerModel in a locked global block, reached through its PICKER_LONG_BLOCK slot. CWM_ATTR_RELOAD
 * fills that model, and the CWM_LAYER_* messages read or write its page, layer and node. A click
 * records the model in g_layerDrop and opens the drop-down. The drop-down's callbacks index the
 * model by node id, draw each entry with tree lines, and write the chosen layer back into that
 * same model.
 */
#include "pbox/LayerPicker.h"

#include <cstdio>
#include <vector>

#include "cmdhost/HostOwnServices.h"
#include "cmdhost/ViewServices.h"
#include "pbox/PickerParts.h"
#include "platform/Handles.h"
#include "view/ViewList.h"

// block is null while no drop-down is open. OnLayerPickerClick sets it, and OnPickerDestroy clears
// it when its own model goes away, so the drop-down callbacks test for null before using it.
LayerDropState g_layerDrop = {nullptr, 0};

namespace {

constexpr char kPickerClass[] = "cmdlayerclass";
constexpr char kDropClass[] = "eslayerwndclass";

// Returns the pointer that OnPickerCreate stored. It is null before creation stores it, after
// destruction clears it, or when the allocation failed.
LayerModel* Model(HWND picker) { return reinterpret_cast<LayerModel*>(GetWindowLongPtrA(picker, PICKER_LONG_BLOCK)); }

// The index of the rows of an open drop-down (one drop-down is open at a time).
struct DropIndex {
    // The model the index was built from. TakeLayerChoice compares it with g_layerDrop.block so
    // that a choice is never written into another picker's model.
    LayerModel* model;
    // Entry i describes combo entry i, because IndexLayerModel places each row at the position
    // given by its node id.
    std::vector<LayerNodeRef> nodes;
};

// Set by FillDropList and reset to null by FreeDropIndex.
DropIndex* Index(HWND drop) { return reinterpret_cast<DropIndex*>(GetWindowLongPtrA(drop, GWLP_USERDATA)); }

// Scans every row of the given page and every group in it, and returns the first layer whose
// number matches. The group out-parameter is optional. Returns null when no row of that page has
// the layer, so the caller must check before using the group.
const LayerRec* FindLayer(const LayerModel& m, int page, int layer, const LayerGroupRec** group) {
    for (int r = 0; r < m.rowCount; ++r) {
        const LayerPageRec& row = m.rows[r];
        // Rows of other pages and rows without a group array are skipped.
        if (row.page != page || !row.groups) continue;
        for (int g = 0; g < row.groupCount; ++g) {
            const LayerGroupRec& grp = row.groups[g];
            for (int l = 0; grp.layers && l < grp.layerCount; ++l)
                if (grp.layers[l].layer == layer) {
                    if (group) *group = &grp;
                    return &grp.layers[l];
                }
        }
    }
    return nullptr;
}

HFONT CreateListFont(int height) { return CreatePickerFont(height); }

// A model built while no drawing was active (a new drawing activates its view
// before the view is listed) is built now; else only missing arrays are.
void CompleteModel(LayerModel* m) {
    // A zero row count means the model was never built; GMEM_ZEROINIT in OnPickerCreate starts it
    // that way.
    if (m->rowCount == 0)
        BuildLayerModel(m);
    else
        RebuildLayerModelIfIncomplete(m);
}

void PaintLayerPicker(HWND hWnd, HDC dc) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    const int w = rc.right, h = rc.bottom;
    const bool enabled = IsWindowEnabled(hWnd) != 0;
    FillRect(dc, &rc, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    // Fields lower than 18 pixels use a font 2 pixels shorter than the field, for example 14 for a
    // 16-pixel field; taller fields use 12.
    CFontHandle font(CreatePickerFont(h < 18 ? h - 2 : 12));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    LayerModel* m = Model(hWnd);
    if (m && GetActiveDb()) {
        CompleteModel(m);
        const LayerGroupRec* group = nullptr;
        // With no active drawing, or no layer matching the stored page and layer, only the
        // background and frame are painted.
        if (const LayerRec* layer = FindLayer(*m, m->currentPage, m->inputLayer, &group)) {
            TEXTMETRICA tm;
            GetTextMetricsA(dc, &tm);
            const int x = tm.tmAveCharWidth / 2;
            // The group name is centred on the quarter line and the layer name on the
            // three-quarter line. For h = 24 and a text height of 14, the group is drawn at y = 6
            // - 7 + 1 = 0 and the layer at y = 18 - 7 = 11.
            TextOutA(dc, x, h / 4 - tm.tmHeight / 2 + 1, group->name,
                     static_cast<int>(strnlen(group->name, sizeof group->name)));
            TextOutA(dc, x, (h / 4) * 3 - tm.tmHeight / 2, layer->name,
                     static_cast<int>(strnlen(layer->name, sizeof layer->name)));
        }
    }
    // The previous font goes back into the DC before the created font's handle leaves scope.
    SelectObject(dc, oldFont);
    DrawSunkenFrame(dc, w, h);
    // The drop zone is a strip from 16 to 2 pixels in from the right edge, inset 2 pixels top and
    // bottom.
    DrawDropZone(dc, RECT{w - 16, 2, w - 2, h - 2});
}

// A fault while reading the drawing's layers leaves the field as far as it was painted.
void PaintLayerPickerSafely(HWND hWnd, HDC dc) {
    try {
        PaintLayerPicker(hWnd, dc);
    } catch (...) {
    }
}

// The slot is zeroed before allocating, so a failed GlobalAlloc leaves Model() returning null and
// every handler does nothing. The block stays locked for the window's lifetime.
LRESULT OnPickerCreate(HWND hWnd) {
    SetWindowLongA(hWnd, PICKER_LONG_HOVER, 0);
    SetWindowLongPtrA(hWnd, PICKER_LONG_BLOCK, 0);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LayerModel));
    LayerModel* m = mem ? static_cast<LayerModel*>(GlobalLock(mem)) : nullptr;
    SetWindowLongPtrA(hWnd, PICKER_LONG_BLOCK, reinterpret_cast<LONG_PTR>(m));
    // The model is built from the active drawing here: lParam 0 takes the BuildLayerModel branch.
    SendMessageA(hWnd, CWM_ATTR_RELOAD, 0, 0);
    return 0;
}

void OnPickerDestroy(HWND hWnd) {
    LayerModel* m = Model(hWnd);
    if (!m) return;
    // The shared drop state is cleared before the model is freed, so an open drop-down does not
    // reach freed memory.
    if (g_layerDrop.block == m) g_layerDrop.block = nullptr;
    // The model's own arrays are released first. GlobalHandle then recovers the handle from the
    // locked pointer so the block can be unlocked and freed.
    FreeLayerModel(m);
    HGLOBAL mem = GlobalHandle(m);
    GlobalUnlock(mem);
    GlobalFree(mem);
    SetWindowLongPtrA(hWnd, PICKER_LONG_BLOCK, 0);
}

void OnLayerPickerClick(HWND hWnd) {
    // No drop-down opens while g_layerPickLock is set or when there is no active drawing.
    if (g_layerPickLock || !GetActiveDb()) return;
    LayerModel* m = Model(hWnd);
    if (!m) return;
    // The model and armed word are stored before the window is created, because the drop-down
    // reads both while it is being created.
    g_layerDrop.block = m;
    g_layerDrop.armed = 1;
    CreatePickerDropWindow(hWnd, kDropClass);
}

// --- drop-down -----------------------------------------------------------------

bool FillDropList(HWND drop, HWND combo) {
    LayerModel* m = g_layerDrop.block;
    // Without a model nothing is added, but true is still returned.
    if (!m) return true;
    CompleteModel(m);
    auto* index = new DropIndex{m, {}};
    // A negative node count gives an empty index.
    index->nodes.resize(m->nodeCount > 0 ? m->nodeCount : 0);
    IndexLayerModel(*m, index->nodes.data(), static_cast<int>(index->nodes.size()));
    // The index is stored before entries are added, so DrawLayerListItem finds it for any entry it
    // is asked to draw.
    SetWindowLongPtrA(drop, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(index));
    // The list is owner-drawn without strings: each entry keeps the address of its name.
    SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
    for (const LayerNodeRef& n : index->nodes) {
        const LayerPageRec& row = m->rows[n.row];
        // Group -1 marks a page row, and layer -1 marks a group row.
        const char* name = n.group < 0 ? row.name
                           : n.layer < 0 ? row.groups[n.group].name
                                         : row.groups[n.group].layers[n.layer].name;
        // Each entry holds a pointer into the model's arrays, so the model must not be rebuilt
        // while the list is open.
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
    // Because positions equal node ids, the current node selects its own entry.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(m->inputNode), 0);
    return true;
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Draws the tree lines in the left part of an entry. Here h is the row height, q its half, c its
// quarter, t the x of the page trunk and g the x of the group box. For h = 16: q = 8, c = 4, t =
// 9, g = 24. A page row draws a box from x 5 to 13 and a stem below it at x 9. A group row extends
// the trunk, with a branch to a box at 24..32. A layer row draws its stem at x 28 and a tick to x
// 43.
void DrawLayerTreeLines(HDC dc, const DRAWITEMSTRUCT& di, const LayerModel& m, const LayerNodeRef& n) {
    const RECT& r = di.rcItem;
    const int h = r.bottom - r.top, q = h / 2, c = h / 4, mid = r.top + h / 2, t = c + 5, g = c + 20;
    const LayerPageRec& row = m.rows[n.row];
    if (n.group < 0) {
        Rectangle(dc, 5, r.top + c, q + 5, r.bottom - c);
        Line(dc, t, r.bottom - c, t, r.bottom);
        return;
    }
    const bool lastGroup = n.group == row.groupCount - 1;
    if (n.layer < 0) {
        // The trunk of the last group stops at the middle, closing the page's branch.
        Line(dc, t, r.top, t, lastGroup ? mid : r.bottom);
        Line(dc, t, mid, g, mid);
        Rectangle(dc, g, r.top + c, g + q, r.bottom - c);
        Line(dc, g + c, r.bottom - c, g + c, r.bottom);
        return;
    }
    const bool lastLayer = n.layer == row.groups[n.group].layerCount - 1;
    // Under the last group, layer rows draw no page trunk, since nothing follows below.
    if (!lastGroup) Line(dc, t, r.top, t, r.bottom);
    Line(dc, g + c, r.top, g + c, lastLayer ? mid : r.bottom);
    Line(dc, g + c, mid, g + c + 15, mid);
}

void DrawLayerListItem(HWND drop, const DRAWITEMSTRUCT& di) {
    DropIndex* index = Index(drop);
    HDC dc = di.hDC;
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &di.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The background is filled before these checks, so a bad entry still shows as blank. itemID is
    // unsigned, so the -1 sent for an empty list fails the size test.
    if (!index || di.itemID >= index->nodes.size() || !index->model) return;
    const LayerModel& m = *index->model;
    const LayerNodeRef& n = index->nodes[di.itemID];
    const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    CPenHandle pen(CreatePen(PS_SOLID, 1, ink));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The null brush makes Rectangle draw the tree boxes as outlines only.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    CFontHandle font(CreateListFont(12));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    DrawLayerTreeLines(dc, di, m, n);
    const int h = di.rcItem.bottom - di.rcItem.top, q = h / 2;
    const LayerPageRec& row = m.rows[n.row];
    const char* text;
    int x;
    // Text starts past the row's last drawn shape. For h = 16 that is x 18 for a page, 37 for a
    // group and 48 for a layer.
    if (n.group < 0) {
        text = row.name;
        x = di.rcItem.left + q + 10;
    } else if (n.layer < 0) {
        text = row.groups[n.group].name;
        x = di.rcItem.left + q + q / 2 + 25;
    } else {
        text = row.groups[n.group].layers[n.layer].name;
        x = di.rcItem.left + (q / 2) * 2 + 40;
    }
    TextOutA(dc, x, di.rcItem.top + 2, text, static_cast<int>(strnlen(text, 257)));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void TakeLayerChoice(HWND drop, HWND, LRESULT n) {
    DropIndex* index = Index(drop);
    LayerModel* m = g_layerDrop.block;
    // A choice is ignored when the index belongs to another model, the drop state was cleared, or
    // n lies outside the list.
    if (!m || !index || index->model != m || n < 0 || static_cast<size_t>(n) >= index->nodes.size()) return;
    int page, layer, node;
    // A page or group without layers leaves page and layer as they are.
    if (LayerOfNode(*m, index->nodes[static_cast<size_t>(n)], &page, &layer, &node)) {
        m->currentPage = page;
        m->inputLayer = layer;
        m->inputNode = node;
    }
}

void FreeDropIndex(HWND drop) {
    // The slot is reset so that a late draw request finds no index instead of a deleted one.
    delete Index(drop);
    SetWindowLongPtrA(drop, GWLP_USERDATA, 0);
}

// Bundles the layer drop-down's fill, draw, choice and free callbacks for PickerDropProc.
const PickerDropKind kLayerDrop = {250, 300, 16, true, FillDropList, DrawLayerListItem, TakeLayerChoice, FreeDropIndex};

}  // namespace

// Walks pages, then their groups, then their layers in order, storing each position under its node
// id. Ids outside 0..count-1 are dropped, and a repeated id keeps the last position written. For
// one page with two groups of one layer each, ids 0 to 4 hold {0,-1,-1}, {0,0,-1}, {0,0,0},
// {0,1,-1} and {0,1,0}.
void IndexLayerModel(const LayerModel& m, LayerNodeRef* out, int count) {
    auto put = [&](int id, LayerNodeRef ref) {
        if (id >= 0 && id < count) out[id] = ref;
    };
    for (int r = 0; r < m.rowCount; ++r) {
        const LayerPageRec& row = m.rows[r];
        put(row.nodeId, {r, -1, -1});
        for (int g = 0; row.groups && g < row.groupCount; ++g) {
            put(row.groups[g].nodeId, {r, g, -1});
            for (int l = 0; row.groups[g].layers && l < row.groups[g].layerCount; ++l)
                put(row.groups[g].layers[l].nodeId, {r, g, l});
        }
    }
}

// A group or layer of -1 is read as position 0. So a page node resolves to layer 0 of group 0, and
// a group node resolves to that group's layer 0. The outputs are written only when true is
// returned.
bool LayerOfNode(const LayerModel& m, const LayerNodeRef& ref, int* page, int* layer, int* node) {
    if (ref.row < 0 || ref.row >= m.rowCount) return false;
    const LayerPageRec& row = m.rows[ref.row];
    const int g = ref.group < 0 ? 0 : ref.group;
    if (!row.groups || g >= row.groupCount) return false;
    const LayerGroupRec& grp = row.groups[g];
    const int l = ref.layer < 0 ? 0 : ref.layer;
    if (!grp.layers || l >= grp.layerCount) return false;
    *page = row.page;
    *layer = grp.layers[l].layer;
    *node = grp.layers[l].nodeId;
    return true;
}

LRESULT CALLBACK LayerPickerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LayerModel* m = Model(hWnd);
    switch (msg) {
    case WM_CREATE: return OnPickerCreate(hWnd);
    case WM_DESTROY: OnPickerDestroy(hWnd); return 0;
    case WM_LBUTTONDOWN: OnLayerPickerClick(hWnd); return 0;
    case CWM_ATTR_RELOAD:
        if (!m) return 0;
        // A non-null lParam is read as a layer table; otherwise the model is rebuilt from the
        // active drawing. Either way the field is repainted.
        if (lParam)
            BuildLayerModelFromTable(m, reinterpret_cast<const PageLayerBlock*>(lParam));
        else
            BuildLayerModel(m);
        InvalidateRect(hWnd, nullptr, TRUE);
        return 1;
    case CWM_LAYER_SET: {
        if (!m) return 0;
        // Page and layer are stored even when no such layer exists. In that case the node keeps
        // its previous value and the field paints only its frame.
        m->currentPage = static_cast<int32_t>(wParam);
        m->inputLayer = static_cast<int32_t>(lParam);
        if (const LayerRec* rec = FindLayer(*m, m->currentPage, m->inputLayer, nullptr)) m->inputNode = rec->nodeId;
        return 1;
    }
    // Both queries answer -1 when the window has no model.
    case CWM_LAYER_GET_LAYER: return m ? m->inputLayer : -1;
    case CWM_LAYER_GET_PAGE: return m ? m->currentPage : -1;
    default: return DefPickerProc(hWnd, msg, wParam, lParam, PaintLayerPickerSafely);
    }
}

LRESULT CALLBACK LayerDropProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PickerDropProc(hWnd, msg, wParam, lParam, kLayerDrop, g_layerDrop.armed);
}

int RegisterLayerPickerClasses(HINSTANCE instance) {
    // If the drop-down class fails to register, the picker class stays registered and 0 is
    // returned.
    if (!RegisterPickerWindowClass(instance, kPickerClass, LayerPickerProc, true)) return 0;
    return RegisterPickerWindowClass(instance, kDropClass, LayerDropProc, false) ? 1 : 0;
}

int UnregisterLayerPickerClasses(HINSTANCE instance) {
    // Unregister failures are ignored, and 1 is always returned.
    UnregisterClassA(kPickerClass, instance);
    UnregisterClassA(kDropClass, instance);
    return 1;
}
