/*
 * Answers the command modules' raster requests and the raster snap. HandleRasterRequest checks the
 * request block and hands it to a fresh CCadDbRaster, whose Dispatch picks a handler by request
 * type. Handlers work on the active view's drawing and return 0 when the drawing, its raster
 * header or a caller block is missing. Imports read a TIFF through s_rasread.dll into a
 * RasterHeader that replaces the drawing's previous one; the conversion helpers map between
 * drawing points and header pixels using the drawing scale. SnapPoint looks for a corner-like
 * pixel cluster in raster elements near the cursor; bit images are 1 bit per pixel, most
 * significant bit first, rows padded to 16-bit words.
 */
#include "document/CadDbRaster.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cmdhost/HostInterface.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/RequestCheck.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "document/CadDatabase.h"
#include "document/RasterHeader.h"
#include "document/RasterSnap.h"
#include "engine/DrawingRecords.h"
#include "engine/EngineDb.h"
#include "modules/s_rasread/TiffHead.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

namespace {

typedef int(WINAPI* HeadProc)(const void*, unsigned, TiffHead*);
typedef void*(WINAPI* BmpProc)(const void*, unsigned, unsigned*, unsigned*);

// Loads the library for one request and frees it when the holder goes out of scope.
struct LibraryHolder {
    HMODULE h;
    explicit LibraryHolder(const char* name) : h(LoadLibraryA(name)) {}
    ~LibraryHolder() {
        if (h) FreeLibrary(h);
    }
};

// Destroys the mark set on every return from SnapPoint.
struct MarkHolder {
    ElementMark* m = nullptr;
    ~MarkHolder() {
        if (m) MZioDestroyMark(m);
    }
};

DrawingDb* ActiveDb() {
    HWND view = GetActiveView();
    return view ? GetViewDb(view) : nullptr;
}

double DrawingScale(DrawingDb* db) {
    std::unique_ptr<PageInfo> info(new PageInfo());
    MZioGetDBInfo(info.get(), db);
    const double d = info->drawing.scale;
    // A zero or negative drawing scale is taken as 1.
    return d > 0 ? d : 1.0;
}

// The header with its image of the active drawing, or 0.
RasterHeader* ActiveHeader(DrawingDb** dbOut) {
    DrawingDb* db = ActiveDb();
    if (dbOut) *dbOut = db;
    // A header without an image or with a zero side counts as none.
    if (!db || !db->raster || !db->raster->image || !db->raster->width || !db->raster->height) return nullptr;
    return db->raster;
}

// A locked, zero-filled global block of n bytes, holding a copy of data when given.
void* GlobalCopy(const void* data, size_t n) {
    // At least one byte is allocated, so n == 0 still yields a block; the pointer stays locked and
    // is freed with FreeGlobalPointer.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n ? n : 1);
    if (!h) return nullptr;
    void* p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return nullptr;
    }
    if (data && n) std::memcpy(p, data, n);
    return p;
}

bool Bit(const uint8_t* bits, size_t stride, uint32_t w, uint32_t h, long col, long row) {
    // Pixels outside the image read as clear.
    if (col < 0 || row < 0 || col >= long(w) || row >= long(h)) return false;
    return (bits[stride * size_t(row) + size_t(col >> 3)] & (0x80 >> (col & 7))) != 0;
}

}  // namespace

void SizeRasterImport(const TiffHead& head, double paperWidth, double paperHeight, RasterHeader& h) {
    h.xFactor = h.yFactor = 1.0;
    // TIFF resolution unit 2 is the inch, with resolution xNum/xDen: 2000 pixels at 200/1 per inch
    // give 254 mm.
    if (head.unit == 2 && head.xNum && head.yNum && head.xDen && head.yDen) {
        h.widthMm = head.width * 25.4 / head.xNum * head.xDen;
        h.heightMm = head.height * 25.4 / head.yNum * head.yDen;
    } else if (head.unit == 3 && head.xNum && head.yNum) {
        h.widthMm = head.width * 10.0 / head.xNum;
        h.heightMm = head.height * 10.0 / head.yNum;
        h.xFactor = paperWidth / h.widthMm;
        h.yFactor = paperHeight / h.heightMm;
    } else {
        // Without a usable resolution the image is sized by its pixels.
        h.widthMm = head.width;
        h.heightMm = head.height;
    }
    // The image is centred on the origin: left edge at -width/2, top edge at +height/2.
    h.left = -h.widthMm / 2;
    h.top = h.heightMm / 2;
}

void RasterPointToPixel(const RasterHeader& h, double d, double x, double y, double& col, double& row) {
    const double W = h.width, H = h.height;
    // Drawing units times scale, divided by the factor, become millimetres and then pixels,
    // counted from the left edge and downward from the top; with 1000 pixels over 100 mm, factor 1
    // and scale 1, x = 0 gives column 500 and x = -50 column 0.
    const double c = x * d / h.xFactor * W / h.widthMm + W / 2;
    const double r = H / 2 - y * d / h.yFactor * H / h.heightMm;
    // Truncated, then negatives step down by one, so points left of or above the image give
    // negative pixels.
    col = std::trunc(c) - (c < 0 ? 1 : 0);
    row = std::trunc(r) - (r < 0 ? 1 : 0);
}

void RasterPixelToPoint(const RasterHeader& h, double d, double col, double row, double& x, double& y) {
    const double W = h.width, H = h.height;
    // The inverse for the pixel's top-left corner: column 500 in the example above gives x = 0.
    col = std::trunc(col);
    row = std::trunc(row);
    x = h.xFactor * (col * h.widthMm / W - h.widthMm / 2) / d;
    y = h.yFactor * h.heightMm * (0.5 - row / H) / d;
}

void RasterRectToPixels(const RasterHeader& h, double d, double p1[2], double p2[2]) {
    const double W = h.width, H = h.height;
    double col[2], row[2];
    const double* p[2] = {p1, p2};
    for (int i = 0; i < 2; ++i) {
        col[i] = std::trunc(p[i][0] * d / h.xFactor * W / h.widthMm) - std::trunc(-W / 2);
        row[i] = std::trunc(H / 2) - std::trunc(p[i][1] * d / h.yFactor * H / h.heightMm);
        // Both corners are clipped to the image, 0..W and 0..H, before going back to drawing
        // points.
        col[i] = std::fmin(std::fmax(col[i], 0.0), W);
        row[i] = std::fmin(std::fmax(row[i], 0.0), H);
    }
    double x[2], y[2];
    for (int i = 0; i < 2; ++i) RasterPixelToPoint(h, d, col[i], row[i], x[i], y[i]);
    // p1 becomes the left-top corner (smaller x, larger y) and p2 the right-bottom one, whatever
    // order the caller gave.
    p1[0] = std::fmin(x[0], x[1]);
    p1[1] = std::fmax(y[0], y[1]);
    p2[0] = std::fmax(x[0], x[1]);
    p2[1] = std::fmin(y[0], y[1]);
}

// counts is a 3 × 3 grid in row order with the centre at index 4; a cell is set when its count
// reaches threshold.
bool IsRasterCornerPattern(const int counts[9], int threshold) {
    bool set[9];
    int n = 0;
    for (int i = 0; i < 9; ++i) n += (set[i] = counts[i] >= threshold) ? 1 : 0;
    // The centre must be set and at most five cells may be.
    if (!set[4] || n >= 6) return false;
    if (n <= 2) return true;
    // With three cells set, true only when the two besides the centre form one of the listed index
    // pairs.
    if (n == 3) {
        static const int pairs[12][2] = {{0, 1}, {1, 2}, {0, 3}, {1, 3}, {1, 5}, {2, 5},
                                         {3, 6}, {3, 7}, {5, 7}, {6, 7}, {5, 8}, {7, 8}};
        for (const auto& p : pairs)
            if (set[p[0]] && set[p[1]]) return true;
        return false;
    }
    // Four or five: the centre and only edge neighbours.
    const int edges = set[1] + set[3] + set[5] + set[7];
    return edges == n - 1;
}

uint8_t* RotateRasterBits(const uint8_t* bits, uint32_t w, uint32_t h, int choice, uint32_t& nw, uint32_t& nh) {
    if (choice < 1 || choice > 3 || !bits || !w || !h) return nullptr;
    // Choices 1 and 2 swap the sides, 3 keeps them; pixel (row r, column c) goes to row c, column
    // h-1-r for 1, row w-1-c, column r for 2, and row h-1-r, column w-1-c for 3.
    nw = choice == 3 ? w : h;
    nh = choice == 3 ? h : w;
    // Rows are padded to whole 16-bit words: a width of 20 gives 4 bytes per row.
    const size_t s = size_t((w + 15) / 16) * 2, ns = size_t((nw + 15) / 16) * 2;
    // The result comes from calloc, so the caller releases it with free; bad input or no memory
    // gives null.
    uint8_t* out = static_cast<uint8_t*>(std::calloc(ns * nh != 0 ? ns * nh : 1, 1));
    if (!out) return nullptr;
    for (uint32_t r = 0; r < h; ++r) {
        const uint8_t* line = bits + s * r;
        for (uint32_t c = 0; c < w; ++c) {
            // White bytes are passed over whole.
            if (!(c & 7) && !line[c >> 3]) {
                // With the loop's increment this moves on to the next byte.
                c += 7;
                continue;
            }
            if (!(line[c >> 3] & (0x80 >> (c & 7)))) continue;
            uint32_t dc, dr;
            if (choice == 1) {
                dr = c;
                dc = h - 1 - r;
            } else if (choice == 2) {
                dr = w - 1 - c;
                dc = r;
            } else {
                dr = h - 1 - r;
                dc = w - 1 - c;
            }
            out[ns * dr + (dc >> 3)] |= uint8_t(0x80 >> (dc & 7));
        }
    }
    return out;
}

LRESULT CCadDbRaster::Dispatch(WPARAM, RasterRequest* r) {
    // RASTER_COUNT and RASTER_COUNT2 are answered alike; RASTER_NOTHING returns 1 and unknown
    // types 0.
    switch (r->type) {
    case RASTER_IMPORT: return ImportTiff(r);
    case RASTER_DELETE: return DeleteRasterElements(r);
    case RASTER_COUNT:
    case RASTER_COUNT2: return CountRasterElements(r);
    case RASTER_HEADER: return GetHeader(r);
    case RASTER_NOTHING: return 1;
    case RASTER_RECT_TO_PIXELS: return RectToPixels(r);
    case RASTER_POINT_TO_PIXEL: return PointToPixel(r);
    case RASTER_PIXEL_TO_POINT: return PixelToPoint(r);
    case RASTER_EXPAND: return ExpandData(r);
    case RASTER_COMPRESS: return CompressData(r);
    case RASTER_RENDER: return RenderRequest(r);
    default: return 0;
    }
}

int CCadDbRaster::ImportTiff(RasterRequest* r) {
    HWND view = GetActiveView();
    DrawingDb* db = view ? GetViewDb(view) : nullptr;
    // The module's block must be readable over byteCount before the reader sees it.
    if (!db || !r->data || !r->byteCount || !IsReadableBlock(r->data, r->byteCount)) return 0;
    std::unique_ptr<PageInfo> info(new PageInfo());
    MZioGetDBInfo(info.get(), db);

    LibraryHolder reader("s_rasread.dll");
    if (!reader.h) return 0;
    HeadProc head = reinterpret_cast<HeadProc>(GetProcAddress(reader.h, "GetHeadfromTIFF"));
    BmpProc bmp = reinterpret_cast<BmpProc>(GetProcAddress(reader.h, "GetBMPfromTIFF"));
    if (!head || !bmp) return 0;
    TiffHead th = {};
    if (!head(r->data, r->byteCount, &th)) return 0;
    unsigned w = 0, h = 0;
    void* image = bmp(r->data, r->byteCount, &w, &h);
    if (!image) return 0;

    RasterHeader* header = static_cast<RasterHeader*>(GlobalCopy(nullptr, sizeof(RasterHeader)));
    void* copy = header ? GlobalCopy(r->data, r->byteCount) : nullptr;
    if (!copy) {
        FreeGlobalPointer(header);
        FreeGlobalPointer(image);
        return 0;
    }
    header->tiffCopy = copy;
    header->tiffSize = r->byteCount;
    header->image = image;
    header->width = w;
    header->height = h;
    // The decoded bitmap's size replaces the header's before sizing.
    th.width = w;
    th.height = h;
    SizeRasterImport(th, info->drawing.paperWidth, info->drawing.paperHeight, *header);
    // A second import replaces the first.
    FreeRasterHeader(db);
    db->raster = header;
    SetDrawingModified(view);
    PostMessageA(GetMainWnd(), CWM_VIEW_REPAINT, 0, 0);
    return 1;
}

int CCadDbRaster::DeleteRasterElements(RasterRequest* r) {
    HWND view = GetActiveView();
    DrawingDb* db = view ? GetViewDb(view) : nullptr;
    if (!db) return 0;
    // Given an element, only that one is deleted; otherwise every raster element.
    if (r->data) {
        ElementRecord* e = static_cast<ElementRecord*>(r->data);
        DrawElementInViews(view, 0, e);
        MZioDeleteElement(e, db);
        SetDrawingModified(view);
        return 1;
    }
    ElementRecord buf;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e;) {
        if (buf.type == ELT_RASTER) {
            DrawElementInViews(view, 0, e);
            MZioDeleteElement(e, db);
            // The scan starts over after each deletion, since the deleted element can no longer
            // serve as the position.
            e = MZioReadElement(nullptr, 0, &buf, db);
        } else {
            e = MZioReadElement(e, 1, &buf, db);
        }
    }
    // The drawing is marked modified even when nothing was found.
    SetDrawingModified(view);
    return 1;
}

int CCadDbRaster::CountRasterElements(RasterRequest*) {
    DrawingDb* db = ActiveDb();
    if (!db) return 0;
    int n = 0;
    ElementRecord buf;
    for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db))
        if (buf.type == ELT_RASTER) ++n;
    return n;
}

int CCadDbRaster::GetHeader(RasterRequest* r) {
    RasterHeader* h = ActiveHeader(nullptr);
    if (!h || !r->point2 || !IsWritableBlock(r->point2, sizeof(RasterHeaderSummary))) return 0;
    RasterHeaderSummary* s = static_cast<RasterHeaderSummary*>(r->point2);
    // The caller gets the live header's address, not a copy.
    s->header = h;
    s->zero = 0;
    s->minusOne = -1;
    s->xFactor = h->xFactor;
    s->yFactor = h->yFactor;
    s->left = h->left;
    s->top = h->top;
    return 1;
}

int CCadDbRaster::RectToPixels(RasterRequest* r) {
    DrawingDb* db = nullptr;
    RasterHeader* h = ActiveHeader(&db);
    double* p2 = static_cast<double*>(r->point2);
    // Each point is two doubles, 16 bytes; the rectangle is converted in place.
    if (!h || !r->point1 || !p2 || !IsWritableBlock(r->point1, 16) || !IsWritableBlock(p2, 16)) return 0;
    RasterRectToPixels(*h, DrawingScale(db), r->point1, p2);
    return 1;
}

int CCadDbRaster::PointToPixel(RasterRequest* r) {
    DrawingDb* db = nullptr;
    RasterHeader* h = ActiveHeader(&db);
    if (!h || !r->point1 || !IsWritableBlock(r->point1, 16)) return 0;
    // The first two doubles are both input and output.
    RasterPointToPixel(*h, DrawingScale(db), r->point1[0], r->point1[1], r->point1[0], r->point1[1]);
    return 1;
}

int CCadDbRaster::PixelToPoint(RasterRequest* r) {
    DrawingDb* db = nullptr;
    RasterHeader* h = ActiveHeader(&db);
    if (!h || !r->point1 || !IsWritableBlock(r->point1, 16)) return 0;
    RasterPixelToPoint(*h, DrawingScale(db), r->point1[0], r->point1[1], r->point1[0], r->point1[1]);
    return 1;
}

int CCadDbRaster::ExpandData(RasterRequest* r) {
    DrawingDb* db = ActiveDb();
    if (!db || !r->data) return 0;
    return MZioExpandRstrData(db, static_cast<ElementRecord*>(r->data), 1);
}

int CCadDbRaster::CompressData(RasterRequest* r) {
    DrawingDb* db = ActiveDb();
    if (!db || !r->data) return 0;
    // The engine writes its output pointer into point2; its result is returned as it is.
    return MZioCompRstrData(db, static_cast<ElementRecord*>(r->data), 0, &r->point2);
}

LRESULT CCadDbRaster::RenderRequest(RasterRequest* r) {
    RasterRenderBlock* b = static_cast<RasterRenderBlock*>(r->data);
    if (!b || !IsReadableBlock(b, sizeof *b)) return 0;
    if (!b->bits || b->width <= 0 || b->height <= 0) return 0;
    // A module's record is checked before its blocks are read or written.
    const size_t source = size_t((b->width + 15) / 16) * 2 * size_t(b->height);
    if (!IsReadableBlock(b->bits, source)) return 0;
    if (b->buffer) {
        const size_t w = size_t(std::labs(long(b->right) - long(b->left)));
        const size_t h = size_t(std::labs(long(b->bottom) - long(b->top)));
        const bool inBounds = w <= 50 * size_t(g_rasterWorkSize.cx) && h <= 50 * size_t(g_rasterWorkSize.cy);
        // The buffer is checked for (w / 8 + 1) × (h + 1) bytes when the box is within 50 times
        // g_rasterWorkSize on both axes.
        if (inBounds && !IsWritableBlock(b->buffer, (w / 8 + 1) * (h + 1))) return 0;
    }
    // The rendered bitmap handle is the message result.
    return reinterpret_cast<LRESULT>(RenderRasterBitmap(*b));
}

int CCadDbRaster::SnapPoint(double x, double y, double out[3]) {
    uint8_t saved[60];
    // The caller's search filter is saved and put back right after the search, before any return.
    GetSearchFilter(0, saved);
    SearchFilter f = {};
    f.kind = 3;
    f.words[0] = 0x40000;
    f.words[1] = 0xFFFFFFFF;
    f.words[2] = 0xFFFF;
    f.words[3] = 0xFFFFFF;
    f.words[4] = 255;
    f.words[5] = 255;
    SetSearchFilter(0, &f);
    MarkHolder mark;
    const int found = GetElementsNearCursor(&mark.m);
    SetSearchFilter(0, saved);
    if (!found || !mark.m) return 0;
    // Cell sizes of 1 to 4 pixels are tried in turn, each with its own minimum count per cell.
    static const int kCell[4] = {1, 2, 3, 4};
    static const int kThreshold[4] = {1, 2, 6, 11};
    for (ElementRecord* e = MZioGetNextMark(nullptr, mark.m); e; e = MZioGetNextMark(e, mark.m)) {
        if (e->type != ELT_RASTER) continue;
        const RasterBody& rb = e->raster;
        if (!rb.pixels || rb.pixelWidth <= 0 || rb.pixelHeight <= 0 || rb.width <= 0 || rb.height <= 0) continue;
        const uint32_t W = uint32_t(rb.pixelWidth), H = uint32_t(rb.pixelHeight);
        const size_t stride = size_t((W + 15) / 16) * 2;
        // An element whose pixel block is smaller than stride × height is skipped.
        if (size_t(rb.pixelSize) < stride * H) continue;
        const uint8_t* bits = static_cast<const uint8_t*>(rb.pixels);
        // The point becomes pixel coordinates of the unrotated image: scaled by pixels per unit,
        // rotated by the element's angle, counted from the image centre with rows going down.
        const double u = W * (x - rb.x) / rb.width, v = H * (y - rb.y) / rb.height;
        const double sa = std::sin(rb.angle), ca = std::cos(rb.angle);
        const double cf = sa * v + ca * u + W / 2.0, rf = H / 2.0 - (ca * v - sa * u);
        if (cf < 0 || rf < 0 || cf >= W || rf >= H) continue;
        const long col0 = long(cf), row0 = long(rf);
        for (int i = 0; i < 15; ++i) {
            // Offsets run 0, -1, +1, -2, +2 up to ±7, so the nearest columns, and within each the
            // nearest rows, come first.
            const long dc = (i + 1) / 2 * (i % 2 ? -1 : 1);
            for (int j = 0; j < 15; ++j) {
                const long dr = (j + 1) / 2 * (j % 2 ? -1 : 1);
                const long c = col0 + dc, r = row0 + dr;
                if (!Bit(bits, stride, W, H, c, r)) continue;
                for (int k = 0; k < 4; ++k) {
                    const int n = kCell[k];
                    int counts[9] = {};
                    for (int cy = 0; cy < 3; ++cy)
                        for (int cx = 0; cx < 3; ++cx) {
                            // The 3 × 3 grid of n × n cells is centred on the pixel: for n = 2 the
                            // cells start at c-3, c-1 and c+1.
                            const long left = c - n / 2 + (cx - 1) * n, top = r - n / 2 + (cy - 1) * n;
                            for (int py = 0; py < n; ++py)
                                for (int px = 0; px < n; ++px)
                                    counts[cy * 3 + cx] += Bit(bits, stride, W, H, left + px, top + py);
                        }
                    if (!IsRasterCornerPattern(counts, kThreshold[k])) continue;
                    // The first match gives the pixel's centre across and its lower edge along the
                    // height, rotated back and moved to the element's position.
                    const double lx = rb.width * (c - W / 2.0 + 0.5) / W;
                    const double ly = (H / 2.0 - r - 1) * rb.height / H;
                    out[0] = rb.x + lx * ca - ly * sa;
                    out[1] = rb.y + lx * sa + ly * ca;
                    out[2] = 0;
                    return 1;
                }
            }
        }
    }
    return 0;
}

LRESULT HandleRasterRequest(HWND, WPARAM wParam, LPARAM lParam) {
    RasterRequest* r = reinterpret_cast<RasterRequest*>(lParam);
    // The request block must be writable before any handler reads it.
    if (!r || !IsWritableBlock(r, sizeof *r)) return 0;
    CCadDbRaster raster;
    return raster.Dispatch(wParam, r);
}

int SnapToRasterPoint(HWND, const double point[3], double out[3]) {
    if (!point || !out) return 0;
    CCadDbRaster raster;
    // Only x and y of the point are used.
    return raster.SnapPoint(point[0], point[1], out);
}
