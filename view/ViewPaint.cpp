// Painting a drawing view through the engine: the draw-parameter builders, the
// full paint of a view window and the paint of one layer tile.
#include "view/ViewPaint.h"

#include <cstring>

#include "view/Redraw.h"
#include "cmdhost/TempDbService.h"
#include "core/Log.h"
#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "platform/Handles.h"
#include "view/LayerTiles.h"
#include "view/ViewGrid.h"

// Builds the engine's draw-parameter block and paints views with it. A paint calls BeginDrawParams
// first, then the transform, settings, background, font and paper builders fill the block, and
// MZioDrawPre then MZioDrawAll or MZioDraw hand it to the engine. The same block is then adjusted
// by SetOverlayDraw and reused for the temporary and overlay databases drawn over the drawing.
// PaintDrawingView paints a whole view, optionally through an off-screen bitmap.
// DrawLayerTileWindow paints one tile at a third of the view scale, selected by page or layer,
// with a caption and a bevelled border.
const char kDrawFontName[] = "ＭＳ ゴシック";

void BeginDrawParams(DrawParams& p) {
    std::memset(&p, 0, sizeof p);
    p.size = static_cast<int32_t>(sizeof p);
}

void SetDrawSettingsWords(DrawParams& p) {
    // Only non-zero settings are written, so this relies on BeginDrawParams having zeroed the
    // block first.
    if (g_sysParam.bColorMode) p.colorMode = g_sysParam.bColorMode;
    if (g_sysParam.bTermDrawFg) p.termDraw = 1;
    if (g_sysParam.bPointSize) p.pointSize = 1;
    if (g_sysParam.bLineWidthSize) p.lineWidthSize = g_sysParam.bLineWidthSize;
}

COLORREF ApplyBackgroundColor(DrawingDb* db, DrawParams& p) {
    // This has a side effect: colour 0 of the drawing's own colour table is overwritten with the
    // current background colour, not just the block.
    PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    if (!info) return 0;
    const COLORREF c = GetDrawBkColor();
    ColorRecord& bk = info->colors[0];
    bk.red = GetRValue(c);
    bk.green = GetGValue(c);
    bk.blue = GetBValue(c);
    const COLORREF rebuilt = RGB(bk.red & 0xFF, bk.green & 0xFF, bk.blue & 0xFF);
    p.bkColor = static_cast<int32_t>(rebuilt);
    return rebuilt;
}

void SetDrawTransform(DrawParams& p, const RECT& rect, int centreX, int centreY, double originX, double originY,
                      double scale, double drawingScale, int copies) {
    p.rect = rect;
    p.centerX = centreX;
    p.centerY = centreY;
    p.scale = scale;
    p.drawingScale = drawingScale;
    // Worked example: scale 2 and drawingScale 4 give a ratio of 0.5.
    p.scaleRatio = drawingScale != 0.0 ? scale / drawingScale : 0.0;
    p.originX = originX;
    p.originY = originY;
    // The visible window maps the rectangle's pixel edges into drawing units, with y pointing up.
    // Example: left 0, right 800, centreX 400, scale 2, originX 10 give visLeft (0-400)/2-10 =
    // -210 and visRight 190. When scale is 0 the visible window keeps its earlier values, which
    // are zero after BeginDrawParams.
    if (scale != 0.0) {
        p.visLeft = (rect.left - centreX) / scale - originX;
        p.visRight = (rect.right - centreX) / scale - originX;
        p.visTop = (centreY - rect.top) / scale - originY;
        p.visBottom = (centreY - rect.bottom) / scale - originY;
    }
    // VIS_COPIES_BOTH fills both copies, VIS_COPIES_SECOND fills only the second, and
    // VIS_COPIES_NONE fills neither.
    if (copies == VIS_COPIES_BOTH) {
        p.visCopy1[0] = p.visLeft;
        p.visCopy1[1] = p.visTop;
        p.visCopy1[2] = p.visRight;
        p.visCopy1[3] = p.visBottom;
    }
    if (copies != VIS_COPIES_NONE) {
        p.visCopy2Left = p.visLeft;
        p.visCopy2Top = p.visTop;
        p.visCopy2Right = p.visRight;
        p.visCopy2Bottom = p.visBottom;
    }
}

void SetDrawFontName(DrawParams& p) {
    static_assert(sizeof kDrawFontName <= sizeof p.fontName, "font name fits");
    std::memcpy(p.fontName, kDrawFontName, sizeof kDrawFontName);
}

PaperFrames ComputePaperFrames(const DrawingInfo& info, const PaperMarginEx& margin) {
    PaperFrames f = {};
    const double w = info.extentX, h = info.extentY;
    // A non-zero originMode puts the paper's lower-left corner at the origin; otherwise the paper
    // is centred on it.
    if (info.originMode) {
        f.paper[0] = 0.0;
        f.paper[1] = h;
        f.paper[2] = w;
        f.paper[3] = 0.0;
    } else {
        f.paper[0] = -w / 2;
        f.paper[1] = h / 2;
        f.paper[2] = w / 2;
        f.paper[3] = -h / 2;
    }
    std::memcpy(f.margin, f.paper, sizeof f.margin);
    // Margins are given in paper units, so they are divided by the drawing scale; a scale of 0 is
    // treated as 1. Example: w 420, h 297, scale 2, left margin 10 give margin[0] = -210 + 5 =
    // -205.
    const double d = info.scale != 0.0 ? info.scale : 1.0;
    // Landscape paper (wider than tall) uses the first set of margins; square or portrait paper
    // uses the second set.
    const bool landscape = h < w;
    const double l = landscape ? margin.left : margin.left2, r = landscape ? margin.right : margin.right2;
    const double t = landscape ? margin.top : margin.top2, b = landscape ? margin.bottom : margin.bottom2;
    f.margin[0] += l / d;
    f.margin[1] -= t / d;
    f.margin[2] -= r / d;
    f.margin[3] += b / d;
    return f;
}

void SetPaperFrames(DrawParams& p, DrawingDb* db) {
    PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    // Without page 0's information the rectangles stay as they were, but the frame switches below
    // are still applied.
    if (info) {
        const PaperFrames f = ComputePaperFrames(info->drawing, g_paperMargin);
        p.paperLeft = f.paper[0];
        p.paperTop = f.paper[1];
        p.paperRight = f.paper[2];
        p.paperBottom = f.paper[3];
        p.marginLeft = f.margin[0];
        p.marginTop = f.margin[1];
        p.marginRight = f.margin[2];
        p.marginBottom = f.margin[3];
    }
    // The "paper line display off" setting is only read here: a paint never
    // changes a user setting.
    const bool linesOff = g_sysParam.PAPERLINEDSPOFF != 0;
    if (g_paperMargin.papercolor > 0 && !linesOff) {
        p.paperFrame = 1;
        p.paperColor = g_paperMargin.papercolor;
    }
    if (g_paperMargin.color > 0 && !linesOff) {
        p.marginFrame = 1;
        p.marginColor = g_paperMargin.color;
    }
    // A temporary or overlay draw clears this again through SetOverlayDraw.
    p.fullPaint = 1;
    p.zero212 = 0.0;
    p.zero220 = 0.0;
}

int PatFillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    HGDIOBJ old = SelectObject(dc, brush);
    // Returns the PatBlt result, which is non-zero on success.
    const BOOL r = PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
    SelectObject(dc, old);
    return r;
}

namespace {

double DrawingScaleOf(DrawingDb* db) {
    PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    return info ? info->drawing.scale : 0.0;
}

// The common part of the full and tile paints: transform from the record's
// current slot (its scale divided by scaleDivisor), settings words, background
// colour, font and target.
void BuildPaintParams(DrawParams& p, PDBINFO* record, const RECT& rc, HWND window, HDC dc, double scaleDivisor) {
    BeginDrawParams(p);
    const ViewSlot& s = CurrentViewSlot(record);
    // Records whether the record's current slot is slot 1.
    p.viewSlot1 = record->curSlot == 1 ? 1 : 0;
    ApplyBackgroundColor(record->pDb, p);
    SetDrawSettingsWords(p);
    p.deviceMode = DRAW_DEVICE_DC;
    p.hwnd = window;
    p.hdc = dc;
    // The pixel centre is the middle of the client rectangle. Dividing the slot's scale shrinks
    // the picture: the full paint uses 1, a tile uses 3.
    SetDrawTransform(p, rc, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, s.ox, s.oy, s.scale / scaleDivisor,
                     DrawingScaleOf(record->pDb), VIS_COPIES_BOTH);
    p.word384 = 0;
    p.outsideView = 0;
    SetDrawFontName(p);
}

void SetRubberBandFrame(DrawParams& p) {
    // A rubber-band frame is drawn only while one is active and the last-position display setting
    // is on.
    if (!g_sysParam.bLastPosViewFg || !g_rubberActive) return;
    p.rubberBand = 1;
    p.rubberKind = 3;
    p.rubberBase[0] = g_rubberBase.x;
    p.rubberBase[1] = g_rubberBase.y;
    p.rubberBase[2] = g_rubberBase.z;
}

// The whole drawing of the record, set up for a paint: the common parameters, the paper and
// margin frames, the rubber-band frame, then the engine's draw of every element.
void DrawWholeDrawing(DrawParams& p, PDBINFO* record, const RECT& rc, HWND window, HDC dc, double scaleDivisor) {
    BuildPaintParams(p, record, rc, window, dc, scaleDivisor);
    SetPaperFrames(p, record->pDb);
    SetRubberBandFrame(p);
    p.drawType = DRAW_ALL;
    // MZioDrawPre is handed the block only after every field has been set up.
    MZioDrawPre(record->pDb, &p);
}

// Settings of a temporary or overlay database drawn over the picture.
void SetOverlayDraw(DrawParams& p, int overlay) {
    p.deviceMode = DRAW_DEVICE_DC;
    // Overlays must not redraw the paper or margin frames, do a full paint or draw the rubber band
    // over the drawing already painted.
    p.paperFrame = 0;
    p.marginFrame = 0;
    p.fullPaint = 0;
    p.word236 = 0;
    p.rubberBand = 0;
    p.outsideView = 0;
    p.overlay = overlay;
}

double Seconds(LONGLONG ticks) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    // Returns 0 when the counter frequency is not positive, so the log never divides by zero.
    return f.QuadPart > 0 ? static_cast<double>(ticks) / static_cast<double>(f.QuadPart) : 0.0;
}

}  // namespace

int PaintDrawingView(HWND window, PDBINFO* record, RenderSurface* surface) {
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    RECT rc;
    GetClientRect(window, &rc);
    PAINTSTRUCT ps;
    HDC paintDc = BeginPaint(window, &ps);
    // When BeginPaint fails, the paint still reports 1 but does not call EndPaint.
    if (!paintDc) return 1;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HDC memDc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    // Double buffering needs bit 0 of the display draw mode and a non-empty client area. If the DC
    // or bitmap cannot be created, drawing goes straight to the window.
    if ((g_sysParam.iDispDrawMode & 1) && w > 0 && h > 0) {
        memDc = CreateCompatibleDC(paintDc);
        bitmap = memDc ? CreateCompatibleBitmap(paintDc, w, h) : nullptr;
        if (bitmap) {
            oldBitmap = SelectObject(memDc, bitmap);
        } else if (memDc) {   // no bitmap: draw straight into the window
            DeleteDC(memDc);
            memDc = nullptr;
        }
    }
    HDC dc = memDc ? memDc : paintDc;
    DrawingDb* db = record ? record->pDb : nullptr;
    DrawParams p;
    if (record && db) {
        // The block must be built before the fill, because the fill takes p.bkColor from it.
        DrawWholeDrawing(p, record, rc, window, dc, 1.0);
        CBrushHandle bk(CreateSolidBrush(static_cast<COLORREF>(p.bkColor)));
        PatFillRect(dc, &rc, bk);
        MZioDrawAll(db, &p, surface);
        // The command's temporary database is drawn only over the drawing it belongs to.
        if (IsTempDbOfDrawing(db)) {
            if (DrawingDb* temp = GetTempDb()) {
                SetOverlayDraw(p, 1);
                MZioDrawPre(temp, &p);
                MZioDrawAll(temp, &p, surface);
            }
        }
        for (DrawingDb* over = GetFirstTempOverlayDb(db); over; over = GetNextTempOverlayDb(db)) {
            // The block is re-set for each overlay, because MZioDrawPre may change it.
            SetOverlayDraw(p, 1);
            MZioDrawPre(over, &p);
            MZioDrawAll(over, &p, surface);
        }
        if (g_gridOn) {
            // The grid is clipped to the visible window computed by SetDrawTransform;
            // SetOverlayDraw leaves that window untouched.
            const double ul[3] = {p.visLeft, p.visTop, 0.0};
            const double lr[3] = {p.visRight, p.visBottom, 0.0};
            DrawViewGrid(db, &p, ul, lr);
        }
    } else {
        CBrushHandle bk(CreateSolidBrush(GetDrawBkColor()));
        PatFillRect(dc, &rc, bk);
    }
    if (memDc) {
        // The bitmap is deselected before it is deleted, and the DC is deleted last.
        BitBlt(paintDc, rc.left, rc.top, w, h, memDc, 0, 0, SRCCOPY);
        SelectObject(memDc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memDc);
    }
    QueryPerformanceCounter(&t1);
    WriteLog(3, "Drawing Time 描画ﾀｲﾑ %lf(s)", Seconds(t1.QuadPart - t0.QuadPart));
    EndPaint(window, &ps);
    return 1;
}

int DrawLayerTileWindow(HWND window, WPARAM, LPARAM, PDBINFO* record, int paintIndex) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc) return 1;
    RECT rc;
    GetClientRect(window, &rc);
    // Example: a paintIndex of 103 gives tile 3.
    const int n = paintIndex - 100;
    const bool exists = record && TileExists(record, n);
    DrawingDb* db = record ? record->pDb : nullptr;
    DrawParams p;
    if (record && db) {
        DrawWholeDrawing(p, record, rc, window, dc, 3.0);
    }
    // A missing tile is filled plain grey. p.bkColor is read only when the block was built, and
    // the view background colour is used otherwise.
    if (exists) {
        CBrushHandle bk(CreateSolidBrush(record && db ? static_cast<COLORREF>(p.bkColor) : GetDrawBkColor()));
        FillRect(dc, &rc, bk);
    } else {
        CBrushHandle grey(CreateSolidBrush(RGB(128, 128, 128)));
        FillRect(dc, &rc, grey);
    }
    if (record && db) {
        if (record->tilesMode == 1) {
            // The tile's row of the page table names its page; pages need not
            // be numbered without gaps.
            p.pageSelect = 1;
            p.page = GetTilePage(record, n);
        } else if (record->tilesMode == 2) {
            p.overlay = 1;
            p.pageSelect = 1;
            p.page = record->tilePage;
            p.layerSelect = 1;
            p.layer = GetTileLayer(record, n);
        }
        // The drawing is drawn only into a tile that exists, but the temporary database is drawn
        // even into a grey tile.
        if (exists) MZioDraw(db, &p);
        if (IsTempDbOfDrawing(db)) {
            if (DrawingDb* temp = GetTempDb()) {
                SetOverlayDraw(p, 0);
                MZioDrawPre(temp, &p);
                MZioDraw(temp, &p);
            }
        }
    }
    // One extra byte keeps the text length below 257, so TextOutA never reads past the buffer.
    char caption[257] = {};
    if (record) GetTileCaption(record, n, 0, caption);
    // Character set 128 is the Windows Shift-JIS set.
    CFontHandle font(CreateFontA(12, 6, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 0x30, "System"));
    {
        // The caption is drawn on an opaque dark strip 20 pixels above the bottom edge. The scoped
        // selector puts the old font back before the font handle is released.
        CSelectObject selFont(dc, font);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(96, 96, 96));
        SetBkMode(dc, OPAQUE);
        TextOutA(dc, 5, rc.bottom - 20, caption, static_cast<int>(strnlen(caption, sizeof caption - 1)));
    }
    {
        CPenHandle dark(CreatePen(PS_SOLID, 0, RGB(96, 96, 96)));
        CSelectObject sel(dc, dark);
        // A dark outer rectangle and a white one just inside it form a one-pixel bevel along the
        // client edges.
        POINT outer[5] = {{0, 0}, {0, rc.bottom - 1}, {rc.right - 1, rc.bottom - 1}, {rc.right - 1, 0}, {0, 0}};
        Polyline(dc, outer, 5);
    }
    {
        CPenHandle white(CreatePen(PS_SOLID, 0, RGB(255, 255, 255)));
        CSelectObject sel(dc, white);
        POINT inner[5] = {{1, 1}, {1, rc.bottom - 2}, {rc.right - 2, rc.bottom - 2}, {rc.right - 2, 1}, {1, 1}};
        Polyline(dc, inner, 5);
    }
    EndPaint(window, &ps);
    return 1;
}
