/*
 * Serves the CWM_PAGE sub-functions. Each one reads a CmdPageRequest from lParam, or uses lParam
 * as a plain number, then checks it and forwards to the page, engine or view functions. Page
 * numbers go through PageInRange, caller buffers through IsWritableBlock or IsReadableBlock, and
 * element pointers through IsLiveElement. A failed check returns 0 without calling through.
 * Several engine reads share g_pageRecord as their output record.
 */
#include "cmdhost/PageServices.h"

#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "cmdhost/ViewServices.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

namespace {

// Makes no check of its own; the page part checked lParam before this is called.
CmdPageRequest* Request(LPARAM lParam)
{
    return reinterpret_cast<CmdPageRequest*>(lParam);
}

// Pages are 0 (the model page) to 256; any other number is refused before the engine sees it.
bool PageInRange(INT_PTR page)
{
    return page >= 0 && page <= kMaxPage;
}

// The request's page, or -1 when it is out of range.
int RequestPage(const CmdPageRequest* req)
{
    // The value is narrowed to int only after the range check, so a large INT_PTR cannot wrap into
    // the valid range.
    return PageInRange(req->nPage) ? static_cast<int>(req->nPage) : -1;
}

}  // namespace

LRESULT ServePageGetCurrent(LPARAM)
{
    return GetCurrentPage();
}

LRESULT ServePageSetCurrent(LPARAM lParam)
{
    const int page = RequestPage(Request(lParam));
    return page < 0 ? 0 : SetCurrentPage(static_cast<unsigned>(page));
}

LRESULT ServePageGetState(LPARAM lParam)
{
    PageState* out = reinterpret_cast<PageState*>(Request(lParam)->pText);
    return IsWritableBlock(out, sizeof *out) ? GetPageState(out) : 0;
}

LRESULT ServePageSetState(LPARAM lParam)
{
    const PageState* in = reinterpret_cast<const PageState*>(Request(lParam)->pText);
    return IsReadableBlock(in, sizeof *in) ? SetPageState(in) : 0;
}

LRESULT ServePageCheck(LPARAM lParam)
{
    DrawingDb* db = GetActiveDb();
    // Here lParam is the page number itself, not a request.
    if (!db || !PageInRange(lParam))
        return 0;
    return MZioChkPage(static_cast<int>(lParam), db);
}

LRESULT ServePageAdd(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    const int page = RequestPage(req);
    // pElement carries a second page number here and is range-checked like nPage.
    if (page < 0 || !PageInRange(req->pElement))
        return 0;
    return AddPage(page, static_cast<int>(req->pElement));
}

LRESULT ServePageGetLayerInfo(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    DrawingDb* db = GetActiveDb();
    PageLayerBlock* out = reinterpret_cast<PageLayerBlock*>(req->pText);
    const int page = RequestPage(req);
    if (!db || page < 0 || !IsWritableBlock(out, sizeof *out))
        return 0;
    return MZioGetLayerInfo(page, out, db);
}

LRESULT ServePageSetLayerInfo(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    DrawingDb* db = GetActiveDb();
    const PageLayerBlock* in = reinterpret_cast<const PageLayerBlock*>(req->pText);
    const int page = RequestPage(req);
    if (!db || page < 0 || !IsReadableBlock(in, sizeof *in))
        return 0;
    return MZioSetLayerInfo(page, in, db);
}

LRESULT ServePageGetInfo(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    DrawingInfo* out = reinterpret_cast<DrawingInfo*>(req->pText);
    const int page = RequestPage(req);
    if (page < 0 || !IsWritableBlock(out, sizeof *out))
        return 0;
    return GetPageInfo(static_cast<unsigned>(page), out);
}

LRESULT ServePageSetInfo(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    const DrawingInfo* in = reinterpret_cast<const DrawingInfo*>(req->pText);
    const int page = RequestPage(req);
    if (page < 0 || !IsReadableBlock(in, sizeof *in))
        return 0;
    return SetPageInfo(page, in);
}

LRESULT ServePageModePage(LPARAM)
{
    return SwitchToViewMode1();
}

LRESULT ServePageModeModel(LPARAM)
{
    return SwitchToViewMode0();
}

LRESULT ServePageMarkPage(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    const int page = RequestPage(req);
    // nArg1 carries the caller's mark pointer, and its whole block must be readable.
    ElementMark* mark = reinterpret_cast<ElementMark*>(req->nArg1);
    if (page < 0 || !IsReadableBlock(mark, sizeof *mark))
        return 0;
    return MarkPageElements(mark, page);
}

LRESULT ServePageGetLevel(LPARAM lParam)
{
    DrawingDb* db = GetActiveDb();
    const int page = RequestPage(Request(lParam));
    return db && page >= 0 ? MZioGetPageLv(page, db) : 0;
}

LRESULT ServePageGetDownNext(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    DrawingDb* db = GetActiveDb();
    const int page = RequestPage(req);
    if (!db || page < 0)
        return 0;
    // nArg1 is passed to the engine as an int.
    return MZioGetDownNextPage(page, static_cast<int>(req->nArg1), db);
}

LRESULT ServePageZoomElement(LPARAM lParam)
{
    ElementRecord* element = reinterpret_cast<ElementRecord*>(Request(lParam)->pElement);
    return IsLiveElement(element) ? ShowFrameElementView(element) : 0;
}

LRESULT ServePageGetViewMode(LPARAM)
{
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (!r)
        return 0;
    // Only slots 1 and 2 are reported; slot 0 or any other value answers 0.
    return r->curSlot == 1 || r->curSlot == 2 ? r->curSlot : 0;
}

LRESULT ServePageGetKind(LPARAM lParam)
{
    const int page = RequestPage(Request(lParam));
    return page < 0 ? 0 : GetPageType(page);
}

LRESULT ServePageGetTransform(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    const int page = RequestPage(req);
    if (page < 0 || !IsWritableBlock(req->pdValue1, sizeof(double)) ||
        !IsWritableBlock(req->pdValue2, sizeof(double)))
        return 0;
    double origin[3] = {};
    // The origin goes into a local first and reaches pt1 only on success, while pdValue1 and
    // pdValue2 are handed on to be filled directly.
    const int result = GetPageTransform(page, origin, req->pdValue1, req->pdValue2);
    if (result) {
        req->pt1.x = origin[0];
        req->pt1.y = origin[1];
        req->pt1.z = origin[2];
    }
    return result;
}

LRESULT ServePageSetTransform(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    const int page = RequestPage(req);
    if (page < 0 || !IsReadableBlock(req->pdValue1, sizeof(double)) ||
        !IsReadableBlock(req->pdValue2, sizeof(double)))
        return 0;
    const double origin[3] = {req->pt1.x, req->pt1.y, req->pt1.z};
    return SetPageTransform(page, origin, *req->pdValue1, *req->pdValue2);
}

LRESULT ServePageGetViewRect(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r)
        return 0;
    // A slot outside 0..2 answers 1 with pt1 and pt2 untouched, as a zero scale does below.
    if (req->nPage < 0 || req->nPage > 2)
        return 1;
    const ViewSlot& s = GetViewSlot(r, static_cast<int>(req->nPage));
    RECT rc = {};
    GetClientRect(view, &rc);
    const int w = rc.right, h = rc.bottom;
    const int hw = w / 2, hh = h / 2;
    if (s.scale == 0.0)
        return 1;
    // pt1 is the top-left corner and pt2 the bottom-right one, with y growing upward. For a client
    // area 801 by 600 with scale 2 and no offset: hw 400 and hh 300 give pt1 (-200, 150) and pt2
    // (200.5, -150). Integer halving puts an odd width's extra pixel on the right.
    req->pt1.x = -hw / s.scale - s.ox;
    req->pt1.y = -s.oy + hh / s.scale;
    req->pt2.x = (w - hw) / s.scale - s.ox;
    req->pt2.y = -s.oy - (h - hh) / s.scale;
    return 1;
}

LRESULT ServePageSetTransFlag(LPARAM lParam)
{
    return MZioSetTransFg(static_cast<int>(lParam));
}

LRESULT ServePageFindFrame(LPARAM lParam)
{
    ElementRecord* first = nullptr;
    const int count = FindFrameElements(&first);
    // pElement is always overwritten, with null when nothing was found.
    Request(lParam)->pElement = reinterpret_cast<INT_PTR>(first);
    return count;
}

LRESULT ServePageGetField1(LPARAM lParam)
{
    DrawingDb* db = GetActiveDb();
    const int page = RequestPage(Request(lParam));
    // Page 0 answers 0 here, although PageInRange would admit it.
    if (!db || page <= 0)
        return 0;
    // The record lands in the shared g_pageRecord, and only one field of it is returned.
    return MZioGetPage(page, &g_pageRecord, db) ? g_pageRecord.externalReference : 0;
}

LRESULT ServePageCheckView(LPARAM lParam)
{
    HWND view = reinterpret_cast<HWND>(lParam);
    // A null view is passed on to SyncViewTransformFlag as it is; only a non-null view must have
    // view info.
    if (view && !CheckedViewInfo(view))
        return 0;
    return SyncViewTransformFlag(view);
}

LRESULT ServePageParamCopy(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    ElementRecord* from = reinterpret_cast<ElementRecord*>(req->nArg1);
    ElementRecord* to = reinterpret_cast<ElementRecord*>(req->nArg2);
    if (!IsLiveElement(from) || !IsLiveElement(to))
        return 0;
    return MZioElementParamCopy(from, to);
}

LRESULT ServePageZoomRect(LPARAM lParam)
{
    CmdPageRequest* req = Request(lParam);
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (!r)
        return 0;
    // The slot is switched only for the zoom and then restored, so the view keeps its own slot. A
    // slot outside 0..2 zooms in the current one.
    const int kept = r->curSlot;
    if (req->nPage >= 0 && req->nPage <= 2)
        r->curSlot = static_cast<int>(req->nPage);
    ZoomViewToBox(req->pt1, req->pt2);
    r->curSlot = kept;
    return 1;
}

LRESULT ServePageGetNext(LPARAM lParam)
{
    DrawingDb* db = GetActiveDb();
    if (!db || !PageInRange(lParam))
        return 0;
    // The next page is read into the shared g_pageRecord; the engine's result is returned as it
    // is.
    return MZioGetNextPage(static_cast<int>(lParam), &g_pageRecord, db);
}

LRESULT ServePageGetField5(LPARAM lParam)
{
    DrawingDb* db = GetActiveDb();
    // Non-positive page numbers, page 0 included, answer 0 before the engine is asked.
    if (!db || lParam <= 0 || !PageInRange(lParam))
        return 0;
    return MZioGetPage(static_cast<int>(lParam), &g_pageRecord, db) ? g_pageRecord.parentPage : 0;
}
