/*
 * Draws the small samples shown by the line-attribute choosers and list boxes. DrawLineEndSymbol
 * uses whatever pen and brush the caller selected, so filled symbols take the brush colour, while
 * DrawDashPattern and DrawWidthBar create their own one-pixel pen of the given colour and select
 * the old pen back before returning. Symbol sizes are fixed pixel offsets from the edge (3, 4, 8,
 * 9 and 18), independent of the rectangle's size; only the shaft and the vertical centre follow
 * it.
 */
#include "panels/LineAttrPaint.h"

#include "panels/LineAttrTables.h"
#include "platform/Handles.h"

namespace {

// Leaves the current position at (x2, y2).
void Seg(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Polyline neither uses nor moves the current position.
void Poly(HDC dc, std::initializer_list<POINT> points) {
    Polyline(dc, points.begin(), static_cast<int>(points.size()));
}

// The start symbols are drawn mirrored at the end: d is +1 from the left edge,
// -1 from the right edge, and e the edge.
void Arrowish(HDC dc, int type, int e, int d, int c) {
    switch (type) {
    case 1:
        Seg(dc, e, c, e + d * 18, c + 3 * d);
        Seg(dc, e, c, e + d * 18, c - 3 * d);
        break;
    case 9: Seg(dc, e, c, e + d * 18, c - 3 * d); break;
    case 10: Seg(dc, e, c - 3 * d, e + d * 18, c - 3 * d); break;
    case 11:
        Seg(dc, e, c, e + d * 18, c + 3 * d);
        Seg(dc, e, c, e + d * 18, c - 3 * d);
        Seg(dc, e + d * 18, c - 3 * d, e + d * 18, c + 3 * d);
        break;
    }
}

}  // namespace

void DrawLineEndSymbol(int type, HDC dc, int side, int left, int top, int right, int bottom) {
    // The centre row rounds down: top 0 and bottom 24 give c 12.
    const int c = top + (bottom - top) / 2, L = left, R = right;
    const bool end = side == 1;
    switch (type) {
    case 1:
    case 9:
    case 10:
    case 11:
        Seg(dc, L, c, R, c);
        Arrowish(dc, type, end ? R : L, end ? -1 : 1, c);
        return;
    // The shaft stops 4 pixels short of the edge, at the dot's centre, and the ellipse, filled
    // with the caller's brush, covers its end.
    case 2:
        if (end) {
            Seg(dc, L, c, R - 4, c);
            Ellipse(dc, R - 8, c - 4, R, c + 4);
        } else {
            Seg(dc, L + 4, c, R, c);
            Ellipse(dc, L, c - 4, L + 8, c + 4);
        }
        return;
    // The square is an outline drawn as a closed polyline, so it stays unfilled; the shaft ends at
    // its inner side.
    case 3:
        if (end) {
            Seg(dc, L, c, R - 8, c);
            Poly(dc, {{R - 8, c - 4}, {R, c - 4}, {R, c + 4}, {R - 8, c + 4}, {R - 8, c - 4}});
        } else {
            Seg(dc, L + 8, c, R, c);
            Poly(dc, {{L + 8, c - 4}, {L, c - 4}, {L, c + 4}, {L + 8, c + 4}, {L + 8, c - 4}});
        }
        return;
    case 4:
        if (end) {
            Seg(dc, L, c, R - 4, c);
            Seg(dc, R, c - 4, R - 8, c + 4);
        } else {
            Seg(dc, L + 4, c, R, c);
            Seg(dc, L, c + 4, L + 8, c - 4);
        }
        return;
    // A filled triangle 18 pixels long and 6 high; the shaft ends at 9, inside the triangle.
    case 5: {
        if (end) {
            Seg(dc, L, c, R - 9, c);
            const POINT p[] = {{R, c}, {R - 18, c - 3}, {R - 18, c + 3}};
            Polygon(dc, p, 3);
        } else {
            Seg(dc, L + 9, c, R, c);
            const POINT p[] = {{L, c}, {L + 18, c - 3}, {L + 18, c + 3}};
            Polygon(dc, p, 3);
        }
        return;
    }
    // AngleArc first draws from the current position to the arc's start, so MoveToEx to that start
    // (centre ± 4) keeps that line at zero length. The circle is outlined only; type 6 stops the
    // shaft at its near side, type 7 at its centre.
    case 6:
    case 7: {
        const int inset = type == 6 ? 8 : 4;
        if (end) {
            Seg(dc, L, c, R - inset, c);
            MoveToEx(dc, R - 8, c, nullptr);
            AngleArc(dc, R - 4, c, 4, 180.0f, 360.0f);
        } else {
            Seg(dc, L + inset, c, R, c);
            MoveToEx(dc, L + 8, c, nullptr);
            AngleArc(dc, L + 4, c, 4, 0.0f, 360.0f);
        }
        return;
    }
    // Rectangle fills with the selected brush, unlike the outline of type 3.
    case 8:
        if (end) {
            Seg(dc, L, c, R - 4, c);
            Rectangle(dc, R - 8, c - 4, R, c + 4);
        } else {
            Seg(dc, L + 4, c, R, c);
            Rectangle(dc, L, c - 4, L + 8, c + 4);
        }
        return;
    // An outlined triangle from segments, pointing to the edge, with its base 18 pixels in.
    case 12:
        if (end) {
            Seg(dc, L, c, R - 18, c);
            Seg(dc, R - 18, c - 3, R, c);
            Seg(dc, R - 18, c + 3, R, c);
            Seg(dc, R - 18, c - 3, R - 18, c + 3);
        } else {
            Seg(dc, L + 18, c, R, c);
            Seg(dc, L + 18, c + 3, L, c);
            Seg(dc, L + 18, c - 3, L, c);
            Seg(dc, L + 18, c + 3, L + 18, c - 3);
        }
        return;
    // A short wave about 9 pixels wide starting at x; at the end x is R - 8.
    case 13: {
        const int x = end ? R - 8 : L;
        if (end)
            Seg(dc, L, c, R - 4, c);
        else
            Seg(dc, L + 4, c, R, c);
        Poly(dc, {{x, c + 4}, {x + 3, c + 3}, {x + 3, c + 2}, {x + 3, c + 2}, {x + 4, c + 1}, {x + 4, c - 1},
                  {x + 5, c - 2}, {x + 5, c - 3}, {x + 8, c - 4}, {x + 9, c - 4}});
        return;
    }
    // Type 0 and every unlisted type, such as 14, draw the plain line.
    default: Seg(dc, L, c, R, c); return;
    }
}

void DrawDashPattern(HDC dc, const LineTypeEntry& entry, COLORREF colour, int left, int right, int y) {
    CPenHandle pen(CreatePen(PS_SOLID, 1, colour));
    HGDIOBJ old = SelectObject(dc, pen);
    const int count = entry.dashCount < 0 ? 0 : entry.dashCount > kMaxDashes ? kMaxDashes : entry.dashCount;
    // No dashes or an empty span gives one solid line.
    if (count == 0 || right <= left) {
        Seg(dc, left, y, right, y);
        SelectObject(dc, old);
        return;
    }
    const double width = right - left;
    int x = left;
    // Even k are dashes, odd k gaps, repeated until x reaches right; the 500 cap bounds the loop.
    // A value d becomes (d + 0.4) * 2 pixels, cut down: 2.0 gives 4, 0 gives 0.8 raised to 1.
    for (int rep = 0; rep < 500 && x < right; ++rep) {
        bool stop = false;
        for (int k = 0; k < count && !stop; ++k) {
            double len = (entry.dashes[k] + 0.4) * 2.0;
            if (!(len >= 1.0)) len = 1.0;  // also NaN
            if (len > width) len = width;
            const int n = static_cast<int>(len);
            if (k % 2 == 0) {
                Seg(dc, x, y, x + n < right ? x + n : right, y);
                x += n;
            } else {
                x += n;
                stop = x >= right;
            }
        }
        if (stop) break;
    }
    SelectObject(dc, old);
}

void DrawWidthBar(COLORREF colour, int y, int n, HDC dc, int x1, int x2) {
    CPenHandle pen(CreatePen(PS_SOLID, 1, colour));
    HGDIOBJ old = SelectObject(dc, pen);
    if (n <= 0) {
        Seg(dc, x1, y, x2, y);
    } else {
        // Rows first..first+n inclusive are n + 1 rows: y 12 and n 2 draw rows 10, 11 and 12.
        const int first = y - n / 2 - 1;
        for (int row = first; row <= first + n; ++row) Seg(dc, x1, row, x2, row);
    }
    SelectObject(dc, old);
}
