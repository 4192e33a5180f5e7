#pragma once
// The rounded two-tone face shared by the application-panel buttons, the calculator keys and
// the button kit, with the rules for its caption.
#include <windows.h>

// The face colours of a released, enabled button (upper gradient, lower gradient).
constexpr COLORREF kFaceTop = RGB(255, 255, 255);
constexpr COLORREF kFaceUpper = RGB(233, 241, 245);
constexpr COLORREF kFaceLower = RGB(200, 220, 255);
constexpr COLORREF kFaceBottom = RGB(166, 184, 207);
constexpr COLORREF kFaceDisabled = RGB(231, 231, 231);

// Paints the face inside a 2-pixel margin of rc: one colour when c1..c4 are equal, else the
// upper half c1 to c2 and the lower half c3 to c4; then two rounded frames (outer, inner).
void DrawRoundButtonFace(HDC dc, const RECT& rc, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4,
                         COLORREF outer, COLORREF inner);
// Released (state 0), pressed (the pressed colour) or disabled face with the standard frame.
void DrawButtonFaceState(HDC dc, const RECT& rc, bool enabled, bool pressed, COLORREF pressedColor);

// Caption font height for a face of height d: d - 2 up to 13, 12 below 27, else 14.
int FaceFontHeight(int d);
// A caption colour from an item colour number: -1 the given default, 0 black, n the colour table.
COLORREF ItemTextColor(int colorNumber, COLORREF byDefault);

// Draws a caption on a face rectangle: centred by the average character width, at most as
// many characters as fit (never splitting a double-byte character), in the given font.
void DrawFaceCaption(HDC dc, const RECT& rc, const char* text, HFONT font, COLORREF color);

// The number of bytes of a code page 932 text that hold at most count bytes without splitting a
// double-byte character.
size_t SjisCut(const char* text, size_t length, size_t count);
