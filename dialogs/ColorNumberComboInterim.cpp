// Interim: the colour-number list comes with the settings sheet; until then its
// items paint as a plain swatch and number.
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/ColorNumberCombo.h"
#include "platform/Handles.h"

// There is no window check, so m_hWnd must be attached first. Each item n gets the text of n and
// item data n.
void CColorNumberCombo::FillNumbers(int first, int last) {
    for (int n = first; n <= last; ++n) {
        char text[16];
        snprintf(text, sizeof text, "%d", n);
        LRESULT i = SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (i >= 0) SendMessageA(m_hWnd, CB_SETITEMDATA, i, n);
    }
}

void CColorNumberCombo::AddColors(const COLORREF* table, int count, int start) {
    // There is no null or start check, so table must be valid and start must be at least 0
    // whenever start is below count.
    for (int i = start; i < count; ++i) m_colors.push_back(table[i]);
}

void CColorNumberCombo::SetColors(const COLORREF* table, int count, int start) {
    // Copies up to the shorter of count and the array, so table must hold start plus that many
    // entries.
    for (int i = 0; i < count && i < static_cast<int>(m_colors.size()); ++i) m_colors[i] = table[start + i];
}

COLORREF CColorNumberCombo::GetColor(int index) const {
    return index >= 0 && index < static_cast<int>(m_colors.size()) ? m_colors[index] : 0;
}

void CColorNumberCombo::DrawItem(const DRAWITEMSTRUCT* item) const {
    // An itemID of (UINT)-1 means there is no item to paint.
    if (!item || item->CtlType != ODT_COMBOBOX || item->itemID == static_cast<UINT>(-1)) return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // Only two backgrounds are used: the highlight colour when selected and the window colour
    // otherwise.
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    RECT frame = {item->rcItem.left + 2, item->rcItem.top + 2, item->rcItem.left + 34, item->rcItem.bottom - 2};
    FillRect(item->hDC, &frame, GetSysColorBrush(COLOR_MENUTEXT));
    // The swatch is the frame shrunk by 1 pixel on each side, leaving a 1-pixel border in the menu
    // text colour.
    RECT swatch = {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    const int pos = static_cast<int>(item->itemID);
    // Positions past the colour array use colour 0 of the array, or black when the array is empty.
    CBrushHandle brush(CreateSolidBrush(GetColor(pos < static_cast<int>(m_colors.size()) ? pos : 0)));
    FillRect(item->hDC, &swatch, brush);
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(item->itemData));
    // The number is drawn transparently over the background, 10 pixels right of the swatch.
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    TextOutA(item->hDC, swatch.right + 10, swatch.top - 2, text, static_cast<int>(strlen(text)));
}
