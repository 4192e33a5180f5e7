#pragma once
// Layer tiles: a drawing view switched into nine small windows in a 3 x 3 grid
// that show the pages of the drawing (mode 1) or the layers of one page (mode 2).
#include <windows.h>

#include "document/CadDatabase.h"

// Tile windows: window long 0 holds the view's record, the tile index follows.
constexpr char kTileClassName[] = "LAY_WND";
constexpr int kTileRecordOffset = 0;
constexpr int kTileIndexOffset = sizeof(LONG_PTR);
constexpr int kTileExtraBytes = 2 * sizeof(LONG_PTR);
constexpr int kTileCount = 9;

// One page of the tile table.
struct TileRow {
    int page;
    char pageText[11];
    char pageName[257];
    WORD usedLayers[kLayerMaskWords];
};
constexpr int kTileRows = 257;
extern TileRow g_tileTable[kTileRows];
extern int g_tileRowCount;
// Layers that carry elements (or have a name), per page 0..256.
extern WORD g_pageLayerUse[kTileRows][kLayerMaskWords];

// The layer picked in a layer tile and the page whose layers the tiles show.
struct LayerTilePick {
    int layer;
    int page;
};
extern LayerTilePick g_layerTilePick;

BOOL RegisterLayerTileClass(HINSTANCE instance);
LRESULT CALLBACK LayerTileWndProc(HWND tile, UINT msg, WPARAM wParam, LPARAM lParam);

int ToggleLayerTiles(HWND view);
// Invalidates the view and, when it shows layer tiles, repaints each tile window.
void RepaintLayerTiles(HWND view);
int CountPages(PDBINFO* r);
int BuildTilePageTable(PDBINFO* r);
int CollectUsedLayersAllPages(HWND view, WORD (*masks)[kLayerMaskWords]);
int TileExists(PDBINFO* r, int item);
int GetTilePage(PDBINFO* r, int item);
int CountTileLayers(PDBINFO* r, int row);
int GetTileLayer(PDBINFO* r, int item);
int GetTileCaption(PDBINFO* r, int item, int unused, char* out257);
// The item a tile shows: its index on the first scroll page, then nine on.
int TileItem(PDBINFO* r, int index);
