/*
 * Implements the numbered colour list. FillNumbers adds the items, AddColors and SetColors fill
 * the colour array, and DrawItem paints each item from both. An item's swatch colour is chosen by
 * its position in the list, while its printed number is its item data, so the two match only when
 * items are added in order and the array holds one colour per item. Items past the array's end
 * fall back to colour 0 of the array, or to black when the array is empty.
 */
#include "dialogs/ColorNumberCombo.h"

#include <cstdio>
#include <cstring>

#include "platform/Handles.h"

// Does nothing until a combo box is attached. An item that fails to add gets a negative index and
// is given no data.
void CColorNumberCombo::FillNumbers(int first, int last) {
    if (!m_hWnd) return;
    for (int n = first; n <= last; ++n) {
        char text[16];
        snprintf(text, sizeof text, "%d", n);
        LRESULT at = SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (at >= 0) SendMessageA(m_hWnd, CB_SETITEMDATA, at, n);
    }
}

void CColorNumberCombo::AddColors(const COLORREF* table, int count, int start) {
    if (!table) return;
    // A negative start is clamped to 0. A count at or below start appends nothing.
    for (int i = start < 0 ? 0 : start; i < count; ++i) m_colors.push_back(table[i]);
}

void CColorNumberCombo::SetColors(const COLORREF* table, int count, int start) {
    // Copies up to the shorter of count and the array, so the caller's table must hold at least
    // start plus that many entries.
    if (!table || start < 0) return;
    const int n = count < ColorCount() ? count : ColorCount();
    for (int i = 0; i < n; ++i) m_colors[i] = table[start + i];
}

COLORREF CColorNumberCombo::GetColor(int index) const {
    return index >= 0 && index < ColorCount() ? m_colors[index] : 0;
}

void CColorNumberCombo::DrawItem(const DRAWITEMSTRUCT* item) const {
    // An itemID of -1 means an empty list or no current item, so nothing is painted.
    if (!item || item->CtlType != ODT_COMBOBOX || static_cast<int>(item->itemID) < 0) return;
    HDC dc = item->hDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // Selected items take the highlight colour, disabled ones the menu colour, and all others the
    // window colour.
    const int face = selected ? COLOR_HIGHLIGHT : (item->itemState & ODS_DISABLED) ? COLOR_MENU : COLOR_WINDOW;
    FillRect(dc, &item->rcItem, GetSysColorBrush(face));

    // The frame is 32 pixels wide, inset 2 pixels from the item's left, top and bottom. Filling it
    // with the menu text colour and then filling the swatch, 1 pixel smaller on each side, leaves
    // a 1-pixel border.
    RECT frame = {item->rcItem.left + 2, item->rcItem.top + 2, item->rcItem.left + 34, item->rcItem.bottom - 2};
    FillRect(dc, &frame, GetSysColorBrush(COLOR_MENUTEXT));
    RECT swatch = frame;
    InflateRect(&swatch, -1, -1);
    const int position = static_cast<int>(item->itemID);
    CBrushHandle brush(CreateSolidBrush(GetColor(position < ColorCount() ? position : 0)));
    FillRect(dc, &swatch, brush);

    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(item->itemData));
    // The background mode and text colour are put back after the number is drawn, so the DC leaves
    // in the state it arrived.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    // The number starts 10 pixels right of the swatch and 2 pixels above its top.
    TextOutA(dc, swatch.right + 10, swatch.top - 2, text, static_cast<int>(strlen(text)));
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
}
