#pragma once
// Screen checks for windows that must be wholly on screen: the desktop is painted in a mark
// colour first, and a capture taken afterwards shows where no window covers it.
#include <windows.h>

#include <vector>

namespace testutil {

constexpr COLORREF kDesktopMark = RGB(255, 0, 255);

// The pixels of a w by h area of a device context from (x, y): 0x00RRGGBB, top row first.
std::vector<DWORD> CopyPixels(HDC dc, int x, int y, int w, int h);

// Paints the whole screen in the mark colour; false when the screen does not keep it.
bool MarkDesktop();

// A capture of the whole screen.
class ScreenCapture {
public:
    ScreenCapture();
    // The pixels of a screen rectangle that show the mark colour.
    int MarkedPixels(RECT rc) const;
    // Whether the part of a screen rectangle on the screen holds more than one colour.
    bool HoldsSeveralColours(RECT rc) const;

private:
    int m_cx, m_cy;
    std::vector<DWORD> m_bits;  // 0x00RRGGBB, top row first
};

}  // namespace testutil
