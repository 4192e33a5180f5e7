// The two page commands: edit pages (4038) and manage pages (4037). Each builds the page
// list from the active drawing, runs its dialog and applies the list on OK.
#include "document/PageList.h"

#include <cstring>
#include <memory>
#include <vector>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptCmdRun.h"
#include "cmdhost/UndoServices.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/StrUtil.h"
#include "document/DocumentServices.h"
#include "document/PageDialogIds.h"
#include "document/PageDialogs.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanelDisp.h"
#include "view/CadStatusBar.h"
#include "view/ViewList.h"

namespace {

using GetPageTranProc = int (*)(HWND, int, double*, double*, double*);

// Does nothing when there is no status bar window.
void StatusSend(WPARAM kind, LPARAM value) {
    if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, CWM_STATUS_TEXT, kind, value);
}

// A row filled from a page record: the fields both commands take.
void FillRowFromPage(PageListEntry* row, const PageRecord& rec) {
    // The reference flag is added with OR, so flags already set in the row are kept.
    row->page = rec.pageNumber;
    row->parent = rec.parentPage;
    row->scaleX = rec.placement.scaleX;
    row->tilt = rec.placement.tilt;
    for (int i = 0; i < 3; ++i) row->origin[i] = rec.placement.origin[i];
    CopyDrawingToRow(rec.info.drawing, row);
    if (rec.externalReference == 1) row->flags |= kPageReference;
}

// The pages of the drawing in engine order.
std::vector<int> DrawingPages(DrawingDb* db) {
    // Starts from page 0 and asks for the next page until the engine gives 0 or less, or kMaxPage
    // pages are collected.
    std::vector<int> pages;
    std::unique_ptr<PageRecord> rec(new PageRecord());
    for (int p = MZioGetNextPage(0, rec.get(), db); p > 0 && pages.size() < kMaxPage; p = MZioGetNextPage(p, rec.get(), db))
        pages.push_back(p);
    return pages;
}

// A row for each page of the drawing after the rows there are, filled from its page record and
// then by fill(row, record, page); it stops when the list is full.
template <class Fill>
void AppendPageRows(DrawingDb* db, Fill fill) {
    // New rows go at index g_pageListCount. Pages whose record cannot be read are skipped, and the
    // count grows only after fill has run on the row.
    std::unique_ptr<PageRecord> rec(new PageRecord());
    for (int page : DrawingPages(db)) {
        if (!MZioGetPage(page, rec.get(), db)) continue;
        PageListEntry* row = GetPageListEntry(g_pageListCount);
        if (!row) break;
        FillRowFromPage(row, *rec);
        fill(row, *rec, page);
        ++g_pageListCount;
    }
}

// Row 0 stands for the drawing itself, taken from GetPageInfo(0) with scale 1, and its flags
// replace whatever the slot held. The drawing's pages follow it. The selection goes back to row 0
// and the prompt is cleared.
void BuildEditList(DrawingDb* db) {
    FreePageList();
    PageListEntry* row0 = GetPageListEntry(0);
    if (!row0) return;
    DrawingInfo di = {};
    GetPageInfo(0, &di);
    row0->scaleX = 1.0;
    CopyTextBounded(row0->fileName, sizeof row0->fileName, di.fileName);
    CopyDrawingToRow(di, row0);
    row0->flags = static_cast<uint8_t>((IsPageDisplayed(0) ? kPageDisplayed : 0) | (IsPageDetectable(0) ? kPageDetectable : 0));
    g_pageListCount = 1;
    AppendPageRows(db, [](PageListEntry* row, const PageRecord& rec, int page) {
        // When the page keeps no separate Y scale, the Y scale shown is the X scale.
        row->scaleY = rec.placement.separateYScale ? rec.placement.scaleY : rec.placement.scaleX;
        row->geodetic = rec.geodetic;
        CopyTextBounded(row->fileName, sizeof row->fileName, rec.info.drawing.fileName);
        if (IsPageDisplayed(page)) row->flags |= kPageDisplayed;
        if (IsPageDetectable(page)) row->flags |= kPageDetectable;
    });
    ComputePageDepths(0);
    g_selectedPageRow = 0;
    StatusSend(kStatusPrompt, reinterpret_cast<LPARAM>(""));
}

// The fields of the rows the drawing keeps, for telling whether OK changed anything.
std::vector<PageListEntry> RowValues() {
    // Links, tree item and depth are cleared in each copy, so SameRows compares only the values OK
    // can change.
    std::vector<PageListEntry> values;
    for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next) {
        PageListEntry copy = *row;
        copy.next = copy.previous = nullptr;
        copy.treeItem = nullptr;
        copy.depth = 0;
        values.push_back(copy);
    }
    return values;
}

bool SameRows(const std::vector<PageListEntry>& a, const std::vector<PageListEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) return false;
    return true;
}

// Writes row 0 and the flags of page 0, then does the same for each page of the drawing that has a
// row; pages without a row keep their values. Then the views are repainted and the paper scale
// display updated.
void ApplyEditList(HWND view, DrawingDb* db) {
    PageListEntry* row0 = FindPageListEntry(0);
    WritePageEntry(row0);
    SetPageDisplayed(0, row0 && (row0->flags & kPageDisplayed) ? 1 : 0);
    SetPageDetectable(0, row0 && (row0->flags & kPageDetectable) ? 1 : 0);
    for (int page : DrawingPages(db)) {
        PageListEntry* row = FindPageListRowOfPage(page, 1);
        if (!row) continue;
        WritePageEntry(row);
        SetPageDisplayed(page, (row->flags & kPageDisplayed) ? 1 : 0);
        SetPageDetectable(page, (row->flags & kPageDetectable) ? 1 : 0);
    }
    SendMessageA(GetMainWnd(), CWM_VIEW_REPAINT, 0, 0);
    UpdatePaperScaleDisp();
    (void)view;
}

// Runs "GetPageTran" of the module of command 5960 on the selected row; 1 when it accepted.
int RunPageTransform() {
    PageListEntry* row = FindPageListEntry(g_selectedPageRow);
    if (!row) return 0;
    char line[MAX_PATH];
    // Without a command line for command 5960 the transform cannot run; the message 5118 is shown
    // and nothing changes.
    if (!GetCmdLine(5960, line, sizeof line)) {
        ShowErrorBox(GetMsgText(5118));
        return 0;
    }
    CCadAppCmd& table = GetCadSystem().m_appCmd;
    std::string module, args;
    UINT oldMode = 0;
    HMODULE h = table.LoadCmdModule(5960, module, args, &oldMode);
    if (!h) return 0;
    // The error mode returned by LoadCmdModule is put back as soon as the module is loaded.
    SetErrorMode(oldMode);
    auto proc = reinterpret_cast<GetPageTranProc>(GetProcAddress(h, "GetPageTran"));
    if (!proc) {
        table.FreeCmdModule();
        return 0;
    }
    // The module works on copies, and the row takes them back only when it returns 1.
    double tilt = row->tilt, scale = row->scaleX;
    double origin[3] = {row->origin[0], row->origin[1], row->origin[2]};
    g_interruptActive = 1;
    const int result = proc(GetMainWnd(), row->page, &tilt, &scale, origin);
    g_interruptActive = 0;
    table.FreeCmdModule();
    if (result != 1) return 0;
    row->tilt = tilt;
    row->scaleX = scale;
    for (int i = 0; i < 3; ++i) row->origin[i] = origin[i];
    return 1;
}

}  // namespace

// Row values are kept before the dialog opens so that OK can be compared with them. A transform
// request runs the transform and opens the dialog again on the updated rows. Cancel, or a
// transform that fails or is refused, returns without applying the list. Always returns 0.
int EditPagesDialog() {
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    if (!db) return 0;
    BuildEditList(db);
    const std::vector<PageListEntry> before = RowValues();
    for (;;) {
        const INT_PTR result =
            DialogBoxParamA(GetModuleHandleA(nullptr), IDD_PAGE_EDIT_NAME, view, PageEditDlgProc, 0);
        if (result != 1) return 0;
        if (!g_pageTransformRequest) break;
        if (!RunPageTransform()) return 0;
        StatusSend(kStatusPrompt, reinterpret_cast<LPARAM>(""));
    }
    const bool changed = !SameRows(before, RowValues());
    ApplyEditList(view, db);
    // The save question and the backup must see what OK changed.
    if (changed) SetDrawingModified(view);
    return 0;
}

// Starts from an empty list with no drawing row. References show their file name and other pages
// their drawing name, and every row is marked as existing.
int AppendPagesDialog() {
    FreePageList();
    HWND view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    if (!db) return 0;
    AppendPageRows(db, [](PageListEntry* row, const PageRecord& rec, int) {
        const DrawingInfo& di = rec.info.drawing;
        CopyTextBounded(row->fileName, sizeof row->fileName,
                        (row->flags & kPageReference) ? di.fileName : di.drawingName);
        row->state = kPageExisting;
    });
    ComputePageDepths(1);
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), IDD_PAGE_APD_NAME, view, PageAppendDlgProc, 0);
    if (result == 1) {
        bool changed = false;
        // Pages of the drawing that no longer have a row are deleted. Rows marked to create that
        // already use a page number of the drawing replace that page and are then marked done, so
        // the loop below does not create them a second time.
        for (int page : DrawingPages(db)) {
            PageListEntry* row = FindPageListRowOfPage(page);
            if (!row) {
                DeletePage(page, 2);
                changed = true;
            } else if (row->state == kPageToCreate) {
                DeletePage(page, 2);
                CreatePageFromEntry(row);
                row->state = kPageDone;
                changed = true;
            }
        }
        for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next) {
            if (row->state != kPageToCreate) continue;
            CreatePageFromEntry(row);
            row->state = kPageDone;
            changed = true;
        }
        SendMessageA(GetMainWnd(), CWM_VIEW_REPAINT, 0, 0);
        if (changed) SetDrawingModified(view);
    }
    // The undo buffer is cleared and the element count sent on cancel too.
    ClearUndoBuffer(db);
    StatusSend(kStatusCount, GetViewElementCount(nullptr));
    return 0;
}
