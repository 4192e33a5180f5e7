/*
 * Draws built symbol elements with GDI, either shifted into a palette cell with y flipped or in
 * the caller's own mapping, and shortens long names for cell captions. For each element, DrawOne
 * makes a pen from the element's line type, width code and colour number, draws according to the
 * element type, and deletes the pen, so no GDI object outlives a call. Both public loops switch to
 * transparent background mode and restore the old mode afterwards.
 */
#include "inhouse/SymbolDraw.h"

#include "core/StrUtil.h"

#include <cmath>
#include <cstring>

namespace {

const char kSymbolFontFace[] = "ＭＳ Ｐゴシック";

// Colour numbers outside 0 to 256, -1 (not given) included, draw black rather than index past the
// table.
COLORREF ColorOf(const COLORREF* colors, int number) {
    return number >= 0 && number < kSymbolColorCount ? colors[number] : RGB(0, 0, 0);
}

int PenStyleOf(int lineType) {
    switch (lineType) {
    case 1:
        return PS_DOT;
    case 2: case 3: case 4: case 9:
        return PS_DASH;
    case 5: case 6: case 11: case 12:
        return PS_DASHDOT;
    case 7: case 8: case 10: case 13: case 14: case 15:
        return PS_DASHDOTDOT;
    default:
        return PS_SOLID;
    }
}

// A GDI width of 0 is the one-pixel pen whatever the mapping; only codes 1, 8 and 2 widen it.
int PenWidthOf(int widthCode) {
    switch (widthCode) {
    case 1: case 8:
        return 2;
    case 2:
        return 4;
    default:
        return 0;
    }
}

// Maps symbol points to device points: shifted into a palette cell, or as they are.
struct Mapper {
    int ox, oy;
    bool shift;
    POINT operator()(double x, double y) const {
        if (!shift)
            return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
        // Example: ox 3, oy 23 and symbol point (10, 5) give (3 + 48 + 10, 23 + 43 - 5) = (61,
        // 61), so y grows upward in the symbol and downward on the device.
        return POINT{static_cast<LONG>(std::lround(ox + 48 + x)), static_cast<LONG>(std::lround(oy + 43 - y))};
    }
    int YSign() const { return shift ? -1 : 1; }
};

// Selects an object for its scope and puts the previous one back on exit, so the font or brush is
// no longer selected when it is deleted.
class GdiSelect {
public:
    GdiSelect(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(SelectObject(dc, obj)) {}
    ~GdiSelect() { SelectObject(m_dc, m_old); }
    GdiSelect(const GdiSelect&) = delete;
    GdiSelect& operator=(const GdiSelect&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

void DrawArcBetween(HDC dc, const Mapper& map, double cx, double cy, double r, double a1, double a2) {
    const POINT c = map(cx, cy);
    const int ir = static_cast<int>(std::lround(std::fabs(r)));
    // The end points lie on the circle at the two angles, in radians; with equal angles, as a
    // circle passes them, GDI draws the whole ellipse.
    const POINT p1 = map(cx + r * std::cos(a1), cy + r * std::sin(a1));
    const POINT p2 = map(cx + r * std::cos(a2), cy + r * std::sin(a2));
    // GDI turns counter-clockwise on the device; with y pointing down that is
    // clockwise in the symbol, so the shifted form runs from the end to the start.
    const bool yDown = map.YSign() < 0;
    Arc(dc, c.x - ir, c.y - ir, c.x + ir, c.y + ir, yDown ? p2.x : p1.x, yDown ? p2.y : p1.y,
        yDown ? p1.x : p2.x, yDown ? p1.y : p2.y);
}

void DrawText(HDC dc, const Mapper& map, const ElementRecord& e, const COLORREF* colors) {
    if (!e.text.string)
        return;
    const int height = static_cast<int>(std::lround(e.text.height));
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kSymbolFontFace);
    if (!font)
        return;
    {
        GdiSelect select(dc, font);
        const COLORREF oldColor = SetTextColor(dc, ColorOf(colors, e.text.color));
        // The element's point becomes the bottom-left corner of the text box.
        const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
        const POINT p = map(e.text.x, e.text.y);
        // At most 40 bytes are written, the size of a figure's text field.
        TextOutA(dc, p.x, p.y, e.text.string, static_cast<int>(strnlen(e.text.string, 40)));
        SetTextAlign(dc, oldAlign);
        SetTextColor(dc, oldColor);
    }
    DeleteObject(font);
}

void DrawEllipse(HDC dc, const Mapper& map, const ElementRecord& e, const COLORREF* colors) {
    // The radius is the distance of the second point from the centre.
    const double r = std::hypot(e.ellipse.ax - e.ellipse.cx, e.ellipse.ay - e.ellipse.cy);
    const POINT c = map(e.ellipse.cx, e.ellipse.cy);
    const int rx = static_cast<int>(std::lround(r));
    const int ry = static_cast<int>(std::lround(r * e.ellipse.ratio));
    // The ellipse is filled with the background colour, covering whatever lies beneath it; its
    // outline uses the element's pen.
    HBRUSH fill = CreateSolidBrush(colors[0]);
    if (!fill)
        return;
    {
        GdiSelect select(dc, fill);
        // The + 1 takes in the right and bottom edge that GDI leaves outside the shape.
        Ellipse(dc, c.x - rx, c.y - ry, c.x + rx + 1, c.y + ry + 1);
    }
    DeleteObject(fill);
}

void DrawOne(HDC dc, const Mapper& map, const ElementRecord& e, const COLORREF* colors, bool withEllipse) {
    HPEN pen = SelectElementPen(e, colors);
    if (!pen)
        return;
    GdiSelect select(dc, pen);
    switch (e.type) {
    case ELT_LINE: {
        const POINT a = map(e.line.x1, e.line.y1);
        const POINT b = map(e.line.x2, e.line.y2);
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
        break;
    }
    case ELT_POINT: {
        const POINT p = map(e.point.x, e.point.y);
        MoveToEx(dc, p.x + 2, p.y + 2, nullptr);
        LineTo(dc, p.x - 2, p.y - 2);
        MoveToEx(dc, p.x + 2, p.y - 2, nullptr);
        LineTo(dc, p.x - 2, p.y + 2);
        break;
    }
    case ELT_CIRCLE:
        DrawArcBetween(dc, map, e.circle.cx, e.circle.cy, e.circle.radius, 0.0, 0.0);
        break;
    case ELT_ARC:
        DrawArcBetween(dc, map, e.arc.cx, e.arc.cy, e.arc.radius, e.arc.startAngle, e.arc.endAngle);
        break;
    case ELT_TEXT:
        DrawText(dc, map, e, colors);
        break;
    case ELT_ELLIPSE:
        if (withEllipse)
            DrawEllipse(dc, map, e, colors);
        break;
    default:
        break;
    }
    // The stock pen replaces the element's pen before that pen is deleted; the guard then restores
    // the pen that was selected before DrawOne.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

}  // namespace

HPEN SelectElementPen(const ElementRecord& e, const COLORREF* colors) {
    const int style = PenStyleOf(e.style.lineType);
    int width = PenWidthOf(e.style.lineWidth);
    // GDI keeps dash styles only for widths of 1 or less, so a wide styled pen is narrowed to 1
    // instead of drawing solid.
    if (style != PS_SOLID && width > 0)
        width = 1;
    return CreatePen(style, width, ColorOf(colors, e.style.color));
}

void DrawSymbolElements(const DRAWITEMSTRUCT* item, int ox, int oy, const ElementRecord* elements, int count,
                        const COLORREF* colors) {
    // A missing item, element array or colour table, or an empty list, also draws nothing.
    if (!item || !elements || !colors || count <= 0 || count >= kSymbolDrawElements)
        return;
    HDC dc = item->hDC;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const Mapper map{ox, oy, true};
    for (int i = 0; i < count; ++i)
        DrawOne(dc, map, elements[i], colors, true);
    SetBkMode(dc, oldMode);
}

void DrawSymbolElementsUnshifted(HDC dc, const ElementRecord* elements, int count, const COLORREF* colors) {
    if (!elements || !colors || count <= 0 || count >= kSymbolDrawElements)
        return;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const Mapper map{0, 0, false};
    for (int i = 0; i < count; ++i)
        if (elements[i].type >= ELT_LINE && elements[i].type <= ELT_TEXT)
            DrawOne(dc, map, elements[i], colors, false);
    SetBkMode(dc, oldMode);
}

std::string ShortenWithDots(const char* name) {
    if (!name)
        return std::string();
    const size_t length = std::strlen(name);
    if (length < 15)
        return name;
    // Whole characters up to byte 13; one that spans byte 13 stays whole.
    size_t cut = 0;
    while (cut < 13) {
        // A lead byte takes its trail byte along unless it is the last byte: a lead byte at 12
        // ends the cut at 14; otherwise the cut ends at 13.
        const size_t step = IsSjisLeadByte(static_cast<unsigned char>(name[cut])) && cut + 1 < length ? 2 : 1;
        cut += step;
    }
    return std::string(name, cut) + "..";
}
