/*
 * Paints the rounded two-tone button face and its caption. DrawButtonFaceState picks the colours
 * from the enabled and pressed state and passes them to DrawRoundButtonFace, which fills the inset
 * area and draws two rounded frames. DrawFaceCaption selects a font, fits the text with SjisCut
 * and centres it on the face. FaceFontHeight and ItemTextColor are pure helpers for choosing the
 * caption font and colour.
 */
#include "pbox/RoundButtonFace.h"

#include <cstring>

#include "core/SysParam.h"
#include "dialogs/YesNoButtonPaint.h"

namespace {

void RoundFrame(HDC dc, int l, int t, int r, int b, COLORREF colour)
{
    // The pen is created and deleted per call, and the old pen and brush are restored, so the DC
    // leaves as it came; the null brush keeps RoundRect from filling over the face.
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, l, t, r, b, 6, 6);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace

void DrawRoundButtonFace(HDC dc, const RECT& rc, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4,
                         COLORREF outer, COLORREF inner)
{
    // The fill is inset 2 pixels, so the two 1-pixel frames drawn afterwards sit in the margin
    // around it.
    const RECT in = {rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2};
    if (c1 == c2 && c2 == c3 && c3 == c4) {
        HBRUSH brush = CreateSolidBrush(c1);
        FillRect(dc, &in, brush);
        DeleteObject(brush);
    } else {
        CYesNoButtonPaint gradient;
        // Example: in.top 2 and in.bottom 22 give middle 12, so the upper gradient covers 2..12
        // and the lower one 12..22.
        const int middle = in.top + static_cast<int>((in.bottom - in.top) * 0.5);
        // The qualified call uses CYesNoButtonPaint's own FillGradient, even if a derived class
        // overrides it.
        gradient.CYesNoButtonPaint::FillGradient(dc, {in.left, in.top, in.right, middle}, c1, c2);
        gradient.CYesNoButtonPaint::FillGradient(dc, {in.left, middle, in.right, in.bottom}, c3, c4);
    }
    // The frames are drawn after the fill so they stay on top.
    RoundFrame(dc, rc.left, rc.top, rc.right, rc.bottom, outer);
    RoundFrame(dc, rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1, inner);
}

void DrawButtonFaceState(HDC dc, const RECT& rc, bool enabled, bool pressed, COLORREF pressedColor)
{
    const COLORREF outer = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF inner = RGB(255, 255, 255);
    if (!enabled)
        DrawRoundButtonFace(dc, rc, kFaceDisabled, kFaceDisabled, kFaceDisabled, kFaceDisabled, outer, inner);
    else if (pressed)
        DrawRoundButtonFace(dc, rc, pressedColor, pressedColor, pressedColor, pressedColor, outer, inner);
    else
        DrawRoundButtonFace(dc, rc, kFaceTop, kFaceUpper, kFaceLower, kFaceBottom, outer, inner);
}

int FaceFontHeight(int d)
{
    // Examples: d 10 gives 8, d 20 gives 12, d 30 gives 14.
    if (d <= 13)
        return d - 2;
    if (d < 27)
        return 12;
    return 14;
}

COLORREF ItemTextColor(int colorNumber, COLORREF byDefault)
{
    if (colorNumber == -1)
        return byDefault;
    // Zero, other negative numbers and numbers past the table end all give black.
    if (colorNumber <= 0 || colorNumber >= kColorTableSize)
        return RGB(0, 0, 0);
    return g_colorTable[colorNumber];
}

size_t SjisCut(const char* text, size_t length, size_t count)
{
    // A text that already fits is returned whole without scanning.
    if (length <= count)
        return length;
    size_t i = 0;
    while (i < count) {
        const size_t step = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[i])) ? 2 : 1;
        // A lead byte at the last allowed position would need two bytes, so the scan stops before
        // it. Example: for bytes A, lead, trail with count 3, i goes 0 to 1 to 3; with count 2 it
        // stops at 1.
        if (i + step > count)
            break;
        i += step;
    }
    return i;
}

void DrawFaceCaption(HDC dc, const RECT& rc, const char* text, HFONT font, COLORREF color)
{
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    const int width = rc.right - rc.left;
    const int d = rc.bottom - rc.top;
    size_t length = text ? std::strlen(text) : 0;
    // A font that reports no average width skips the cut and draws the whole text.
    if (tm.tmAveCharWidth > 0)
        length = SjisCut(text, length, static_cast<size_t>(width > 0 ? width / tm.tmAveCharWidth : 0));
    // x centres by the byte count times the average width, plus 2 pixels. For y, with d 24 and
    // tmHeight 12, the result is bottom - 18, which is top + 6, so the text's middle lands at the
    // face's middle.
    const int x = (width - tm.tmAveCharWidth * static_cast<int>(length)) / 2 + rc.left + 2;
    const int y = rc.bottom - (tm.tmHeight + d) / 2;
    if (length > 0)
        TextOutA(dc, x, y, text, static_cast<int>(length));
    SelectObject(dc, oldFont);
}
