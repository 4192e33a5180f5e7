/*
 * Paints the answer button: DrawButton picks the normal face for state 0 or a pressed face in
 * m_pressedColor1 or m_pressedColor2, centres the label in the state's text colour and, with
 * m_focusFrame set and the focus on the window, draws a focus rectangle 2 pixels inside. Every
 * face goes through DrawRoundButtonFace with the dark-shadow colour outside and white inside. The
 * font is m_hFont, or a bold one made for the height and deleted after the text.
 */
#include "dialogs/YesNoButtonPaint.h"

#include <cstring>

#include "pbox/RoundButtonFace.h"

namespace {

COLORREF StateTextColour(const CYesNoButtonPaint& p, int state) {
    if (state == 1) return p.m_textColor1;
    if (state == 2) return p.m_textColor2;
    return p.m_textColorNormal;
}

}  // namespace

CYesNoButtonPaint::CYesNoButtonPaint() = default;

void CYesNoButtonPaint::FillGradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom) {
    TRIVERTEX v[2] = {};
    v[0].x = rc.left;
    v[0].y = rc.top;
    // GradientFill takes 16-bit channels, so each 8-bit value is moved to the high byte: 255
    // becomes 0xFF00.
    v[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
    v[1].x = rc.right;
    v[1].y = rc.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
    // One rectangle from vertex 0 (top-left, top colour) to vertex 1 (bottom-right, bottom
    // colour), shaded top to bottom.
    GRADIENT_RECT g = {0, 1};
    GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
}

void CYesNoButtonPaint::DrawFace(HDC dc, const RECT& rc, COLORREF c1, COLORREF c2, COLORREF c3,
                                 COLORREF c4, COLORREF outer, COLORREF inner) {
    DrawRoundButtonFace(dc, rc, c1, c2, c3, c4, outer, inner);
}

void CYesNoButtonPaint::DrawNormalFace(HDC dc, const RECT& rc) {
    DrawFace(dc, rc, RGB(255, 255, 255), RGB(233, 241, 245), RGB(200, 220, 255), RGB(166, 184, 207),
             GetSysColor(COLOR_3DDKSHADOW), RGB(255, 255, 255));
}

void CYesNoButtonPaint::DrawHotFace(HDC dc, const RECT& rc) {
    DrawFace(dc, rc, RGB(213, 213, 213), RGB(220, 220, 220), RGB(253, 253, 253), RGB(235, 235, 235),
             GetSysColor(COLOR_3DDKSHADOW), RGB(255, 255, 255));
}

void CYesNoButtonPaint::DrawPressedFace(HDC dc, const RECT& rc, int state) {
    COLORREF c = state == 2 ? m_pressedColor2 : m_pressedColor1;
    DrawFace(dc, rc, c, c, c, c, GetSysColor(COLOR_3DDKSHADOW), RGB(255, 255, 255));
}

void CYesNoButtonPaint::DrawDisabledFace(HDC dc, const RECT& rc) {
    COLORREF c = RGB(255, 168, 0);
    DrawFace(dc, rc, c, c, c, c, GetSysColor(COLOR_3DDKSHADOW), RGB(255, 255, 255));
}

void CYesNoButtonPaint::DrawButton(HWND hWnd, HDC dc, int state, const RECT& rc, const char* text) {
    if (state == 0) DrawNormalFace(dc, rc);
    else DrawPressedFace(dc, rc, state);

    HFONT made = nullptr;
    HFONT font = m_hFont;
    if (!font) {
        made = CreateFontA(FaceFontHeight(rc.bottom - rc.top), 0, 0, 0, FW_BOLD, 0, 0, 0,
                           SHIFTJIS_CHARSET, 0, 0, 0, 0, FontFaceName());
        font = made;
    }
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    int width = rc.right - rc.left;
    int length = text ? static_cast<int>(std::strlen(text)) : 0;
    // The text is cut to what fits at the average width: a 60-pixel face with 8-pixel characters
    // allows 7, so all 6 of "Yes/No" show; at 40 pixels only "Yes/N".
    if (tm.tmAveCharWidth > 0 && length > width / tm.tmAveCharWidth) length = width / tm.tmAveCharWidth;
    COLORREF colour = StateTextColour(*this, state);
    if (state == 0 && !IsWindowEnabled(hWnd)) colour = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, colour);
    // x centres length average-width characters and adds 2; y uses rc.bottom alone, so it centres
    // only when rc.top is 0, as for a client rectangle.
    int x = rc.left + (width - tm.tmAveCharWidth * length) / 2 + 2;
    int y = rc.bottom / 2 - tm.tmHeight / 2;
    if (length > 0) TextOutA(dc, x, y, text, length);
    SelectObject(dc, oldFont);
    if (made) DeleteObject(made);

    if (m_focusFrame && GetFocus() == hWnd) {
        RECT focus = {rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2};
        DrawFocusRect(dc, &focus);
    }
}
