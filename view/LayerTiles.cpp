/*
 * Switches a drawing view between normal display and a 3 x 3 grid of child tile windows, and
 * answers what each tile shows. ToggleLayerTiles either destroys the tiles and restores the view's
 * scroll bars, or creates nine tiles and a vertical scroll range that pages through items nine at
 * a time. In mode 1 the tiles show pages; in mode 2 they show the used layers of one page. Right
 * clicks move between the two modes, and a left click in mode 2 raises a layer-pick event. The
 * page table g_tileTable and the per-page masks g_pageLayerUse are rebuilt when tile 0 paints, so
 * the queries below read whatever that paint last built.
 */
#include "view/LayerTiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "core/AppInstance.h"
#include "core/SysParam.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanel.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"
#include "view/ViewPaint.h"

TileRow g_tileTable[kTileRows];
int g_tileRowCount = 0;
WORD g_pageLayerUse[kTileRows][kLayerMaskWords];
LayerTilePick g_layerTilePick = {0, 0};

namespace {

// Counts the set bits over all mask words. w &= w - 1 clears the lowest set bit, so the inner loop
// runs once per bit; 0x0006 becomes 0x0004, then 0, giving 2.
int CountBits(const WORD* mask) {
    int n = 0;
    for (int i = 0; i < kLayerMaskWords; ++i)
        for (WORD w = mask[i]; w; w &= static_cast<WORD>(w - 1)) ++n;
    return n;
}

// The row of the tile page among the rows of existing pages, or 0.
const TileRow* TilePageRow(PDBINFO* r) {
    // Only rows below both the current page count and g_tileRowCount are searched, so rows beyond
    // the page count are never matched.
    const int rows = CountPages(r);
    for (int i = 0; i < rows && i < g_tileRowCount; ++i)
        if (g_tileTable[i].page == r->tilePage) return &g_tileTable[i];
    return nullptr;
}

// The top of a scroll range whose first position is 1, one position per nine items: 9 items give
// 1, 10 give 2, and 0 items give (-1)/9 + 1 = 1 because integer division truncates toward zero.
int TileScrollRangeMax(int items) { return (items - 1) / kTileCount + 1; }

void InvalidateTiles(HWND view) {
    // Invalidates and erases each window the pane enumeration returns, so every tile repaints with
    // the new mode or scroll page.
    for (HWND t = GetFirstPaneWindow(view); t; t = GetNextPaneWindow(t)) InvalidateRect(t, nullptr, TRUE);
}

void CollectLayersOfDb(DrawingDb* db, WORD (*masks)[kLayerMaskWords]) {
    // Only sets bits and never clears them, and the masks are indexed by page number. Callers that
    // want a fresh result zero the masks first, as BuildTilePageTable does.
    ForEachUsedLayer(db, [&](int layer, int page) { SetLayerBit(masks[page], layer, true); });
}

void RecalcFrame(HWND view) {
    // SWP_FRAMECHANGED makes Windows recompute the non-client area, so scroll-bar style bits
    // changed by SetScrollStyle show up; position, size and z-order stay as they are.
    SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetScrollStyle(HWND view, bool horizontal, bool vertical) {
    // Edits the WS_HSCROLL and WS_VSCROLL bits directly; the change is seen only after
    // RecalcFrame.
    LONG_PTR style = GetWindowLongPtrA(view, GWL_STYLE);
    style = horizontal ? style | WS_HSCROLL : style & ~static_cast<LONG_PTR>(WS_HSCROLL);
    style = vertical ? style | WS_VSCROLL : style & ~static_cast<LONG_PTR>(WS_VSCROLL);
    SetWindowLongPtrA(view, GWL_STYLE, style);
}

void TilesOff(HWND view, PDBINFO* r) {
    r->tilesMode = 0;
    std::vector<HWND> tiles;
    // The handles are gathered before any is destroyed, because the next pane window is looked up
    // from the current one, whose handle a DestroyWindow would invalidate.
    for (HWND t = GetFirstPaneWindow(view); t; t = GetNextPaneWindow(t)) tiles.push_back(t);
    for (HWND t : tiles) {
        ShowWindow(t, SW_HIDE);
        DestroyWindow(t);
    }
    // With bScTestBtn set the view gets no scroll bars; otherwise it gets both, with a 0..100
    // range, before they are centred.
    if (g_sysParam.bScTestBtn) {
        SetScrollStyle(view, false, false);
    } else {
        SetScrollStyle(view, true, true);
        SetScrollRange(view, SB_HORZ, 0, 100, FALSE);
        SetScrollRange(view, SB_VERT, 0, 100, FALSE);
    }
    RecalcFrame(view);
    CenterViewScrollBars(view);
    HWND panel = GetToolPanelWnd();
    // Tells the tool panel that tiles are off (command 100, high word 0); TilesOn sends high word
    // 1.
    if (panel && IsWindow(panel)) SendMessageA(panel, WM_COMMAND, 100, 0);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    // While a command tracks the pointer, its drag preview is redrawn in the active view and a
    // redraw event is queued for the command.
    if (g_cmdEvent.mask & PEV_TRACK) {
        UpdateDragPreview(GetActiveView(), 0, 0, 1);
        g_cmdEvent.event = PEV_REDRAW;
    }
}

void TilesOn(HWND view, PDBINFO* r) {
    // Keeps only the vertical bar and recomputes the frame before GetClientRect, so the tile grid
    // fits the client minus that bar.
    SetScrollStyle(view, false, true);
    RecalcFrame(view);
    RegisterLayerTileClass(g_hInstance);
    RECT rc;
    GetClientRect(view, &rc);
    const int w = rc.right, h = rc.bottom;
    std::vector<HWND> tiles;
    for (int i = 0; i < kTileCount; ++i) {
        // Tile i sits in column i % 3 and row i / 3. With a 300-pixel-wide client, tile 4 starts
        // at x = 100 and is 101 pixels wide; the extra pixel overlaps its neighbour so rounding
        // leaves no gap.
        HWND t = CreateWindowExA(0, kTileClassName, "TEST", WS_CHILD | WS_VISIBLE, (i % 3) * w / 3, (i / 3) * h / 3,
                                 w / 3 + 1, h / 3 + 1, view, nullptr, g_hInstance, nullptr);
        if (!t) break;
        SetWindowLongPtrA(t, kTileIndexOffset, i);
        tiles.push_back(t);
    }
    if (tiles.size() != static_cast<size_t>(kTileCount)) {
        // A partial grid would be left behind as orphans: take it down again.
        for (HWND t : tiles) DestroyWindow(t);
        return;
    }
    // Mode, scroll page and tile page are set only once all nine tiles exist, so a failed creation
    // leaves the view in its old mode.
    r->tilesMode = 1;
    r->tileScrollPage = 0;
    r->tilePage = 0;
    SetScrollRange(view, SB_VERT, 1, TileScrollRangeMax(CountPages(r)), FALSE);
    SetScrollPos(view, SB_VERT, 1, TRUE);
    HWND panel = GetToolPanelWnd();
    if (panel && IsWindow(panel)) SendMessageA(panel, WM_COMMAND, MAKEWPARAM(100, 1), 0);
}

}  // namespace

// Returns TRUE when the class is already registered, so repeated toggles do not fail. The extra
// bytes hold the record pointer and the tile index.
BOOL RegisterLayerTileClass(HINSTANCE instance) {
    WNDCLASSEXA wc = {sizeof wc};
    if (GetClassInfoExA(instance, kTileClassName, &wc)) return TRUE;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = LayerTileWndProc;
    wc.cbWndExtra = kTileExtraBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kTileClassName;
    return RegisterClassExA(&wc) != 0;
}

int ToggleLayerTiles(HWND view) {
    if (!view) return 0;
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    // The parent is told with command 1050, whose high word is the mode before the switch. Mode 2
    // is non-zero too, so it also turns the tiles off.
    SendMessageA(GetParent(view), WM_COMMAND, MAKEWPARAM(1050, r->tilesMode), 0);
    if (r->tilesMode) TilesOff(view, r);
    else TilesOn(view, r);
    return 1;
}

// Page 0 always counts, and so does each page 1..kMaxPageNo that MZioChkPage reports. Without a
// record or database the result is 1.
int CountPages(PDBINFO* r) {
    if (!r || !r->pDb) return 1;
    int n = 1;
    for (int page = 1; page <= kMaxPageNo; ++page)
        if (MZioChkPage(page, r->pDb)) ++n;
    return n;
}

// A null view means the active view. Returns 0 when the record, the database or the mask array is
// missing.
int CollectUsedLayersAllPages(HWND view, WORD (*masks)[kLayerMaskWords]) {
    if (!view) view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb || !masks) return 0;
    // No cache: the drawing may have changed since the last call.
    CollectLayersOfDb(r->pDb, masks);
    return 1;
}

// The count and masks are cleared first, so a call without a database leaves an empty table. Page
// 0 and then each existing page get rows in ascending order, so in mode 1 a row index equals the
// tile item. g_pageLayerUse, by contrast, is indexed by page number. A layer with a non-empty name
// counts as used even with no elements. The page name is copied and then terminated, since the
// source may fill the field.
int BuildTilePageTable(PDBINFO* r) {
    g_tileRowCount = 0;
    memset(g_pageLayerUse, 0, sizeof g_pageLayerUse);
    if (!r || !r->pDb) return 0;
    CollectLayersOfDb(r->pDb, g_pageLayerUse);
    for (int page = 0; page <= kMaxPageNo; ++page) {
        if (page != 0 && !MZioChkPage(page, r->pDb)) continue;
        const PageInfo* info = MZioGetDbInfoPtr(page, r->pDb);
        TileRow& row = g_tileTable[g_tileRowCount++];
        memset(&row, 0, sizeof row);
        row.page = page;
        snprintf(row.pageText, sizeof row.pageText, "%ld", static_cast<long>(page));
        if (info) {
            for (int k = 0; k < kLayerCount; ++k) {
                const char* name = info->layers.layerNames[k];
                if (name && name[0]) SetLayerBit(g_pageLayerUse[page], k, true);
            }
            memcpy(row.pageName, info->drawing.drawingName, sizeof row.pageName);
            row.pageName[sizeof row.pageName - 1] = '\0';
        }
        memcpy(row.usedLayers, g_pageLayerUse[page], sizeof row.usedLayers);
    }
    return g_tileRowCount;
}

// Scroll pages 0 and 1 both mean the first nine items. On scroll page 3, index 4 gives 4 + 9 * 2 =
// 22.
int TileItem(PDBINFO* r, int index) {
    return r && r->tileScrollPage > 1 ? index + kTileCount * (r->tileScrollPage - 1) : index;
}

// In mode 1 an item exists below the page count; in mode 2 below the number of used layers of the
// tile page. In any other mode every item exists.
int TileExists(PDBINFO* r, int item) {
    if (!r) return 0;
    if (r->tilesMode == 1) return item < CountPages(r) ? 1 : 0;
    if (r->tilesMode == 2) {
        const TileRow* row = TilePageRow(r);
        return row && CountBits(row->usedLayers) > item ? 1 : 0;
    }
    return 1;
}

// The item is a row index of the table. Out-of-range items return 0, the same value as page 0.
int GetTilePage(PDBINFO* r, int item) {
    if (!r || item < 0 || item >= CountPages(r) || item >= g_tileRowCount) return 0;
    return g_tileTable[item].page;
}

// row is a table row, not a page number; the result is 0 outside mode 2.
int CountTileLayers(PDBINFO* r, int row) {
    if (!r || r->tilesMode != 2 || row < 0 || row >= g_tileRowCount) return 0;
    return CountBits(g_tileTable[row].usedLayers);
}

// Returns the layer of the item-th set bit, in ascending layer order. With bits 2, 5 and 7 set,
// item 1 gives 5 and item 3 gives -1.
int GetTileLayer(PDBINFO* r, int item) {
    if (!r || r->tilesMode != 2 || item < 0) return -1;
    const TileRow* row = TilePageRow(r);
    if (!row) return -1;
    int seen = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (!TestLayerBit(row->usedLayers, layer)) continue;
        if (seen++ == item) return layer;
    }
    return -1;
}

// out257 must hold 257 bytes; it stays empty whenever 0 is returned. The third argument is
// ignored.
int GetTileCaption(PDBINFO* r, int item, int, char* out257) {
    if (!out257) return 0;
    out257[0] = '\0';
    if (!r) return 0;
    if (r->tilesMode == 1 && item >= 0 && item < CountPages(r) && item < g_tileRowCount) {
        snprintf(out257, 257, " %s ", g_tileTable[item].pageName);
        return 1;
    }
    if (r->tilesMode == 2) {
        const int layer = GetTileLayer(r, item);
        if (layer < 0) return 0;
        DrawingDb* db = GetActiveDb();
        // The name is read from the active database for the tile page. When none is found, layers
        // are numbered from 1, with the label chosen by LANGUAGE.
        if (db) MZioGetLayerName(r->tilePage, layer, 1, out257, db);
        if (!out257[0])
            snprintf(out257, 257, g_sysParam.LANGUAGE ? "Layer %ld" : "ﾚｲﾔ %ld", static_cast<long>(layer + 1));
        return 1;
    }
    return 0;
}

LRESULT CALLBACK LayerTileWndProc(HWND tile, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The record is looked up from the parent on each message, and the item is derived from the
    // stored index and the current scroll page.
    HWND view = GetParent(tile);
    PDBINFO* r = GetViewInfo(view);
    const int index = static_cast<int>(GetWindowLongPtrA(tile, kTileIndexOffset));
    const int item = TileItem(r, index);
    switch (msg) {
    case WM_PAINT:
        if (r && r->tilesMode) {
            // The record pointer is stored in window long 0 at paint time.
            SetWindowLongPtrA(tile, kTileRecordOffset, reinterpret_cast<LONG_PTR>(r));
            // Only tile 0 rebuilds the table; the other tiles paint from whatever table is
            // current.
            if (index == 0) BuildTilePageTable(r);
            DrawLayerTileWindow(tile, wParam, lParam, r, 100 + item);
        }
        break;
    case WM_MOUSEMOVE:
        // The view pixel of the same drawing point: tiles draw at a third of the
        // view's scale, centred on the tile.
        g_lastMousePt.x = static_cast<short>(3 * static_cast<short>(LOWORD(lParam)));
        g_lastMousePt.y = static_cast<short>(3 * static_cast<short>(HIWORD(lParam)));
        break;
    case WM_LBUTTONDOWN:
        // A left click on a tile with a layer stores that layer and raises PEV_LAYER_PICK for the
        // waiting command; other clicks do nothing.
        if (r && r->tilesMode == 2) {
            const int layer = GetTileLayer(r, item);
            if (layer != -1) {
                g_layerTilePick.layer = layer;
                g_cmdEvent.event = PEV_LAYER_PICK;
            }
        }
        break;
    case WM_RBUTTONDOWN:
        // A right click in mode 2 returns to the page tiles. In mode 1, a right click on an empty
        // tile posts command 3314 to the tool panel; on a page it opens that page's layers and
        // records the page in both the view record and g_layerTilePick.
        if (r && r->tilesMode == 2) {
            r->tilesMode = 1;
            r->tilePage = 0;
            r->tileScrollPage = 0;
            InvalidateTiles(view);
            SetScrollRange(view, SB_VERT, 1, TileScrollRangeMax(CountPages(r)), TRUE);
        } else if (r && r->tilesMode == 1) {
            if (!TileExists(r, item)) {
                HWND panel = GetToolPanelWnd();
                if (panel && IsWindow(panel)) PostMessageA(panel, WM_COMMAND, 3314, 0);
            } else {
                r->tilesMode = 2;
                r->tilePage = g_layerTilePick.page = GetTilePage(r, item);
                r->tileScrollPage = 0;
                InvalidateTiles(view);
                const TileRow* row = TilePageRow(r);
                const int n = row ? CountBits(row->usedLayers) : 0;
                // At least one item is assumed, so the range stays 1..1 for a page with no used
                // layers.
                SetScrollRange(view, SB_VERT, 1, TileScrollRangeMax(n ? n : 1), TRUE);
            }
        }
        break;
    default:
        break;
    }
    // Every message, handled or not, also goes to DefWindowProcA, so the default handling still
    // runs after each case.
    return DefWindowProcA(tile, msg, wParam, lParam);
}

// Tiles are found here by class name among the direct children. UpdateWindow paints each one at
// once rather than waiting for the message loop.
void RepaintLayerTiles(HWND view) {
    if (!view || !IsWindow(view)) return;
    InvalidateRect(view, nullptr, TRUE);
    PDBINFO* r = GetViewInfo(view);
    if (!r || r->tilesMode == 0) return;
    char cls[32];
    for (HWND child = GetWindow(view, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetClassNameA(child, cls, sizeof cls) && lstrcmpiA(cls, kTileClassName) == 0) {
            InvalidateRect(child, nullptr, TRUE);
            UpdateWindow(child);
        }
}
