#pragma once
// The placement database: a second engine database that holds another drawing
// for placement, paste and external-reference pages. The host creates it
// before every load and copies a drawing's information out only after a load
// that succeeded.
#include <windows.h>

#include "engine/DrawingRecords.h"

extern DrawingDb g_placementDb;
extern int g_placementDbLoaded;   // 1 while g_placementDb holds a created database

// Own formats (1, 12) only: 1 loaded cleanly, 0 otherwise. The drawing
// information and layer block are copied out (each when given) only after a
// successful load.
int LoadFileIntoPlacementDb(const char* path, int type, HWND owner, DrawingInfo* info, PageLayerBlock* layers);
// Always 1; success shows in g_placementDbLoaded.
int LoadDrawingIntoPlacementDb(HWND owner, const char* path, DrawingInfo* info, PageLayerBlock* layers);
// A fresh, created placement database; false when the engine refuses.
bool RecreatePlacementDb();
// Marks every element of the placement database into g_placementMark.
void MarkPlacementElements();
// Loads a drawing of any known type into the (created) placement database:
// 1 loaded, 0 failed ("図面ファイルが識別できません" for an unknown type).
int LoadPlacementByType(HWND owner, const char* path, DrawingInfo* info, PageLayerBlock* layers);
// Deletes the placement database when one exists.
void FreePlacementDb();
// The paste of a copy file: loads it and posts the placement command; 0.
int LoadPasteDrawing(HWND owner, const char* path);
