// The faces of the kit's push buttons: one row of the painting table per look.
#include "pbox/KitButtons.h"

#include <string>

#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "pbox/ClassicButtons.h"
#include "pbox/PBoxFonts.h"
#include "pbox/PushButtonKit.h"
#include "pbox/RoundButtonFace.h"

namespace {

constexpr COLORREF kFocusFrame = RGB(127, 127, 127);
constexpr COLORREF kCyanMarker = RGB(0, 255, 255);
constexpr COLORREF kBlueMarker = RGB(0, 0, 255);

// Each helper creates its GDI object, restores whatever that object replaced in dc, and deletes it
// before returning.
void Fill(HDC dc, const RECT& rc, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void Line(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A bevel around rc: raised (light left and top, dark right and bottom) or sunken.
void Bevel(HDC dc, const RECT& rc, bool pressed)
{
    // Pressed swaps the two colours, so the dark shadow falls on the left and top and the bevel
    // reads as sunken.
    const COLORREF light = GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
    // Right and bottom are exclusive in a RECT, so the last pixel column and row are one less.
    const int l = rc.left, t = rc.top, r = rc.right - 1, b = rc.bottom - 1;
    Line(dc, light, l, b, l, t);
    Line(dc, light, l, t, r, t);
    Line(dc, dark, r, t, r, b);
    Line(dc, dark, r, b, l, b);
}

COLORREF FlatFace(bool pressed)
{
    // Pressed faces take GetButtonBkColor(1); released faces take the BTNCOL_SLOT4_BKGND entry of
    // the configured button colours.
    return pressed ? GetButtonBkColor(1) : g_sysParam.BtnColors[BTNCOL_SLOT4_BKGND];
}

// The flat face with its bevel in rc.
void FlatButton(HDC dc, const RECT& rc, bool pressed)
{
    Fill(dc, rc, FlatFace(pressed));
    Bevel(dc, rc, pressed);
}

void Triangle(HDC dc, COLORREF colour, const POINT (&points)[3])
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, points, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void PaintFace(HWND button, HDC dc, KitLook look, int w, int h, bool pressed)
{
    const RECT all = {0, 0, w, h};
    switch (look) {
    case KitLook::PPush:
        Fill(dc, all, GetSysColor(COLOR_BTNFACE));
        Bevel(dc, all, pressed);
        break;
    case KitLook::NPushFlat:
        FlatButton(dc, all, pressed);
        break;
    case KitLook::NPush2Flat:
        // A black bar along the top, lit in its middle row while pressed.
        Fill(dc, {0, 0, w, 3}, RGB(0, 0, 0));
        if (pressed)
            Fill(dc, {1, 1, w - 1, 2}, g_sysParam.BtnColors[BTNCOL_SLOT5_BKGND]);
        // The face starts below the 3-pixel bar.
        FlatButton(dc, {0, 3, w, h}, pressed);
        break;
    case KitLook::Round:
        if (pressed)
            DrawRoundButtonFace(dc, all, kClassicAmber, kClassicAmber, kClassicAmber, kClassicAmber,
                                GetSysColor(COLOR_3DDKSHADOW), RGB(255, 255, 255));
        else
            DrawRoundButtonFace(dc, all, kFaceTop, kFaceUpper, kFaceLower, kFaceBottom, GetSysColor(COLOR_3DDKSHADOW),
                                RGB(255, 255, 255));
        break;
    case KitLook::NPush3: {
        // A black bar at the left, lit in its middle columns while pressed.
        Fill(dc, {0, 0, 4, h}, RGB(0, 0, 0));
        if (pressed)
            Fill(dc, {1, 1, 3, h - 1}, g_sysParam.BtnColors[BTNCOL_SLOT5_BKGND]);
        // The face starts at x=3 and covers the bar's fourth column, which leaves columns 0 to 2
        // of the bar showing.
        FlatButton(dc, {3, 0, w, h}, pressed);
        const long marker = GetWindowLongA(button, NPUSH_LONG_MARKER);
        // While pressed, marker 1 or 2 adds a filled triangle in the bottom-right corner, cyan or
        // blue. For w=40 and h=20 its corners are (38,18), (38,10) and (30,18).
        if (pressed && (marker == 1 || marker == 2))
            Triangle(dc, marker == 1 ? kCyanMarker : kBlueMarker, {{w - 2, h - 2}, {w - 2, h - 10}, {w - 10, h - 2}});
        break;
    }
    case KitLook::CmdMenu:
        // The command-menu images are not supplied: a plain face under the caption.
        Fill(dc, all, GetSysColor(COLOR_BTNFACE));
        break;
    }
}

COLORREF CaptionColour(HWND button, KitLook look)
{
    if (look == KitLook::Round)
        return kClassicRoundText;
    // PPush keeps the window-text colour even when disabled; the other non-round looks turn grey
    // when disabled.
    if (look == KitLook::PPush || IsWindowEnabled(button))
        return GetSysColor(COLOR_WINDOWTEXT);
    return GetSysColor(COLOR_GRAYTEXT);
}

// The caption's left edge from the button width, the caption width and the average
// character width.
int CaptionX(KitLook look, int w, int textWidth, int ave)
{
    switch (look) {
    case KitLook::PPush:
    // For w=80, a caption 42 wide and ave=6, the result is (80-42)/2 - 3 + 1 = 17.
    case KitLook::NPush2Flat: return (w - textWidth) / 2 - ave / 2 + 1;
    case KitLook::NPushFlat:  return (w - textWidth) / 2;
    case KitLook::Round:      return (w - textWidth) / 2 + 2;
    case KitLook::NPush3:     return (w - textWidth) / 2 - ave / 2 + 3;
    case KitLook::CmdMenu:    return (w - textWidth) / 2 + 3;
    }
    return 0;
}

// The number of bytes of a code page 932 text that fit in count characters without
// splitting a double-byte character.
size_t CutToChars(const std::string& text, size_t count)
{
    size_t i = 0;
    // count is compared with byte offsets, so it limits bytes. A lead byte advances two and is
    // kept only when both bytes fit. For "ab" followed by a double-byte character, count 3 stops
    // at 2.
    while (i < text.size()) {
        const size_t step = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[i])) ? 2 : 1;
        if (i + step > count || i + step > text.size())
            break;
        i += step;
    }
    return i;
}

void PaintCaption(HWND button, HDC dc, KitLook look, int w, int h)
{
    const KitCaptionFont f = GetKitCaptionFont(look, h);
    HFONT font = CreateUiFont(f.height, f.weight);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    char buffer[256] = {};
    const int n = GetWindowTextA(button, buffer, sizeof buffer);
    std::string text(buffer, n > 0 ? n : 0);
    // The caption is cut to w / tmAveCharWidth bytes, for example 8 for w=60 and an average width
    // of 7. A zero average width leaves the caption whole.
    if (tm.tmAveCharWidth > 0)
        text.resize(CutToChars(text, static_cast<size_t>(w / tm.tmAveCharWidth)));
    // The width is estimated from the byte count rather than measured, and it feeds CaptionX.
    const int textWidth = static_cast<int>(text.size()) * tm.tmAveCharWidth;
    // The caption is centred vertically; NPush2Flat's caption is moved 2 pixels down.
    const int y = h / 2 - tm.tmHeight / 2 + (look == KitLook::NPush2Flat ? 2 : 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, CaptionColour(button, look));
    TextOutA(dc, CaptionX(look, w, textWidth, tm.tmAveCharWidth), y, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, oldFont);
    if (font)
        DeleteObject(font);
}

void PaintFocusFrame(HDC dc, int w, int h)
{
    HPEN pen = CreatePen(PS_SOLID, 1, kFocusFrame);
    HGDIOBJ old = SelectObject(dc, pen);
    // Five points, with the last repeating the first, close a rectangle inset 5 pixels from each
    // edge.
    const POINT frame[] = {{5, 5}, {5, h - 5}, {w - 5, h - 5}, {w - 5, 5}, {5, 5}};
    Polyline(dc, frame, 5);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

KitCaptionFont GetKitCaptionFont(KitLook look, int h)
{
    switch (look) {
    case KitLook::PPush:
    case KitLook::NPushFlat:
    // For h=14 the font is 12 high; from h=18 up it stays 16.
    case KitLook::NPush3:     return {h < 18 ? h - 2 : 16, FW_DONTCARE};
    // The size is measured on h-3, the face under the top bar: h=20 gives 15.
    case KitLook::NPush2Flat: return {h - 3 < 18 ? h - 3 - 2 : 16, FW_DONTCARE};
    // Bold: h=12 gives 10, h=16 gives 12 and h=22 gives 14.
    case KitLook::Round:      return {h <= 13 ? h - 2 : h <= 18 ? 12 : 14, 700};
    case KitLook::CmdMenu:    return {h <= 17 ? h - 2 : 14, 700};
    }
    return {12, FW_DONTCARE};
}

void PaintKitButton(HWND button, HDC dc, KitLook look)
{
    RECT rc;
    GetClientRect(button, &rc);
    const int w = rc.right, h = rc.bottom;
    // A nonzero latch long also paints the button pressed, so a latched button stays down with no
    // press on.
    const bool pressed = GetWindowLongA(button, PPUSH_LONG_PRESS) != 0 || GetWindowLongA(button, PPUSH_LONG_LATCH) != 0;
    // The face, the caption and then the focus frame are drawn in that order, each over the one
    // before.
    PaintFace(button, dc, look, w, h, pressed);
    PaintCaption(button, dc, look, w, h);
    if (GetFocus() == button)
        PaintFocusFrame(dc, w, h);
}
