// Drawing a database into a device context with GDI.
#include "engine/db/Database.h"
#include "engine/db/EngineState.h"
#include "engine/db/Geometry.h"
#include "engine/db/MarkImpl.h"
#include "engine/db/Placement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

using namespace kelvora_engine;

namespace {

bool ParamsOk(const DrawParams* p)
{
    // The size field must equal this build's DrawParams size exactly. The scale must be finite and
    // positive, because Px and PenPixels multiply by it and the constructor divides by it.
    return p && !IsBadReadPtr(p, sizeof(DrawParams)) && p->size == int32_t(sizeof(DrawParams)) &&
           std::isfinite(p->scale) && p->scale > 0 && std::isfinite(p->originX) && std::isfinite(p->originY);
}

using Placement = Affine;

// The pen of the paper, margin and rubber-band frames: one pixel in every line-width mode.
constexpr int kFramePen = -1;

// Holds the GDI state of one draw and must live only for that draw. The constructor saves the DC
// and sets the clip, ROP and null brush. The destructor restores the DC and deletes every pen and
// font the caches created.
class Renderer {
public:
    Renderer(Database& d, const DrawParams& p, HDC dc) : m_d(d), m_p(p), m_dc(dc)
    {
        PageInfo* info = d.Info(0);
        m_info = info;
        m_drawingScale = info->drawing.scale > 0 ? info->drawing.scale : 1.0;
        // The background is masked to 24 bits so it can be XORed with pen colours in Rgb.
        m_bk = COLORREF(p.bkColor) & 0xFFFFFF;
        // Placements for pages 0..kMaxPage are computed once per draw instead of once per element.
        for (int page = 0; page <= kMaxPage; ++page) m_place[page] = PlacementOf(page);
        m_saved = SaveDC(dc);
        IntersectClipRect(dc, p.rect.left, p.rect.top, p.rect.right, p.rect.bottom);
        if (p.xorDraw) SetROP2(dc, R2_XORPEN);
        SetBkMode(dc, TRANSPARENT);
        m_nullBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        // The visible window in model units, with a margin for wide pens.
        const double margin = 4 / p.scale;
        m_view[0] = std::min(p.visLeft, p.visRight) - margin;
        m_view[2] = std::max(p.visLeft, p.visRight) + margin;
        m_view[1] = std::min(p.visTop, p.visBottom) - margin;
        m_view[3] = std::max(p.visTop, p.visBottom) + margin;
        // Without a usable visible window, the device rectangle is mapped back through Px's
        // inverse, x = (px - centerX) / scale - originX, with y flipped.
        if (!(m_view[2] > m_view[0]) || !(m_view[3] > m_view[1])) {   // no visible window given: the rectangle's
            m_view[0] = (p.rect.left - p.centerX) / p.scale - p.originX - margin;
            m_view[2] = (p.rect.right - p.centerX) / p.scale - p.originX + margin;
            m_view[1] = (p.centerY - p.rect.bottom) / p.scale - p.originY - margin;
            m_view[3] = (p.centerY - p.rect.top) / p.scale - p.originY + margin;
        }
    }

    ~Renderer()
    {
        SelectObject(m_dc, m_nullBrush);
        RestoreDC(m_dc, m_saved);
        for (auto& [key, pen] : m_pens) DeleteObject(pen);
        for (auto& [key, font] : m_fonts) DeleteObject(font);
    }

    void Frames()
    {
        if (m_p.paperFrame)
            Rect(m_p.paperLeft, m_p.paperTop, m_p.paperRight, m_p.paperBottom, m_p.paperColor);
        if (m_p.marginFrame)
            Rect(m_p.marginLeft, m_p.marginTop, m_p.marginRight, m_p.marginBottom, m_p.marginColor);
        if (m_p.rubberBand) {
            // rubberKind 3 draws in colour index 2, others in 1. LineTo stops one pixel short, so
            // each arm covers -4..+4 around the base.
            Select(m_p.rubberKind == 3 ? 2 : 1, 0, kFramePen);
            POINT c = Px({m_p.rubberBase[0], m_p.rubberBase[1]});
            MoveToEx(m_dc, c.x - 4, c.y, nullptr);
            LineTo(m_dc, c.x + 5, c.y);
            MoveToEx(m_dc, c.x, c.y - 4, nullptr);
            LineTo(m_dc, c.x, c.y + 5);
        }
    }

    bool Selected(const ElementRecord* e) const
    {
        if (m_p.pageSelect && e->page != m_p.page) return false;
        if (m_p.layerSelect && e->layer != m_p.layer) return false;
        return m_d.Displayed(e);
    }

    void Element(const ElementRecord* e)
    {
        // An out-of-range page falls back to page 0's placement.
        const int page = e->page >= 0 && e->page <= kMaxPage ? e->page : 0;
        const Placement& pl = m_place[page];
        if (e->type == ELT_LINE && pl.identity) {   // the common case, without allocations
            const double x1 = e->line.x1, y1 = e->line.y1, x2 = e->line.x2, y2 = e->line.y2;
            // The line's bounding box is culled against the view. This is valid only because the
            // placement is identity, so raw and displayed coordinates match.
            if (std::max(x1, x2) < m_view[0] || std::min(x1, x2) > m_view[2] || std::max(y1, y2) < m_view[1] ||
                std::min(y1, y2) > m_view[3])
                return;
            SelectFor(e);
            const POINT ab[2] = {Px({x1, y1}), Px({x2, y2})};
            // A two-point Polyline of equal points draws nothing, so a one-pixel LineTo stands in.
            if (ab[0].x == ab[1].x && ab[0].y == ab[1].y) {   // a dot: one pixel
                MoveToEx(m_dc, ab[0].x, ab[0].y, nullptr);
                LineTo(m_dc, ab[0].x + 1, ab[0].y);
                return;
            }
            Polyline(m_dc, ab, 2);   // the pixels of MoveToEx and LineTo, in one call
            return;
        }
        // m_prims is reused across elements to keep its capacity. Elements with no bounds are not
        // drawn, and the box is in raw coordinates, so culling is skipped under a placement.
        m_prims.clear();
        Primitives(e, m_prims);
        double box[4];
        if (!PrimBounds(m_prims, box)) return;
        if (pl.identity && (box[2] < m_view[0] || box[0] > m_view[2] || box[3] < m_view[1] || box[1] > m_view[3]))
            return;
        if (e->type == ELT_RASTER) {
            Raster(e, pl);
            return;
        }
        for (const Prim& p : m_prims) Primitive(p, pl, e);
    }

private:
    Placement PlacementOf(int page) const { return DisplayOf(m_d, page); }

    POINT Px(Vec2 v) const
    {
        // Model y grows upward and device y downward, hence the minus. Example: centerX 100,
        // originX 0, scale 2 and x 10 give pixel 120.
        double x = m_p.centerX + (v.x + m_p.originX) * m_p.scale;
        double y = m_p.centerY - (v.y + m_p.originY) * m_p.scale;
        // The clamp keeps lround within LONG for far-off points.
        x = std::clamp(x, -1.0e7, 1.0e7);
        y = std::clamp(y, -1.0e7, 1.0e7);
        return {LONG(std::lround(x)), LONG(std::lround(y))};
    }

    int ColorIndex(const ElementRecord* e) const
    {
        if (m_p.colorOverride) return m_p.overrideColor;
        if (e->displayFlags & ELEMENT_HIGHLIGHTED) {
            int h = e->hiliteColor;
            // Highlight values above 257 are shifted down by 257, so 260 becomes 3. Anything left
            // outside 1..256 falls back to the engine's highlight colour.
            if (h > 257) h -= 257;
            return (h > 0 && h <= 256) ? h : State().highlightColor;
        }
        return e->type == ELT_TEXT ? e->text.color : e->style.color;
    }

    COLORREF Rgb(int index) const
    {
        if (index < 0 || index >= kColorCount) index = 1;
        const ColorRecord& c = m_info->colors[index];
        COLORREF rgb = RGB(c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
        // In XOR mode, drawing over the background gives bk ^ (rgb ^ bk) = rgb, and drawing the
        // same line twice restores the pixels.
        return m_p.xorDraw ? (rgb ^ m_bk) : rgb;
    }

    bool Styled(const ElementRecord* e) const
    {
        return e->type != ELT_TEXT && e->type != ELT_THREE_POINT && e->type != ELT_FIGURE_HEADER &&
               !IsGroupType(e->type);
    }

    void SelectFor(const ElementRecord* e)
    {
        const bool styled = Styled(e);
        Select(ColorIndex(e), styled ? e->style.lineType : 0, styled ? e->style.lineWidth : 0);
    }

    // The pixel width of a pen of the given paper width (millimetres), as the
    // line-width word asks.
    int PenPixels(double mm) const
    {
        switch (m_p.lineWidthSize) {
        case LINE_WIDTH_ONE_PIXEL:
            return 1;
        case LINE_WIDTH_MODERATE: {
            // One pixel for each quarter millimetre, from one to four whatever the zoom:
            // the usual thin pens (up to 0.35 mm) stay one pixel, 0.5 mm draws two,
            // 0.7 mm three, a millimetre and more four.
            const double px = mm / 0.25;
            return std::isfinite(px) ? std::clamp(int(px + 0.5), 1, 4) : 1;
        }
        default: {
            // Paper millimetres are divided by the drawing scale and multiplied by the view scale,
            // then clamped to 1..64. Example: 0.5 mm at drawing scale 1 and view scale 4 gives 2
            // pixels.
            const double px = mm / m_drawingScale * m_p.scale;
            return std::isfinite(px) ? std::clamp(int(px + 0.5), 1, 64) : 1;
        }
        }
    }

    void Select(int colorIndex, int lineType, int widthIndex)
    {
        const COLORREF rgb = Rgb(colorIndex);
        // An index outside the pen table, such as kFramePen, gives a one-pixel pen. Out-of-range
        // line types are treated as solid.
        const int width = widthIndex >= 0 && widthIndex < kPenWidthCount ? PenPixels(m_info->penWidths[widthIndex]) : 1;
        if (lineType < 0 || lineType >= kLineStyleCount) lineType = 0;
        m_rgb = rgb;
        const auto key = std::make_tuple(rgb, lineType, width);
        // m_rgb is updated even when the pen is unchanged, because Text takes its colour from it.
        if (key == m_current) return;
        m_current = key;
        // A solid line one pixel wide (most of a drawing) takes the DC pen: a change of
        // colour is then a colour set on the device context, with no pen to find or select.
        if (width == 1 && (lineType == 0 || m_info->lineStyles[lineType].dashCount <= 0)) {
            if (!m_dcPenIn) {
                SelectObject(m_dc, GetStockObject(DC_PEN));
                m_dcPenIn = true;
            }
            SetDCPenColor(m_dc, rgb);
            return;
        }
        // Another pen is about to be selected, so the DC pen is no longer in.
        m_dcPenIn = false;
        auto it = m_pens.find(key);
        HPEN pen;
        if (it != m_pens.end()) {
            pen = it->second;
        } else {
            pen = MakePen(rgb, lineType, width);
            m_pens.emplace(key, pen);
        }
        SelectObject(m_dc, pen);
    }

    HPEN MakePen(COLORREF rgb, int lineType, int width)
    {
        const LineStyleRecord& ls = m_info->lineStyles[lineType];
        if (lineType == 0 || ls.dashCount <= 0) {
            HPEN pen = CreatePen(PS_SOLID, width, rgb);
            return pen ? pen : static_cast<HPEN>(GetStockObject(BLACK_PEN));
        }
        DWORD dashes[16];
        // The dash count is rounded down to even and capped at 16, with 1 becoming 2: a count of 5
        // uses 4 dashes. Dash lengths scale like pen widths and are clamped to 1..4096 pixels.
        const int n = std::min(16, ls.dashCount & ~1 ? ls.dashCount & ~1 : 2);
        for (int i = 0; i < n; ++i) {
            const double px = ls.dashes[i] / m_drawingScale * m_p.scale;
            dashes[i] = DWORD(std::isfinite(px) ? std::clamp(px, 1.0, 4096.0) : 1.0);
        }
        LOGBRUSH lb{BS_SOLID, rgb, 0};
        HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, width, &lb, n, dashes);
        // If the geometric pen fails, a plain one-pixel dash is used, and the stock black pen is
        // the last resort.
        if (!pen) pen = CreatePen(PS_DASH, 1, rgb);
        return pen ? pen : static_cast<HPEN>(GetStockObject(BLACK_PEN));
    }

    void Rect(double l, double t, double r, double b, int color)
    {
        Select(color, 0, kFramePen);
        // The first corner is repeated to close the outline.
        POINT pts[5] = {Px({l, t}), Px({r, t}), Px({r, b}), Px({l, b}), Px({l, t})};
        Polyline(m_dc, pts, 5);
    }

    void Primitive(const Prim& p, const Placement& pl, const ElementRecord* top)
    {
        // A primitive's own record, for example a group member, supplies colour and style;
        // otherwise the top element does.
        const ElementRecord* e = p.element ? p.element : top;
        SelectFor(e);
        switch (p.kind) {
        case Prim::SEGMENT: {
            POINT a = Px(pl.Apply(p.a)), b = Px(pl.Apply(p.b));
            MoveToEx(m_dc, a.x, a.y, nullptr);
            LineTo(m_dc, b.x, b.y);
            break;
        }
        case Prim::POINT: {
            POINT c = Px(pl.Apply(p.a));
            const int r = m_p.pointSize ? 3 : 1;
            MoveToEx(m_dc, c.x - r, c.y, nullptr);
            LineTo(m_dc, c.x + r + 1, c.y);
            MoveToEx(m_dc, c.x, c.y - r, nullptr);
            LineTo(m_dc, c.x, c.y + r + 1);
            break;
        }
        case Prim::ARC: {
            const double rpx = p.r * m_p.scale * pl.Scale();
            const double sweep = p.a1 - p.a0;
            // Steps are half the pixel radius per full turn, clamped to 8..720, scaled by the
            // fraction of the turn swept, plus 2. Example: a full circle of 100 pixel radius gives
            // 52 segments and 53 points.
            int n = int(std::clamp(rpx / 2, 8.0, 720.0) * sweep / (2 * kPi)) + 2;
            n = std::clamp(n, 2, 1440);
            m_pts.resize(n + 1);
            for (int i = 0; i <= n; ++i) {
                const double a = p.a0 + sweep * i / n;
                m_pts[i] = Px(pl.Apply({p.c.x + p.r * std::cos(a), p.c.y + p.r * std::sin(a)}));
            }
            Polyline(m_dc, m_pts.data(), n + 1);
            break;
        }
        case Prim::TEXT:
            Text(e, pl);
            break;
        }
    }

    void Text(const ElementRecord* e, const Placement& pl)
    {
        if (e->type != ELT_TEXT || !e->text.string || !*e->text.string) return;
        // A height of zero or less uses 2.5 units. Text smaller than one pixel or taller than 4000
        // is skipped.
        const double h = (e->text.height > 0 ? e->text.height : 2.5) * m_p.scale * pl.Scale();
        if (!(h >= 1) || h > 4000) return;
        const double aspect = e->text.aspect > 0 ? e->text.aspect : 1.0;
        const int height = int(h + 0.5);
        const int width = std::max(1, int(h * aspect * 0.5 + 0.5));
        // Escapement is in tenths of a degree and includes the page rotation, wrapped below 3600.
        const int escapement = int(std::lround((e->text.angle + pl.Rotation()) * 1800 / kPi)) % 3600;
        char face[LF_FACESIZE];
        const char* name = e->text.fontName[0] ? e->text.fontName : m_p.fontName;
        // The face name is cut to LF_FACESIZE - 1 bytes so CreateFontA gets a terminated string.
        size_t n = strnlen(name, LF_FACESIZE - 1);
        std::memcpy(face, name, n);
        face[n] = '\0';
        const auto key = std::make_tuple(height, width, escapement, std::string(face));
        HFONT font;
        auto it = m_fonts.find(key);
        if (it != m_fonts.end()) {
            font = it->second;
        } else {
            // A failed creation stores a null handle, so the same key is not retried in this draw.
            font = CreateFontA(-height, width, escapement, escapement, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face);
            m_fonts.emplace(key, font);
        }
        if (!font) return;
        // The text colour is only set when it differs from the last one set on the DC.
        if (m_rgb != m_textRgb) {   // set only when a text needs it
            SetTextColor(m_dc, m_rgb);
            m_textRgb = m_rgb;
        }
        HGDIOBJ old = SelectObject(m_dc, font);
        UINT align = SetTextAlign(m_dc, TA_LEFT | TA_BOTTOM);
        POINT o = Px(pl.Apply({e->text.x, e->text.y}));
        // Extra spacing is in model units, scaled to pixels; negatives count as 0. It is reset
        // after output so later text is unaffected.
        const int spacing = int(std::max(0.0, e->text.spacing) * m_p.scale);
        SetTextCharacterExtra(m_dc, spacing);
        const std::string s(e->text.string, strnlen(e->text.string, kTextStringSize - 1));
        TextOutA(m_dc, o.x, o.y, s.c_str(), int(s.size()));
        SetTextCharacterExtra(m_dc, 0);
        SetTextAlign(m_dc, align);
        SelectObject(m_dc, old);
    }

    // A raster's pixels, when they are a 24-bit bottom-up image of its size.
    // The set bits of the 1-bit rows, in the element's colour: each run of
    // set bits in a row is one filled quadrilateral of the turned image.
    void Raster(const ElementRecord* e, const Placement& pl)
    {
        const RasterBody& r = e->raster;
        const int w = r.pixelWidth, h = r.pixelHeight;
        if (!r.pixels || w <= 0 || h <= 0) return;
        // Rows are padded to whole 16-bit words: a width of 20 pixels gives 4 bytes per row. The
        // buffer must hold stride times height bytes.
        const size_t stride = size_t((w + 15) / 16) * 2;
        if (r.pixelSize <= 0 || size_t(r.pixelSize) < stride * size_t(h)) return;
        const double pw = r.width / w, ph = r.height / h;
        const double ca = std::cos(r.angle), sa = std::sin(r.angle);
        // Maps a grid corner (col, row) to device pixels. The image is centred on (r.x, r.y) with
        // row 0 at its top, turned by the raster's angle and then by the placement.
        auto at = [&](double col, double row) {
            const double u = col * pw - r.width / 2, v = r.height / 2 - row * ph;
            return Px(pl.Apply({r.x + u * ca - v * sa, r.y + u * sa + v * ca}));
        };
        const COLORREF rgb = Rgb(ColorIndex(e));
        HBRUSH brush = CreateSolidBrush(rgb);
        HPEN pen = CreatePen(PS_SOLID, 1, rgb);
        HGDIOBJ oldBrush = SelectObject(m_dc, brush);
        HGDIOBJ oldPen = SelectObject(m_dc, pen);
        const int oldRop = SetROP2(m_dc, m_p.xorDraw ? R2_XORPEN : R2_COPYPEN);
        const uint8_t* bits = static_cast<const uint8_t*>(r.pixels);
        for (int row = 0; row < h; ++row) {
            const uint8_t* line = bits + stride * size_t(row);
            for (int col = 0; col < w;) {
                // Bits are read most significant first within each byte.
                if (!(line[col >> 3] & (0x80 >> (col & 7)))) {
                    ++col;
                    continue;
                }
                int end = col + 1;
                while (end < w && (line[end >> 3] & (0x80 >> (end & 7)))) ++end;
                POINT q[4] = {at(col, row), at(end, row), at(end, row + 1), at(col, row + 1)};
                Polygon(m_dc, q, 4);
                col = end;
            }
        }
        SetROP2(m_dc, oldRop);
        SelectObject(m_dc, oldPen);
        SelectObject(m_dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        // The shared pen was replaced and restored behind Select's back, so its cached key is
        // reset to force the next Select to reselect.
        m_current = std::make_tuple(COLORREF(0xFFFFFFFF), -1, -1);
        m_dcPenIn = false;
    }

    Database& m_d;
    const DrawParams& m_p;
    HDC m_dc;
    PageInfo* m_info;
    double m_drawingScale;
    COLORREF m_bk;
    Placement m_place[kPageCount];
    double m_view[4];
    int m_saved;
    HGDIOBJ m_nullBrush;
    std::vector<Prim> m_prims;
    std::vector<POINT> m_pts;
    std::map<std::tuple<COLORREF, int, int>, HPEN> m_pens;
    std::map<std::tuple<int, int, int, std::string>, HFONT> m_fonts;
    std::tuple<COLORREF, int, int> m_current{0xFFFFFFFF, -1, -1};
    bool m_dcPenIn = false;              // the DC pen is the selected pen
    COLORREF m_rgb = 0;                  // colour of the current element
    COLORREF m_textRgb = 0xFFFFFFFF;     // text colour set on the device context
};

int Draw(DrawingDb* db, DrawParams* params, RenderSurface* surface)
{
    Database* d = FromBlock(db);
    if (!d || !ParamsOk(params)) return 0;
    HDC dc = nullptr;
    bool release = false;
    if (params->deviceMode == DRAW_DEVICE_DC) {
        dc = params->hdc;
    } else if (params->deviceMode == DRAW_DEVICE_WINDOW && params->hwnd && IsWindow(params->hwnd)) {
        dc = GetDC(params->hwnd);
        release = true;
    }
    if (!dc) return 0;
    if (surface && !IsBadWritePtr(surface, sizeof *surface)) {
        surface->drawDc = dc;
        surface->hwnd = params->hwnd;
        surface->client = params->rect;
    }
    {
        Renderer r(*d, *params, dc);
        switch (params->drawType) {
        case DRAW_ALL:
            r.Frames();
            for (ElementRecord* e = d->first; e; e = e->next)
                if (r.Selected(e)) r.Element(e);
            break;
        case DRAW_ELEMENT: {
            ElementRecord* e = params->element;
            // Only a live element of this database is drawn.
            if (e && OwnerOf(e) == d && IsLive(e)) r.Element(e);
            break;
        }
        case DRAW_MARK:
            if (MarkImpl* m = MarkFrom(params->mark); m && m->Owner() == d) {
                for (void* item : m->Items()) {
                    // Link marks hold undo records, so the element is taken from each record.
                    ElementRecord* e = m->IsLinkMark() ? static_cast<UndoRecord*>(item)->element
                                                       : static_cast<ElementRecord*>(item);
                    if (e && OwnerOf(e) == d && IsLive(e)) r.Element(e);
                }
            }
            break;
        case DRAW_RECORDS: {
            const ElementRecord* recs = params->records;
            const int n = params->value;
            if (!recs || n <= 0 || IsBadReadPtr(recs, size_t(n) * sizeof(ElementRecord))) break;
            for (int i = 0; i < n; ++i) {
                ElementRecord copy;
                // Only the data part of each caller record is copied and the rest zeroed.
                // Unreadable text strings are dropped, and figure references are skipped.
                std::memcpy(&copy, &recs[i], kElementDataSize);
                std::memset(reinterpret_cast<uint8_t*>(&copy) + kElementDataSize, 0,
                            sizeof copy - kElementDataSize);   // no links: a record stands alone
                if (copy.type == ELT_TEXT && copy.text.string && IsBadStringPtrA(copy.text.string, kTextStringSize))
                    copy.text.string = nullptr;
                if (copy.type == ELT_FIGURE_REF) continue;
                r.Element(&copy);
            }
            break;
        }
        default:
            break;
        }
    }
    if (release) {
        ReleaseDC(params->hwnd, dc);
        // The window's DC is gone: the surface must not name it any longer.
        if (surface && !IsBadWritePtr(surface, sizeof *surface) && surface->drawDc == dc) surface->drawDc = nullptr;
    }
    return 1;
}

}  // namespace

// This validates the database and parameters only; nothing is drawn.
int MZioDrawPre(DrawingDb* db, DrawParams* params)
{
    return (FromBlock(db) && ParamsOk(params)) ? 1 : 0;
}

// The same as MZioDrawAll, without reporting the surface.
int MZioDraw(DrawingDb* db, DrawParams* params) { return Draw(db, params, nullptr); }

int MZioDrawAll(DrawingDb* db, DrawParams* params, RenderSurface* surface)
{
    return Draw(db, params, surface);
}
