#pragma once
// CYesNoButtonPaint: paints the large answer buttons of the yes/no questions, a
// rounded face with a two-band gradient, or solid in the colour of the state.
#include <windows.h>

#include <string>

class CYesNoButtonPaint {
public:
    CYesNoButtonPaint();
    virtual ~CYesNoButtonPaint() = default;

    // Fills the rectangle with a vertical gradient from top to bottom.
    virtual void FillGradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom);
    // Face, label and focus frame of a button in the given state (0 none,
    // 1 left button down, 2 right button down).
    virtual void DrawButton(HWND hWnd, HDC dc, int state, const RECT& rc, const char* text);
    // Rounded face inside a 2-pixel margin: solid when the four colours are equal,
    // else the upper half c1 to c2 and the lower half c3 to c4; outer and inner borders.
    virtual void DrawFace(HDC dc, const RECT& rc, COLORREF c1, COLORREF c2, COLORREF c3,
                          COLORREF c4, COLORREF outer, COLORREF inner);
    virtual void DrawNormalFace(HDC dc, const RECT& rc);
    virtual void DrawHotFace(HDC dc, const RECT& rc);
    virtual void DrawPressedFace(HDC dc, const RECT& rc, int state);
    virtual void DrawDisabledFace(HDC dc, const RECT& rc);
    virtual const char* FontFaceName() const { return m_faceName.c_str(); }

    std::string m_faceName = "ＭＳ ゴシック";
    HFONT m_hFont = nullptr;                  // not owned; 0: a font is made for each paint
    COLORREF m_pressedColor1 = RGB(0, 255, 0);
    COLORREF m_pressedColor2 = RGB(255, 0, 0);
    COLORREF m_textColorNormal = RGB(0, 0, 0);
    COLORREF m_textColor1 = RGB(0, 0, 0);
    COLORREF m_textColor2 = RGB(255, 255, 255);
    bool m_focusFrame = true;                 // draw the focus frame when focused
};
