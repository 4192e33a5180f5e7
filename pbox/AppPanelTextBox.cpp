/*
 * Paints the text item of a shown parameter box by filling its client area with the panel colour
 * and drawing the window text centred in it. Setting new text only invalidates the window; the
 * repaint draws the text.
 */
#include "pbox/AppPanelTextBox.h"

#include "core/SettingsApply.h"
#include "pbox/PBoxFonts.h"
#include "pbox/RoundButtonFace.h"

LRESULT CAppPanelTextBox::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    CPaintDC dc(m_hWnd);
    const RECT rc = GetClientRect();
    CBrushHandle back(CreateSolidBrush(GetPanelColor()));
    FillRect(dc, &rc, back);
    char text[4096] = "";
    const int n = GetWindowTextA(m_hWnd, text, sizeof text);
    HGDIOBJ oldFont = SelectObject(dc, g_pboxFont ? g_pboxFont : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ItemTextColor(m_item->textColor, GetSysColor(COLOR_BTNTEXT)));
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    const int ave = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    // Cuts the text with SjisCut to at most as many bytes as average-width characters fit across
    // the client width. A negative GetWindowTextA count is treated as 0.
    const int length = static_cast<int>(SjisCut(text, n > 0 ? n : 0, static_cast<size_t>(rc.right / ave)));
    // Centres by average character width, not by measured extent: width 100, ave 6 and length 10
    // give x = 50 - 30 - 3 = 17.
    const int x = rc.right / 2 + rc.left - ave * (length / 2) - ave / 2;
    const int y = rc.bottom / 2 - tm.tmHeight / 2;
    if (length > 0)
        TextOutA(dc, x, y, text, length);
    SelectObject(dc, oldFont);
    return 0;
}

LRESULT CAppPanelTextBox::OnSetText(UINT, WPARAM, LPARAM, BOOL& handled)
{
    InvalidateRect(m_hWnd, nullptr, TRUE);
    // Invalidates first, then lets default processing store the new text. The erase is suppressed,
    // so OnPaint fills the whole background itself.
    handled = FALSE;
    return 0;
}
