/*
 * Pages, layers and view modes of the drawing in the active view, offered as flat functions. Most
 * of them start with ActiveRecord, which looks up the active view's record, stores it in the two
 * globals and yields null unless a database hangs off it. Page 0 lives in the database block
 * itself (pageInfo0 and the page0 transform), while pages 1..kMaxPageNo go through the MZio page
 * calls. A page write reads the record into the shared g_pageRecord with MZioGetPage, edits it and
 * stores it back with MZioChgPage, so nothing may reuse g_pageRecord between those two calls.
 */
#include "document/DocumentServices.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/InputCalc.h"
#include "core/SysParam.h"
#include "core/StrUtil.h"
#include "panels/ToolPanel.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

// Takes the record, or null, on every ActiveRecord call; g_lastViewDb below changes only when a
// record was found, so after a failed lookup it can still name an earlier view's database.
PDBINFO* g_lastViewData = nullptr;
DrawingDb* g_lastViewDb = nullptr;
PageRecord g_pageRecord;

namespace {

// The active view's record and database, remembered for the code that runs next.
PDBINFO* ActiveRecord() {
    PDBINFO* r = GetViewInfo(GetActiveView());
    g_lastViewData = r;
    if (r) g_lastViewDb = r->pDb;
    // Both globals are already set when this returns null for a record without a database.
    return r && r->pDb ? r : nullptr;
}

// Pages run 0..kMaxPageNo inclusive, so there are kMaxPageNo + 1 of them; layers run
// 0..kLayerCount - 1.
bool ValidPage(int page) { return page >= 0 && page <= kMaxPageNo; }
bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Element types 1 through 7 and the box type count as drawn elements for the layer scans below.
bool IsDrawnType(int type) { return (type >= 1 && type <= 7) || type == ELT_BOX; }

// Page information of a page: page 0's from the database block, others from the
// engine's own page record; 0 for a missing page.
const DrawingInfo* PageDrawingInfo(DrawingDb* db, int page) {
    if (!ValidPage(page)) return nullptr;
    if (page == 0) return db->pageInfo0 ? &db->pageInfo0->drawing : nullptr;
    // The result points into the engine's page storage, not into the g_pageRecord scratch copy.
    const PageRecord* rec = MZioGetPtPage(page, db);
    return rec ? &rec->info.drawing : nullptr;
}

// The mask is chosen by a member pointer to one of the 16-word bit arrays of PageState. The whole
// state is copied, the bit changed in the copy and the copy stored back. Only on == 1 sets the
// bit; 0, 2 or -1 all clear it.
void SetPageStateBit(uint32_t (PageState::*mask)[16], int page, int on) {
    PDBINFO* r = ActiveRecord();
    if (!r || !ValidPage(page)) return;
    PageState copy = r->pDb->pageState;
    SetPageBit(copy.*mask, page, on == 1);
    r->pDb->pageState = copy;
}

int TestPageStateBit(uint32_t (PageState::*mask)[16], int page) {
    PDBINFO* r = ActiveRecord();
    // No view and an out-of-range page both read as a clear bit.
    if (!r || !ValidPage(page)) return 0;
    return TestPageBit(r->pDb->pageState.*mask, page) ? 1 : 0;
}

// Turns the page 0 transform off, selects the slot, zeroes the scroll offsets and waits for the
// main window to handle the repaint message, since SendMessageA is synchronous.
int SwitchToViewMode(int slot) {
    PDBINFO* r = ActiveRecord();
    if (!r) return 0;
    r->pDb->page0.on = 0;
    r->curSlot = slot;
    r->viewOffset1 = r->viewOffset2 = 0;
    SendMessageA(GetMainWnd(), CWM_VIEW_REPAINT, 0, 0);
    return 1;
}

}  // namespace

// --- current page and page state ---------------------------------------------------

int GetCurrentPage() {
    PDBINFO* r = ActiveRecord();
    // Without a view this is 0, the same as page 0.
    return r ? r->pDb->pageState.currentPage : 0;
}

int SetCurrentPage(unsigned page) {
    PDBINFO* r = ActiveRecord();
    // The page is unsigned, so a negative int wraps far above kMaxPageNo and is rejected; -1
    // becomes 4294967295.
    if (!r || page > static_cast<unsigned>(kMaxPageNo)) return 0;
    // Page 0 always exists; any other page must be known to MZioChkPage before it can become
    // current.
    if (page != 0 && !MZioChkPage(static_cast<int>(page), r->pDb)) return 0;
    r->pDb->pageState.currentPage = static_cast<int32_t>(page);
    return 1;
}

int GetPageState(PageState* out) {
    PDBINFO* r = ActiveRecord();
    if (!r || !out) return 0;
    *out = r->pDb->pageState;
    return 1;
}

int SetPageState(const PageState* in) {
    PDBINFO* r = ActiveRecord();
    if (!r || !in) return 0;
    r->pDb->pageState = *in;
    return 1;
}

int IsPageDisplayed(int page) { return TestPageStateBit(&PageState::pageDisplayMask, page); }
void SetPageDisplayed(int page, int on) { SetPageStateBit(&PageState::pageDisplayMask, page, on); }
int IsPageDetectable(int page) { return TestPageStateBit(&PageState::pageDetectMask, page); }
void SetPageDetectable(int page, int on) { SetPageStateBit(&PageState::pageDetectMask, page, on); }

// --- pages -------------------------------------------------------------------------

int AddPage(int page, int sourcePage) {
    PDBINFO* r = ActiveRecord();
    // Page 0 cannot be added, though it may serve as the source.
    if (!r || page < 1 || page > kMaxPageNo || !ValidPage(sourcePage)) return 0;
    DrawingDb* db = r->pDb;
    // The source page must exist before anything is created from it.
    if (!MZioGetDbInfoPtr(sourcePage, db)) return 0;

    // A fresh record is built in the shared scratch record: all zero, an identity placement (scale
    // 1, tilt 0, so cosine 1 and sine 0) copied into the absolute placement, the source as parent
    // page, paper from row 0 of the paper table at scale 1, and layer 0 displayed and detectable.
    PageRecord& rec = g_pageRecord;
    memset(static_cast<void*>(&rec), 0, sizeof rec);
    rec.placement.scaleX = 1.0;
    rec.placement.tilt = 0.0;
    rec.placement.cosTilt = 1.0;
    rec.placement.sinTilt = 0.0;
    rec.absolutePlacement = rec.placement;
    rec.referenceChanged = 0;
    rec.parentPage = sourcePage;
    rec.pageNumber = page;
    DrawingInfo& di = rec.info.drawing;
    const PaperSizeRow& paper = g_paperSizeTable[0];
    di.extentX = di.paperWidth = paper.horiz;
    di.extentY = di.paperHeight = paper.vert;
    di.scale = 1.0;
    di.paperKind = paper.code;
    SetLayerBit(rec.info.layers.displayMask, 0, true);
    SetLayerBit(rec.info.layers.detectMask, 0, true);
    MZioAddPage(page, &rec, db);

    // After the add, the new page is read back and the source's drawing information is copied over
    // it.
    const PageInfo* src = MZioGetDbInfoPtr(sourcePage, db);
    if (!src || !MZioGetPage(page, &rec, db)) return 0;
    PageInfo& dst = rec.info;
    dst.drawing = src->drawing;
    // The raw copy spans the bytes from engine4223 up to, but not including, layers, so the new
    // record keeps its own layer block with layer 0 switched on.
    const size_t tailFrom = offsetof(PageInfo, engine4223);
    const size_t tailSize = offsetof(PageInfo, layers) - tailFrom;
    memcpy(reinterpret_cast<char*>(&dst) + tailFrom, reinterpret_cast<const char*>(src) + tailFrom, tailSize);
    memcpy(dst.lineStyles, src->lineStyles, sizeof dst.lineStyles);
    memcpy(dst.colors, src->colors, sizeof dst.colors);
    memcpy(dst.penWidths, src->penWidths, sizeof dst.penWidths);
    // The finished record is stored, then the new page is shown and made detectable in the active
    // view's page state.
    MZioChgPage(page, &rec, db);
    SetPageDisplayed(page, 1);
    SetPageDetectable(page, 1);
    return 1;
}

int GetPageInfo(unsigned page, DrawingInfo* out) {
    PDBINFO* r = ActiveRecord();
    // Same unsigned wrap as SetCurrentPage: negative pages are rejected here.
    if (!r || !out || page > static_cast<unsigned>(kMaxPageNo)) return 0;
    const DrawingInfo* di = PageDrawingInfo(r->pDb, static_cast<int>(page));
    if (!di) return 0;
    *out = *di;
    return 1;
}

int SetPageInfo(int page, const DrawingInfo* in) {
    PDBINFO* r = ActiveRecord();
    if (!r || !in || !ValidPage(page)) return 0;
    DrawingDb* db = r->pDb;
    if (page == 0) {
        if (!db->pageInfo0) return 0;
        // Page 0 is written straight into the database block, with no MZio call.
        db->pageInfo0->drawing = *in;
        return 1;
    }
    if (!MZioGetPage(page, &g_pageRecord, db)) return 0;
    g_pageRecord.info.drawing = *in;
    // A non-empty file name marks the page as an external reference; an empty one clears that
    // mark.
    g_pageRecord.externalReference = in->fileName[0] ? 1 : 0;
    // Only as many bytes of the format tag as the record's short tag holds are copied.
    memcpy(g_pageRecord.shortFormatTag, in->formatTag, sizeof g_pageRecord.shortFormatTag);
    MZioChgPage(page, &g_pageRecord, db);
    return 1;
}

int GetPageTransform(int page, double origin[3], double* scale, double* tilt) {
    PDBINFO* r = ActiveRecord();
    if (!r || !ValidPage(page)) return 0;
    DrawingDb* db = r->pDb;
    if (page == 0) {
        // With the page 0 transform off, the identity is reported: origin 0, scale 1, tilt 0. No
        // output pointer is checked for null.
        if (db->page0.on) {
            for (int i = 0; i < 3; ++i) origin[i] = db->page0.origin[i];
            *scale = db->page0.scale;
            *tilt = db->page0.tilt;
        } else {
            origin[0] = origin[1] = origin[2] = 0.0;
            *scale = 1.0;
            *tilt = 0.0;
        }
        return 1;
    }
    if (!MZioGetPage(page, &g_pageRecord, db)) return 0;
    // For other pages the placement's scaleX is reported as the scale.
    for (int i = 0; i < 3; ++i) origin[i] = g_pageRecord.placement.origin[i];
    *scale = g_pageRecord.placement.scaleX;
    *tilt = g_pageRecord.placement.tilt;
    return 1;
}

int SetPageTransform(int page, const double origin[3], double scale, double tilt) {
    PDBINFO* r = ActiveRecord();
    if (!r || !ValidPage(page)) return 0;
    DrawingDb* db = r->pDb;
    if (page == 0) {
        for (int i = 0; i < 3; ++i) db->page0.origin[i] = origin[i];
        db->page0.scale = scale;
        db->page0.tilt = tilt;
        // Page 0 keeps a cosine and sine next to the tilt, and storing a transform switches it on.
        db->page0.cosTilt = std::cos(tilt);
        db->page0.sinTilt = std::sin(tilt);
        db->page0.on = 1;
        return 1;
    }
    if (!MZioGetPage(page, &g_pageRecord, db)) return 0;
    // Only origin, scaleX and tilt of the placement are written; the record's stored cosTilt and
    // sinTilt stay as they were.
    for (int i = 0; i < 3; ++i) g_pageRecord.placement.origin[i] = origin[i];
    g_pageRecord.placement.scaleX = scale;
    g_pageRecord.placement.tilt = tilt;
    MZioChgPage(page, &g_pageRecord, db);
    return 1;
}

int GetPageType(int page) {
    PDBINFO* r = ActiveRecord();
    // Page 0 and missing pages both report kind 0.
    if (!r || page <= 0 || page > kMaxPageNo) return 0;
    const PageRecord* rec = MZioGetPtPage(page, r->pDb);
    return rec ? rec->pageKind : 0;
}

int GetPageName(int page, char* out257) {
    PDBINFO* r = ActiveRecord();
    if (!r || !out257) return 0;
    const DrawingInfo* di = PageDrawingInfo(r->pDb, page);
    if (!di) return 0;
    // The output must hold kPageNameSize (257) bytes; the last is always forced to a terminator.
    memcpy(out257, di->drawingName, kPageNameSize);
    out257[kPageNameSize - 1] = '\0';
    return 1;
}

// The second argument is ignored.
int DeletePage(int page, int) {
    PDBINFO* r = ActiveRecord();
    if (!r || page < 1 || page > kMaxPageNo) return 0;
    DrawingDb* db = r->pDb;
    if (!MZioGetPage(page, &g_pageRecord, db)) return 0;
    // The page goes with its elements; nothing is asked about a changed external
    // reference, since its changes could not be saved from here.
    if (ElementMark* mark = MZioCreateMark(db)) {
        // The marked elements are first gathered into a vector and the mark destroyed, and only
        // then is each element deleted, so no deletion happens while the mark is being walked.
        if (MarkPageElements(mark, page) > 0) {
            std::vector<ElementRecord*> doomed;
            for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e; e = MZioGetNextMark(e, mark))
                doomed.push_back(e);
            MZioDestroyMark(mark);
            mark = nullptr;
            for (ElementRecord* e : doomed) MZioDeleteElement(e, db);
        }
        // Still set only when nothing was marked.
        if (mark) MZioDestroyMark(mark);
    }
    // The page is removed and the drawing flagged as modified even when no mark could be created.
    MZioDelPage(page, db);
    SetDrawingModified(GetActiveView());
    return 1;
}

// --- view modes and the frame-element view -------------------------------------------------

int SwitchToViewMode0() { return SwitchToViewMode(0); }
int SwitchToViewMode1() { return SwitchToViewMode(1); }

// Worked numbers: a client of 800 by 600 with edge buttons leaves 740 by 540; without them a
// 15-pixel width gives -5, clamped to 1. A zero extent in either direction turns both extents into
// 1.
double FrameViewScale(int w, int h, double ex, double ey, bool edgeButtons) {
    const int margin = edgeButtons ? 60 : 20;
    const int uw = w - margin > 1 ? w - margin : 1;
    const int uh = h - margin > 1 ? h - margin : 1;
    if (ex == 0.0 || ey == 0.0) ex = ey = 1.0;
    return FitScale(uw, uh, ex, ey);
}

int ShowFrameElementView(ElementRecord* element) {
    HWND view = GetActiveView();
    PDBINFO* r = ActiveRecord();
    if (!r || !element) return 0;
    DrawingDb* db = r->pDb;
    // The transform is switched off before the element is read, so a failed read leaves it off.
    db->page0.on = 0;
    ElementRecord rec = {};
    if (!MZioReadElement(element, 0, &rec, db)) return 0;
    const FrameBody& f = rec.frame;
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    RECT rc;
    GetClientRect(view, &rc);
    const double ex = std::fabs(f.x1 - f.x2), ey = std::fabs(f.y1 - f.y2);

    Page0Transform& t = db->page0;
    t.on = 1;
    t.tilt = f.angle;
    t.cosTilt = std::cos(f.angle);
    t.sinTilt = std::sin(f.angle);
    // The frame's scaled position becomes the negated origin: scale 2 and posX 10 give origin[0] =
    // -20.
    t.origin[0] = -(f.scale * f.posX);
    t.origin[1] = -(f.posY * f.scale);
    // With VIEWSCALEFIX set, the transform scale is 1 whatever the frame's scale.
    t.scale = g_sysParam.VIEWSCALEFIX ? 1.0 : f.scale;
    const DrawingInfo* di = db->pageInfo0 ? &db->pageInfo0->drawing : nullptr;
    const bool corner = di && di->originMode != 0;
    // A non-zero origin mode on page 0 shifts the origin by half the extents and offsets the slot
    // the other way: extentX 420 turns -20 into 190 and sets slot2.ox to -210.
    if (corner) {
        t.origin[0] += di->extentX / 2;
        t.origin[1] += di->extentY / 2;
    }
    r->slot2.ox = corner ? -di->extentX / 2 : 0.0;
    r->slot2.oy = corner ? -di->extentY / 2 : 0.0;
    r->slot2.scale = FrameViewScale(rc.right, rc.bottom, ex, ey, g_sysParam.bScTestBtn != 0);
    r->curSlot = 2;
    InvalidateRect(view, nullptr, FALSE);
    r->viewOffset1 = r->viewOffset2 = 0;

    // For a shared drawing, the walk starts at the active view and follows GetNextView. Every view
    // of the same drawing that is already in slot 2 gets the same offsets and scale and is
    // repainted at once by UpdateWindow.
    if (r->shared == 1) {
        for (HWND v = view; v; v = GetNextView(v)) {
            PDBINFO* s = GetViewInfo(v);
            if (!s || s->drawingId != r->drawingId || s->curSlot != 2) continue;
            s->slot2.ox = r->slot2.ox;
            s->slot2.oy = r->slot2.oy;
            s->slot2.scale = r->slot2.scale;
            s->viewOffset1 = s->viewOffset2 = 0;
            InvalidateRect(v, nullptr, FALSE);
            UpdateWindow(v);
        }
    }
    return 1;
}

int SyncViewTransformFlag(HWND view) {
    if (!view) view = GetActiveView();
    if (!view) return 0;
    // The buffer starts zeroed, so if GetClassNameA fails the comparison below fails too.
    char cls[32] = {};
    GetClassNameA(view, cls, sizeof cls);
    if (strcmp(cls, "CadwinView") != 0) return 0;
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) return 0;
    // The page 0 transform is on exactly when this view shows slot 2.
    r->pDb->page0.on = r->curSlot == 2 ? 1 : 0;
    return 1;
}

int FindFrameElements(ElementRecord** first) {
    if (first) *first = nullptr;
    PDBINFO* r = ActiveRecord();
    if (!r) return 0;
    int count = 0;
    // The walk starts with mode 0 and a null element, then steps with mode 1 from the previous
    // element; the layer scans below walk the same way.
    for (ElementRecord* e = MZioReadElement(nullptr, 0, nullptr, r->pDb); e;
         e = MZioReadElement(e, 1, nullptr, r->pDb)) {
        // Only frame elements on page 0 are counted; *first stays null when none is found.
        if (e->type != ELT_FRAME || e->page != 0) continue;
        if (count++ == 0 && first) *first = e;
    }
    return count;
}

// --- elements and layers -------------------------------------------------------------

int IsElementOnPage(DrawingDb* db, int page, ElementRecord* element) {
    if (!db || !element) return 0;
    ElementRecord rec = {};
    if (!MZioReadElement(element, 0, &rec, db)) return 0;
    // A group's page is that of the first member along the member chain that is not itself a
    // group. Nested group records are stepped over, not descended into, and a chain made only of
    // groups gives 0.
    if (rec.type == ELT_GROUP || rec.type == ELT_GROUP2) {
        for (ElementRecord* m = element->member; m; m = m->member) {
            if (m->type == ELT_GROUP || m->type == ELT_GROUP2) continue;
            return m->page == page ? 1 : 0;
        }
        return 0;
    }
    return rec.page == page ? 1 : 0;
}

int MarkPageElements(ElementMark* mark, int page) {
    PDBINFO* r = ActiveRecord();
    if (!r || !mark) return 0;
    int count = 0;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, nullptr, r->pDb); e;
         e = MZioReadElement(e, 1, nullptr, r->pDb)) {
        // Every element on the page is marked, and the return value counts them.
        if (IsElementOnPage(r->pDb, page, e)) {
            MZioSetMark(e, mark);
            ++count;
        }
    }
    return count;
}

int GetLayerName(int page, int layer, char* name, char* group) {
    PDBINFO* r = ActiveRecord();
    if (!r || !ValidLayer(layer) || !ValidPage(page)) return 0;
    if (name) MZioGetLayerName(page, layer, 1, name, r->pDb);
    if (group) {
        // The group text is cleared first, so it stays empty when the page has no information
        // block.
        group[0] = '\0';
        if (const PageInfo* info = MZioGetDbInfoPtr(page, r->pDb))
            CopyTextBounded(group, kGroupNameSize, info->layers.groupNames[layer]);
    }
    return 1;
}

int SetLayerName(int page, int layer, const char* name, const char* group) {
    PDBINFO* r = ActiveRecord();
    if (!r || !ValidLayer(layer) || !ValidPage(page)) return 0;
    // Names are bounded here: the callers include command modules.
    char buffer[MAX_PATH] = {};
    CopyTextBounded(buffer, kLayerNameSize, name ? name : "");
    MZioSetLayerName(page, layer, buffer, r->pDb);
    if (PageInfo* info = MZioGetDbInfoPtr(page, r->pDb))
        CopyTextBounded(info->layers.groupNames[layer], kGroupNameSize, group ? group : "");
    HWND panel = GetToolPanelWnd();
    // The tool panel is told through a synchronous WM_USER message, and only when its window still
    // exists.
    if (panel && IsWindow(panel)) SendMessageA(panel, WM_USER, 0, 1);
    return 1;
}

void ForEachUsedLayer(DrawingDb* db, const std::function<void(int, int)>& mark) {
    if (!db) return;
    // Whatever the source, layers and pages out of range never reach the callback.
    auto report = [&](int layer, int page) {
        if (ValidLayer(layer) && ValidPage(page)) mark(layer, page);
    };
    for (ElementRecord* e = MZioReadElement(nullptr, 0, nullptr, db); e; e = MZioReadElement(e, 1, nullptr, db)) {
        const int type = e->type;
        if (IsDrawnType(type) || type == ELT_RASTER || type == ELT_FRAME) {
            report(e->layer, e->page);
        } else if (IsGroupType(type)) {
            for (ElementRecord* m = e->member; m; m = m->member)
                if (IsDrawnType(m->type)) report(m->layer, m->page);
        } else if (type == ELT_FIGURE_REF) {
            const int layer = e->layer;
            // Negative layers and a layer equal to kLayerCount are skipped.
            if (layer < 0 || layer == kLayerCount) continue;
            if (layer < kLayerCount) {
                report(layer, e->page);
            } else if (!MZioGetFgroupHeaderIdx(e, db)) {
                ElementRecord work = {};
                ElementRecord* first = MZioReadFirstMember(nullptr, &work, db);
                if (first && IsDrawnType(work.type)) report(work.layer, e->page);
            }
        }
    }
}

int CollectUsedLayers(HWND view, WORD* mask, int page) {
    if (!view) view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    // This uses the given view, or the active one, without ActiveRecord, so the two globals are
    // left as they were.
    if (!r || !r->pDb || !mask) return 0;
    // Every call walks the drawing: a cached answer would miss other pages and edits.
    if (page == -1) page = r->pDb->pageState.currentPage;
    ForEachUsedLayer(r->pDb, [&](int layer, int p) {
        // Bits are only ever set, never cleared, so the caller must clear the mask beforehand.
        if (p == page) SetLayerBit(mask, layer, true);
    });
    return 1;
}

int HasNoLayerNames(PDBINFO* r) {
    // A missing record or database counts as having no names.
    if (!r || !r->pDb) return 1;
    for (int page = 0; page <= kMaxPageNo; ++page) {
        // Page 0 is always checked; any other page only if MZioChkPage knows it.
        if (page != 0 && !MZioChkPage(page, r->pDb)) continue;
        const PageInfo* info = MZioGetDbInfoPtr(page, r->pDb);
        if (!info) continue;
        for (const char* name : info->layers.layerNames)
            if (name && name[0]) return 0;
    }
    return 1;
}

double EvalNumberText(const char* text) {
    CInputCalc calc;
    // A null text is evaluated as an empty one.
    return calc.Evaluate(text ? text : "");
}
