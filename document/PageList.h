#pragma once
// The page list of the two page commands: a temporary chain of page rows built
// from the active drawing, changed by the page dialogs and written back by the
// command when the dialog is confirmed.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "engine/DrawingRecords.h"

enum PageListFlag : uint8_t {
    kPageDisplayed = 1,
    kPageDetectable = 2,
    kPageReference = 4,   // the page shows another drawing file
};

enum PageListState : int32_t {
    kPageExisting = 0,
    kPageToCreate = 1,    // made when the dialog is confirmed
    kPageDone = -1,       // removed, or created already
};

#pragma pack(push, 1)
struct PageListEntry {
    int32_t page;             // 0 for the model page row
    int32_t parent;           // 0 = placed on the model page
    double scaleX;
    double scaleY;            // 0 in the model page row
    double tilt;              // radians
    int32_t geodetic;
    double origin[3];
    char fileName[MAX_PATH];  // referenced file; the manage dialog keeps the shown text here
    char formatTag[32];
    char drawingName[kLayerNameSize];
    char author[kLayerNameSize];
    char comment[kLayerNameSize];
    double extentX, extentY;  // paper size / scale
    double paperWidth, paperHeight;
    double scale;             // 0.01 for 1:100
    int16_t paperKind;        // paper-size table code, 0 = custom
    uint8_t flags;            // PageListFlag bits
    int32_t state;            // PageListState
    int32_t depth;
    int32_t key;              // row index
    PageListEntry* next;
    PageListEntry* previous;
    HTREEITEM treeItem;
};
#pragma pack(pop)
static_assert(offsetof(PageListEntry, fileName) == 60, "PageListEntry layout");
static_assert(offsetof(PageListEntry, extentX) == 60 + MAX_PATH + 32 + 3 * kLayerNameSize, "PageListEntry layout");

constexpr int kPageListMaxAdd = 254;   // the add operations stop above this many rows

extern PageListEntry* g_pageListRoot;
extern int g_pageListCount;
extern int g_selectedPageRow;
extern HWND g_pageAppendDialog;   // the open manage dialog, for AddExternalReference

// Values of the last page fields read, the defaults of a new page.
struct NewPageDefaults {
    char drawingName[kLayerNameSize];
    char author[kLayerNameSize];
    char comment[kLayerNameSize];
    int paperEntry;           // paper combo index, 28 = custom
    double paperWidth, paperHeight;
    double scale;
    double placementScale;
};
extern NewPageDefaults g_newPageDefaults;

// The row with key n, appending a zeroed one when the chain ends first.
PageListEntry* GetPageListEntry(int n);
// The row with key n, or null.
PageListEntry* FindPageListEntry(int n);
// The first row (from row `from` on) with that page number, or null.
PageListEntry* FindPageListRowOfPage(int page, int from = 0);
// Unlinks and frees row n; later keys move down by one and the count drops.
void RemovePageListEntry(int n);
// Frees every row; 0 when the list was empty, else 1.
int FreePageList();
// Lowest page number 1..256 held by no row; 0 when all are held.
int FindFreePageNumber();
// Nesting depths (walks end after as many steps as there are rows).
void ComputePageDepths(int adjust);
// A reference row for the file; 0 when the list is now full (the caller stops adding).
int AddExternalReference(const char* path);
// Writes one row into the drawing: page 0's drawing information, or a page's placement
// (absolute placement composed through its parents) and information. 0 without a view.
int WritePageEntry(PageListEntry* row);
// Makes the engine page of a new row; 0 without a view or when a referenced file does not load.
int CreatePageFromEntry(PageListEntry* row);
// The texts (format tag, drawing name, author, comment), extent and paper of a
// row to a drawing record and back.
void CopyRowToDrawing(const PageListEntry& row, DrawingInfo* di);
void CopyDrawingToRow(const DrawingInfo& di, PageListEntry* row);

// The placement of a row composed with those of its parents (rows 1 onward): scale and tilt
// of each parent applied to the child's origin, tilts added.
void ComposePagePlacement(const PageListEntry* row, double* scaleX, double* scaleY, double* tilt, double origin[3]);
