/*
 * Paints the items of the owner-drawn line-width and line-end list boxes. Each DrawItem ignores
 * calls that are neither a full draw nor a selection change, fills the item with the highlight
 * colour or the box's own background, writes a label, and then hands the sample to the painters in
 * LineAttrPaint: a width bar whose thickness follows the table's millimetre width, or a line-end
 * symbol. A fixed index of 0 or more replaces the item id, so every row shows that one entry.
 */
#include "panels/LineAttrListBox.h"

#include <cstdio>
#include <cstring>

#include "panels/LineAttrPaint.h"
#include "platform/Handles.h"

namespace {

// An itemID of -1 (no item, for example an empty list being focused) and focus-only actions draw
// nothing.
bool Draws(const DRAWITEMSTRUCT& di) {
    return di.itemID != static_cast<UINT>(-1) && (di.itemAction & (ODA_DRAWENTIRE | ODA_SELECT));
}

// Leaves the DC transparent with a text colour that contrasts with the fill, so the TextOutA calls
// after it need no setup of their own; the unselected brush lives only for this call.
void Background(const DRAWITEMSTRUCT& di, bool selected, COLORREF own) {
    if (selected) {
        FillRect(di.hDC, &di.rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
    } else {
        CBrushHandle brush(CreateSolidBrush(own));
        FillRect(di.hDC, &di.rcItem, brush);
    }
    SetBkMode(di.hDC, TRANSPARENT);
    SetTextColor(di.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

// Centres one line of the DC's current font: a 24-pixel item with a 16-pixel font gives r.top + 4.
int TextY(HDC dc, const RECT& r) {
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    return r.top + (r.bottom - r.top - tm.tmHeight) / 2;
}

}  // namespace

void CLineWidthListBox::DrawItem(const DRAWITEMSTRUCT& di) const {
    if (!Draws(di) || !m_table) return;
    const int index = m_fixedIndex >= 0 ? m_fixedIndex : static_cast<int>(di.itemID);
    // GetName is empty for an index outside the pen-width range, and then not even the background
    // is painted.
    if (m_table->GetName(index).empty()) return;
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    Background(di, selected, m_background);
    HDC dc = di.hDC;
    const RECT& r = di.rcItem;
    const int y = TextY(dc, r);
    char text[48];
    // With a fixed index only the right-aligned index is written ("%3ld" gives "  3"); otherwise
    // the label text with the index.
    snprintf(text, sizeof text, m_fixedIndex >= 0 ? "%3ld" : "線幅%ld", static_cast<long>(index));
    const int len = static_cast<int>(strlen(text));
    TextOutA(dc, r.left + 4, y, text, len);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const double width = m_table->GetWidth(index);
    char mm[48];
    snprintf(mm, sizeof mm, "%.2lf mm", width);
    SIZE size = {};
    GetTextExtentPoint32A(dc, mm, static_cast<int>(strlen(mm)), &size);
    // The millimetre text is right-aligned 5 pixels from the edge, but the bar stops before a
    // column at least seven average characters wide, so bars of rows with short texts end at the
    // same x.
    const int mmWidth = size.cx > 7 * tm.tmAveCharWidth ? size.cx : 7 * tm.tmAveCharWidth;
    const int mmLeft = r.right - 5 - mmWidth;
    TextOutA(dc, r.right - 5 - size.cx, y, mm, static_cast<int>(strlen(mm)));
    // Labels shorter than 8 bytes reserve 6 average characters, so most rows start their bars at
    // one x.
    const int n = len < 8 ? 6 : len + 1;
    const int barLeft = m_fixedIndex >= 0 ? r.left + 32 : r.left + 4 + n * tm.tmAveCharWidth + 5;
    // Thickness is the width divided by 0.3, cut to the item height less 8: 0.6 mm gives 2 (three
    // rows in DrawWidthBar), and in a 24-pixel item nothing exceeds 16; a negative or NaN width
    // gives 0, one row.
    const double t = width / 0.3;
    const int limit = r.bottom - r.top - 8;
    const int thickness = !(t >= 0.0) ? 0 : t < limit ? static_cast<int>(t) : limit;
    DrawWidthBar(selected ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0), (r.top + r.bottom) / 2, thickness, dc, barLeft,
                 mmLeft - 5);
}

void CLineEndTypeListBox::DrawItem(const DRAWITEMSTRUCT& di) const {
    if (!Draws(di) || !m_table) return;
    const int index = m_fixedIndex >= 0 ? m_fixedIndex : static_cast<int>(di.itemID);
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    Background(di, selected, m_background);
    HDC dc = di.hDC;
    const RECT& r = di.rcItem;
    char text[48];
    snprintf(text, sizeof text, "%s%ld", m_side == 1 ? "終点" : "始点", static_cast<long>(index));
    TextOutA(dc, r.left + 2, TextY(dc, r), text, static_cast<int>(strlen(text)));
    // An index out of range shows the first entry; null only for an empty table, and then type 0
    // draws the plain line.
    const LineEndTypeEntry* e = m_table->EntryOrFirst(index);
    const COLORREF ink = selected ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0);
    // The symbols use both pen and brush, so both are made in the ink colour; they are deselected
    // before their handles go out of scope.
    CPenHandle pen(CreatePen(PS_SOLID, 1, ink));
    CBrushHandle brush(CreateSolidBrush(ink));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    DrawLineEndSymbol(e ? e->symbolType : 0, dc, m_side, r.left + 58, r.top, r.right - 10, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}
