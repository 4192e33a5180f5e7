/*
 * Draws the drawing into device contexts that belong to other windows: the layout view, the loupe,
 * a thumbnail, and marks, elements or rasters that modules ask for. Each draw fills a FitTarget
 * (pixel rectangle, centre, drawing origin and scale), builds the shared parameters through
 * BuildFitted, and then calls MZioDrawPre followed by MZioDraw. Before the engine is touched, each
 * draw checks that the scale is finite and positive and that the device context is a GDI object.
 * GetViewVisibleRect and DrawingRectToClient convert between client pixels and drawing units with
 * the view's current slot.
 */
#include "view/DeviceContextDraw.h"

#include <algorithm>
#include <cmath>

#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"
#include "view/ViewPaint.h"

namespace {

// The thumbnail is always 176 by 126 pixels.
constexpr int kThumbWidth = 176;
constexpr int kThumbHeight = 126;

// Rejects NaN, infinity, zero and negative scales. A zero-width box gives infinity from w / 0.
bool UsableScale(double s) { return std::isfinite(s) && s > 0.0; }

const DrawingInfo* InfoOf(DrawingDb* db) {
    PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    return info ? &info->drawing : nullptr;
}

// GetObjectType returns 0 for a handle that is not a GDI object.
bool UsableDc(HDC dc) { return dc && GetObjectType(dc) != 0; }

// Where a fitted draw goes and how it is fitted.
struct FitTarget {
    HDC dc;
    RECT rect;
    int centreX, centreY;
    // The origin is the negated centre of the box shown. For example, a box from x 10 to 30 gives
    // originX -20.
    double originX, originY;
    double scale;
};

// The common block of the fitted draws: device-context mode, settings words, the
// transform with the second copy of the visible window, background and font.
void BuildFitted(DrawParams& p, PDBINFO* r, const FitTarget& t) {
    BeginDrawParams(p);
    p.viewSlot1 = r->curSlot == 1 ? 1 : 0;
    SetDrawSettingsWords(p);
    p.deviceMode = DRAW_DEVICE_DC;
    p.hdc = t.dc;
    const DrawingInfo* info = InfoOf(r->pDb);
    // The drawing's own scale goes in beside the fit scale, or 0 when the drawing has no
    // information block.
    SetDrawTransform(p, t.rect, t.centreX, t.centreY, t.originX, t.originY, t.scale, info ? info->scale : 0.0,
                     VIS_COPIES_SECOND);
    ApplyBackgroundColor(r->pDb, p);
    SetDrawFontName(p);
}

// A whole-drawing picture (layout view, loupe, thumbnail): frames, the outside
// flag, every element.
int DrawWholePicture(PDBINFO* r, const FitTarget& t) {
    if (!UsableScale(t.scale) || !UsableDc(t.dc)) return 0;
    DrawParams p;
    BuildFitted(p, r, t);
    p.outsideView = 1;
    SetPaperFrames(p, r->pDb);
    p.drawType = DRAW_ALL;
    MZioDrawPre(r->pDb, &p);
    MZioDraw(r->pDb, &p);
    return 1;
}

// The negated centre of the paper: (-w/2, -h/2) when the origin lies at the
// paper's lower-left corner, else (0, 0).
void PaperCentreOrigin(const DrawingInfo& info, double* ox, double* oy) {
    *ox = info.originMode ? -info.extentX / 2 : 0.0;
    *oy = info.originMode ? -info.extentY / 2 : 0.0;
}

// What a module's request names, checked: the view's record, the four doubles
// and the RECT (read, or written with `writeRect`).
struct CheckedRequest {
    PDBINFO* record = nullptr;
    double box[4] = {};
    RECT* rect = nullptr;
};

bool CheckRequest(const CmdRequest* req, bool writeRect, CheckedRequest& out) {
    // The request carries the box as four doubles behind pElement and the RECT pointer in nFlag.
    // Every box value must be finite. The RECT must be writable when it is the output and readable
    // otherwise.
    if (!IsReadableBlock(req, sizeof *req)) return false;
    out.record = CheckedViewInfo(req->hView);
    if (!out.record || !out.record->pDb) return false;
    const double* box = reinterpret_cast<const double*>(req->pElement);
    if (!IsReadableBlock(box, sizeof out.box)) return false;
    std::copy(box, box + 4, out.box);
    for (double v : out.box)
        if (!std::isfinite(v)) return false;
    out.rect = reinterpret_cast<RECT*>(req->nFlag);
    return writeRect ? IsWritableBlock(out.rect, sizeof(RECT)) : IsReadableBlock(out.rect, sizeof(RECT));
}

// The set-up of the mark, element and raster draws; the vertical allowance is 5
// pixels for marks and rasters, 0 for an element. False when nothing can be drawn.
bool BuildRequestDraw(DrawParams& p, const CmdRequest* req, int allowance, CheckedRequest& c) {
    // The device context comes from nPage. For example, rect (0, 0, 200, 105) with an allowance of
    // 5 gives w 200 and h 100. A box from (0, 0) to (400, 100) then gives sx 0.5 and sy 1, so the
    // scale is 0.5, the centre is (100, 52) and the origin is (-200, -50).
    if (!CheckRequest(req, false, c)) return false;
    HDC dc = reinterpret_cast<HDC>(req->nPage);
    if (!UsableDc(dc)) return false;
    const RECT rc = *c.rect;
    const double w = std::fabs(static_cast<double>(rc.right) - rc.left);
    // With an allowance the height is not made absolute. A rect whose bottom lies above its top
    // then gives a negative scale and is refused.
    const double h = allowance ? static_cast<double>(rc.bottom) - rc.top - allowance
                               : std::fabs(static_cast<double>(rc.bottom) - rc.top);
    const double sx = w / std::fabs(c.box[0] - c.box[2]);
    const double sy = h / std::fabs(c.box[1] - c.box[3]);
    // Any NaN ratio becomes 0 so that UsableScale refuses it.
    const double scale = std::isnan(sx) || std::isnan(sy) ? 0.0 : std::min(sx, sy);
    if (!UsableScale(scale)) return false;
    FitTarget t = {dc, rc, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, -(c.box[0] + c.box[2]) / 2,
                   -(c.box[1] + c.box[3]) / 2, scale};
    BuildFitted(p, c.record, t);
    p.colorMode = 0;
    p.dcService = 1;
    p.dcService2 = 1;
    SetPaperFrames(p, c.record->pDb);
    return true;
}

}  // namespace

// Leaves 10 pixels across and 5 down. For example, a 420 by 297 paper in 430 by 302 pixels fits at
// scale 1. A paper of zero extent gives infinity, which becomes 0.
double LayoutFitScale(const DrawingInfo& info, int w, int h) {
    const double s = std::min((w - 10) / info.extentX, (h - 5) / info.extentY);
    return UsableScale(s) ? s : 0.0;
}

int DrawLayoutViewToDC(HDC dc, int left, int top, int right, int bottom) {
    // Always draws the active view's drawing; no window is passed in.
    PDBINFO* r = GetViewInfo(GetActiveView());
    const DrawingInfo* info = r ? InfoOf(r->pDb) : nullptr;
    if (!info) return 0;
    FitTarget t = {dc, {left, top, right, bottom}, (left + right) / 2, (top + bottom) / 2, 0.0, 0.0,
                   LayoutFitScale(*info, right - left, bottom - top)};
    PaperCentreOrigin(*info, &t.originX, &t.originY);
    return DrawWholePicture(r, t);
}

int DrawLoupeToDC(HWND loupe, int, int, HDC dc, double x0, double y0, double x1, double y1) {
    PDBINFO* r = GetViewInfo(GetActiveView());
    RECT rc = {};
    if (!loupe || !r || !r->pDb || !GetClientRect(loupe, &rc)) return 0;
    // The loupe's client size over the requested box sets the scale, and the picture is centred on
    // the loupe's client.
    const double sx = rc.right / std::fabs(x0 - x1), sy = rc.bottom / std::fabs(y0 - y1);
    const double scale = std::isnan(sx) || std::isnan(sy) ? 0.0 : std::min(sx, sy);
    FitTarget t = {dc, rc, rc.right / 2, rc.bottom / 2, -(x0 + x1) / 2, -(y0 + y1) / 2, scale};
    return DrawWholePicture(r, t);
}

int DrawViewThumbnail(HWND view, int, int, HDC dc) {
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) return 0;
    FitTarget t = {dc, {0, 0, kThumbWidth, kThumbHeight}, kThumbWidth / 2, kThumbHeight / 2, 0.0, 0.0, 0.0};
    RECT client = {};
    GetClientRect(view, &client);
    const ViewSlot& s = CurrentViewSlot(r);
    // Scales the view's current slot by the thumbnail-to-client ratio. For example, an 880 by 630
    // client gives min(0.2, 0.2), so a slot scale of 2 becomes 0.4.
    if (client.right > 0 && client.bottom > 0) {
        t.originX = s.ox;
        t.originY = s.oy;
        t.scale = s.scale * std::min(static_cast<double>(kThumbWidth) / client.right,
                                     static_cast<double>(kThumbHeight) / client.bottom);
    }
    if (!UsableScale(t.scale)) {
        // A minimised window shows nothing: the picture holds its whole paper.
        const DrawingInfo* info = InfoOf(r->pDb);
        if (!info) return 0;
        t.scale = std::min(kThumbWidth / info->extentX, kThumbHeight / info->extentY);
        PaperCentreOrigin(*info, &t.originX, &t.originY);
    }
    return DrawWholePicture(r, t);
}

// Writes left, top, right and bottom in drawing units, with y growing upward. For example, an 800
// by 600 client at scale 2 with a zero origin gives -200, 150, 200 and -150. A zero slot scale is
// taken as 1.
int GetViewVisibleRect(HWND view, double* out) {
    PDBINFO* r = GetViewInfo(view);
    if (!r || !out) return 0;
    ViewSlot s = CurrentViewSlot(r);
    if (const DrawingInfo* info = InfoOf(r->pDb); info && info->originMode) {
        s.ox += info->extentX / 2;
        s.oy += info->extentY / 2;
    }
    RECT rc = {};
    GetClientRect(view, &rc);
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    const double scale = s.scale != 0.0 ? s.scale : 1.0;
    out[0] = (rc.left - cx) / scale - s.ox;
    out[1] = (cy - rc.top) / scale - s.oy;
    out[2] = (rc.right - cx) / scale - s.ox;
    out[3] = (cy - rc.bottom) / scale - s.oy;
    return 1;
}

int DrawingRectToClient(int, int, CmdRequest* request) {
    CheckedRequest c;
    // Converts both box corners to client pixels and writes them through the RECT pointer from
    // nFlag.
    if (!CheckRequest(request, true, c)) return 0;
    RECT client = {};
    GetClientRect(request->hView, &client);
    const ViewSlot& s = CurrentViewSlot(c.record);
    RECT out = {};
    DrawingToPixel(s, client.right, client.bottom, c.box[0], c.box[1], reinterpret_cast<int*>(&out.left),
                   reinterpret_cast<int*>(&out.top));
    DrawingToPixel(s, client.right, client.bottom, c.box[2], c.box[3], reinterpret_cast<int*>(&out.right),
                   reinterpret_cast<int*>(&out.bottom));
    *c.rect = out;
    return 1;
}

int DrawMarkToDC(HWND, int, CmdRequest* request) {
    DrawParams p;
    CheckedRequest c;
    // Also needs a mark pointer, and draws without a full paint.
    if (!BuildRequestDraw(p, request, 5, c) || !request->pMark) return 0;
    p.fullPaint = 0;
    p.drawType = DRAW_MARK;
    p.mark = reinterpret_cast<ElementMark*>(request->pMark);
    MZioDrawPre(c.record->pDb, &p);
    MZioDraw(c.record->pDb, &p);
    return 1;
}

int DrawElementToDC(HWND, int, CmdRequest* request) {
    DrawParams p;
    CheckedRequest c;
    // The element must be live. Its override colour travels in the request's hWnd field.
    if (!BuildRequestDraw(p, request, 0, c) || !IsLiveElement(reinterpret_cast<void*>(request->pMark))) return 0;
    p.colorOverride = 1;
    p.overrideColor = static_cast<int32_t>(reinterpret_cast<INT_PTR>(request->hWnd));
    p.drawType = DRAW_ELEMENT;
    p.element = reinterpret_cast<ElementRecord*>(request->pMark);
    MZioDrawPre(c.record->pDb, &p);
    MZioDraw(c.record->pDb, &p);
    return 1;
}

int DrawRasterElementsToDC(HWND, int, CmdRequest* request) {
    DrawParams p;
    CheckedRequest c;
    if (!BuildRequestDraw(p, request, 5, c)) return 0;
    p.colorOverride = 1;
    p.overrideColor = static_cast<int32_t>(reinterpret_cast<INT_PTR>(request->hWnd));
    DrawingDb* db = c.record->pDb;
    MZioDrawPre(db, &p);
    p.drawType = DRAW_ELEMENT;
    // Walks every element but draws only the raster ones. It returns 1 even when the drawing has
    // none.
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, db)) {
        if (e->type != ELT_RASTER) continue;
        p.element = e;
        MZioDraw(db, &p);
    }
    return 1;
}
