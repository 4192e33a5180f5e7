/*
 * Keeps the page rows of the page commands in a doubly linked chain of separately allocated rows
 * keyed by index. g_pageListCount marks how many rows are live, and the walks that stop at the
 * count skip any rows allocated past it. Rows are fetched or appended by key, removed with
 * renumbering, and freed all at once. WritePageEntry writes an existing page's placement, composed
 * through its parent chain, together with its drawing information. CreatePageFromEntry makes a new
 * page, and for reference rows it loads the file through the placement database.
 */
#include "document/PageList.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/GroupServices.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/StrUtil.h"
#include "document/DocumentServices.h"
#include "document/DrawingFileType.h"
#include "document/PlacementDb.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

PageListEntry* g_pageListRoot = nullptr;
int g_pageListCount = 0;
int g_selectedPageRow = 0;
HWND g_pageAppendDialog = nullptr;
// Blank texts, paper combo entry 0, a 1189 by 841 paper, scale 1 and placement scale 1, in the
// field order of NewPageDefaults.
NewPageDefaults g_newPageDefaults = {{}, {}, {}, 0, 1189.0, 841.0, 1.0, 1.0};

namespace {

constexpr int kDwgImportCmd = 5105;
constexpr int kPageList = 1146;

PageListEntry* NewRow(int key) {
    // VirtualAlloc hands back zero-filled committed pages, so every field but the key starts at 0
    // and the links at null; each row is released only through FreeRow.
    auto* row = static_cast<PageListEntry*>(VirtualAlloc(nullptr, sizeof(PageListEntry), MEM_COMMIT | MEM_RESERVE,
                                                          PAGE_READWRITE));
    if (row) row->key = key;
    return row;
}

int FreeRow(PageListEntry* row) { return VirtualFree(row, 0, MEM_RELEASE) ? 1 : 0; }

}  // namespace

// Walks from the root until a row has key n; when none has, a new row with key n is linked after
// the last row. The root row with key 0 is made on first use, so asking for any n also creates row
// 0. A negative n or a failed allocation gives null.
PageListEntry* GetPageListEntry(int n) {
    if (n < 0) return nullptr;
    if (!g_pageListRoot) {
        g_pageListRoot = NewRow(0);
        if (!g_pageListRoot) return nullptr;
    }
    PageListEntry* row = g_pageListRoot;
    for (;;) {
        if (row->key == n) return row;
        if (!row->next) break;
        row = row->next;
    }
    PageListEntry* added = NewRow(n);
    if (!added) return nullptr;
    added->previous = row;
    row->next = added;
    return added;
}

PageListEntry* FindPageListEntry(int n) {
    for (PageListEntry* row = g_pageListRoot; row; row = row->next)
        if (row->key == n) return row;
    return nullptr;
}

// Only rows below g_pageListCount are searched; a from of 1 skips row 0, the model page row, whose
// page number is 0.
PageListEntry* FindPageListRowOfPage(int page, int from) {
    for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next)
        if (row->key >= from && row->page == page) return row;
    return nullptr;
}

void RemovePageListEntry(int n) {
    PageListEntry* row = FindPageListEntry(n);
    if (!row) return;
    // Keys stay equal to chain positions: each later row moves down by one, so row n+1 becomes row
    // n.
    for (PageListEntry* later = row->next; later; later = later->next) --later->key;
    if (row->previous) row->previous->next = row->next;
    else g_pageListRoot = row->next;
    if (row->next) row->next->previous = row->previous;
    FreeRow(row);
    if (g_pageListCount > 0) --g_pageListCount;
}

// The result is that of the last FreeRow call, so an empty list gives 0; the selection goes back
// to row 0 with the list.
int FreePageList() {
    int result = 0;
    for (PageListEntry* row = g_pageListRoot; row;) {
        PageListEntry* next = row->next;
        result = FreeRow(row);
        row = next;
    }
    g_pageListRoot = nullptr;
    g_pageListCount = 0;
    g_selectedPageRow = 0;
    return result;
}

int FindFreePageNumber() {
    // One flag per page number, index 0 unused; pages outside 1..kMaxPage are ignored.
    std::vector<char> held(kMaxPage + 1, 0);
    for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next)
        if (row->page >= 1 && row->page <= kMaxPage) held[row->page] = 1;
    for (int page = 1; page <= kMaxPage; ++page)
        if (!held[page]) return page;
    return 0;
}

// Row 0 gets depth 0; any other row gets 1 plus one per ancestor step. Example: a row whose parent
// is page 3, itself placed on the model page, gets depth 2, or 1 when adjust is 1.
void ComputePageDepths(int adjust) {
    for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next) {
        if (row->key == 0) {
            row->depth = 0;
            continue;
        }
        int depth = 1;
        int parent = row->parent;
        // Parent links come from the file: a cycle must not hold the walk.
        for (int steps = 0; parent != 0 && steps < g_pageListCount; ++steps) {
            ++depth;
            const PageListEntry* up = FindPageListRowOfPage(parent);
            if (!up) break;
            parent = up->parent;
        }
        row->depth = adjust == 1 ? depth - 1 : depth;
    }
}

// Appends a reference row for path at the current count, with the lowest free page number and an
// identity placement on the model page; a null path adds nothing and returns 1 so the caller goes
// on.
int AddExternalReference(const char* path) {
    if (!path) return 1;
    char line[MAX_PATH];
    if (GetDrawingFileType(path) == kFileTypeDwg && !GetCmdLine(kDwgImportCmd, line, sizeof line)) {
        // Without its importer a DWG reference could never be filled: no row is added.
        ShowErrorBox(GetMsgText(5118));
        return g_pageListCount >= kPageListMaxAdd + 1 ? 0 : 1;
    }
    PageListEntry* row = GetPageListEntry(g_pageListCount);
    if (!row) return 0;
    CopyTextBounded(row->fileName, sizeof row->fileName, path);
    row->flags = kPageReference;
    row->page = FindFreePageNumber();
    row->scaleX = 1.0;
    row->tilt = 0.0;
    row->origin[0] = row->origin[1] = 0.0;
    row->parent = 0;
    row->state = kPageToCreate;
    if (g_pageAppendDialog)
        SendDlgItemMessageA(g_pageAppendDialog, kPageList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    ++g_pageListCount;
    // Example: with 254 rows before the call the count becomes 255 and the result is 0, telling
    // the caller to stop adding.
    return g_pageListCount >= kPageListMaxAdd + 1 ? 0 : 1;
}

// Collects the row and its ancestors, then folds their placements from the top ancestor down: each
// level's origin is rotated by the tilt and scaled by the scale accumulated above it before it is
// added. Example: a parent with scale 2, tilt 0 and origin (10,0) and a child with origin (5,0)
// give origin (20,0) and scale 2 times the child's scaleX.
void ComposePagePlacement(const PageListEntry* row, double* scaleX, double* scaleY, double* tilt, double origin[3]) {
    // The chain from the row up to its top-level ancestor, bounded by the row count.
    std::vector<const PageListEntry*> chain{row};
    for (int steps = 0; chain.back()->parent != 0 && steps < g_pageListCount; ++steps) {
        // Searching from row 1 keeps the model page row out of the chain; meeting the row itself
        // ends a chain that loops back to it.
        const PageListEntry* up = FindPageListRowOfPage(chain.back()->parent, 1);
        if (!up || up == row) break;
        chain.push_back(up);
    }
    double s = 1.0, t = 0.0, ox = 0.0, oy = 0.0, oz = 0.0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const PageListEntry& p = **it;
        const double c = std::cos(t), sn = std::sin(t);
        ox += s * (c * p.origin[0] - sn * p.origin[1]);
        oy += s * (sn * p.origin[0] + c * p.origin[1]);
        oz += s * p.origin[2];
        s *= p.scaleX;
        t += p.tilt;
    }
    *scaleX = s;
    *scaleY = row->scaleX != 0.0 ? s / row->scaleX * row->scaleY : row->scaleY;
    *tilt = t;
    origin[0] = ox;
    origin[1] = oy;
    origin[2] = oz;
}

// Page 0 only takes the row's file name, texts and paper into its drawing information. Any other
// page record is written twice: first with the row's relative placement and the absolute one
// composed through its parents, then with drawing information built from that record and the row.
int WritePageEntry(PageListEntry* row) {
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    if (!db || !row) return 0;
    DrawingInfo di = {};
    if (row->page == 0) {
        if (!GetPageInfo(0, &di)) return 0;
        CopyTextBounded(di.fileName, sizeof di.fileName, row->fileName);
    } else {
        std::unique_ptr<PageRecord> rec(new PageRecord());
        if (!MZioGetPage(row->page, rec.get(), db)) return 0;
        PagePlacement& pl = rec->placement;
        pl.scaleX = row->scaleX;
        pl.scaleY = row->scaleY;
        pl.tilt = row->tilt;
        pl.cosTilt = std::cos(row->tilt);
        pl.sinTilt = std::sin(row->tilt);
        pl.zero[0] = pl.zero[1] = 0.0;
        for (int i = 0; i < 3; ++i) pl.origin[i] = row->origin[i];
        // The absolute placement starts as a copy, so the fields ComposePagePlacement does not
        // fill, such as the zeroed pair, match the relative ones.
        rec->absolutePlacement = pl;
        PagePlacement& ab = rec->absolutePlacement;
        ComposePagePlacement(row, &ab.scaleX, &ab.scaleY, &ab.tilt, ab.origin);
        ab.cosTilt = std::cos(ab.tilt);
        ab.sinTilt = std::sin(ab.tilt);
        di = rec->info.drawing;
        MZioChgPage(row->page, rec.get(), db);
    }
    CopyRowToDrawing(*row, &di);
    if (row->page == 0) return SetPageInfo(0, &di);
    // The information goes through the page record so that its reference word stays.
    std::unique_ptr<PageRecord> rec(new PageRecord());
    if (!MZioGetPage(row->page, rec.get(), db)) return 0;
    rec->info.drawing = di;
    MZioChgPage(row->page, rec.get(), db);
    return 1;
}

void CopyRowToDrawing(const PageListEntry& row, DrawingInfo* di) {
    CopyTextBounded(di->formatTag, sizeof di->formatTag, row.formatTag);
    CopyTextBounded(di->drawingName, sizeof di->drawingName, row.drawingName);
    CopyTextBounded(di->author, sizeof di->author, row.author);
    CopyTextBounded(di->comment, sizeof di->comment, row.comment);
    di->extentX = row.extentX;
    di->extentY = row.extentY;
    di->paperWidth = row.paperWidth;
    di->paperHeight = row.paperHeight;
    di->scale = row.scale;
    di->paperKind = row.paperKind;
}

void CopyDrawingToRow(const DrawingInfo& di, PageListEntry* row) {
    // The format tag need not end within its 31 bytes.
    CopyTextBounded(row->formatTag, sizeof row->formatTag, std::string(di.formatTag, strnlen(di.formatTag, 31)));
    CopyTextBounded(row->drawingName, sizeof row->drawingName, di.drawingName);
    CopyTextBounded(row->author, sizeof row->author, di.author);
    CopyTextBounded(row->comment, sizeof row->comment, di.comment);
    row->extentX = di.extentX;
    row->extentY = di.extentY;
    row->paperWidth = di.paperWidth;
    row->paperHeight = di.paperHeight;
    row->scale = di.scale;
    row->paperKind = di.paperKind;
}

namespace {

// Loads the referenced file and fills the page made for it; 0 when the file does not load.
int CreateReferencePage(PageListEntry* row, HWND view, DrawingDb* db) {
    DrawingInfo fileInfo = {};
    std::unique_ptr<PageLayerBlock> fileLayers(new PageLayerBlock());
    // Success shows only in g_placementDbLoaded, which stays 0 when the file did not load.
    LoadDrawingIntoPlacementDb(view, row->fileName, &fileInfo, fileLayers.get());
    if (!g_placementDbLoaded) {
        WriteLog(0, "external reference %s did not load", row->fileName);
        ShowErrorBox((std::string("外部参照の図面を読み込めませんでした。\n") + row->fileName).c_str());
        return 0;
    }
    // The page goes under the row's parent; when it cannot be added the loaded drawing is dropped.
    if (!AddPage(row->page, row->parent)) {
        FreePlacementDb();
        return 0;
    }
    std::unique_ptr<PageRecord> rec(new PageRecord());
    // Only x scale, tilt and the first two origin values come from the row; relative and absolute
    // placement are equal.
    if (MZioGetPage(row->page, rec.get(), db)) {
        rec->parentPage = row->parent;
        PagePlacement& pl = rec->placement;
        pl.scaleX = row->scaleX;
        pl.tilt = row->tilt;
        pl.origin[0] = row->origin[0];
        pl.origin[1] = row->origin[1];
        pl.cosTilt = std::cos(row->tilt);
        pl.sinTilt = std::sin(row->tilt);
        rec->absolutePlacement = pl;
        rec->externalReference = 1;
        MZioChgPage(row->page, rec.get(), db);
    }
    // The file's texts and layer block are kept, but extent, paper and scale come from the model
    // page.
    DrawingInfo page0 = {};
    GetPageInfo(0, &page0);
    DrawingInfo di = fileInfo;
    CopyTextBounded(di.fileName, sizeof di.fileName, row->fileName);
    di.extentX = page0.extentX;
    di.extentY = page0.extentY;
    di.paperWidth = page0.paperWidth;
    di.paperHeight = page0.paperHeight;
    di.scale = page0.scale;
    di.paperKind = page0.paperKind;
    SetPageInfo(row->page, &di);
    MZioSetLayerInfo(row->page, fileLayers.get(), db);

    // When the load left a mark of its elements, they are copied onto the new page with the
    // transfer flag at 0 during the copy; both marks are then destroyed.
    if (auto* mark = static_cast<ElementMark*>(TakePlacementMark())) {
        SetCopyParams(0, nullptr);
        MZioSetTransFg(0);
        ElementMark* copies = CopyMarkedToPage("", mark, -1, row->page, -1);
        MZioSetTransFg(1);
        if (copies) MZioDestroyMark(copies);
        MZioDestroyMark(mark);
    }
    return 1;
}

}  // namespace

// Reference rows go through CreateReferencePage. A plain page is added on the model page, gets the
// row's texts and paper with an empty file name, and takes the model page's masks, group names and
// layer names.
int CreatePageFromEntry(PageListEntry* row) {
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    if (!db || !row) return 0;
    if (row->flags & kPageReference) return CreateReferencePage(row, view, db);

    if (!AddPage(row->page, 0)) return 0;
    DrawingInfo di = {};
    GetPageInfo(row->page, &di);
    di.fileName[0] = '\0';
    CopyRowToDrawing(*row, &di);
    SetPageInfo(row->page, &di);

    std::unique_ptr<PageLayerBlock> model(new PageLayerBlock());
    std::unique_ptr<PageLayerBlock> page(new PageLayerBlock());
    // When either layer block cannot be read, the page keeps the layer block AddPage gave it.
    if (MZioGetLayerInfo(0, model.get(), db) && MZioGetLayerInfo(row->page, page.get(), db)) {
        std::memcpy(page->displayMask, model->displayMask, sizeof page->displayMask);
        std::memcpy(page->detectMask, model->detectMask, sizeof page->detectMask);
        std::memcpy(page->groupNames, model->groupNames, sizeof page->groupNames);
        MZioSetLayerInfo(row->page, page.get(), db);
        for (int layer = 0; layer < kLayerCount; ++layer)
            if (model->layerNames[layer]) MZioSetLayerName(row->page, layer, model->layerNames[layer], db);
    }
    return 1;
}
