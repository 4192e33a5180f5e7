#pragma once
// Drawing windows with known transforms and pixels read back from the screen.
#include "view/ViewFixture.h"

#include "common/ScreenCapture.h"

#include <vector>

#include "engine/EngineDb.h"

namespace viewtest {

// A copy of a window's client area, read back from its device context.
class ClientCapture {
public:
    explicit ClientCapture(HWND window) {
        RECT rc;
        GetClientRect(window, &rc);
        m_w = rc.right;
        m_h = rc.bottom;
        HDC wdc = GetDC(window);
        m_pixels = testutil::CopyPixels(wdc, 0, 0, m_w, m_h);
        ReleaseDC(window, wdc);
    }

    // The pixel as a COLORREF; CLR_INVALID outside.
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_w || y >= m_h) return CLR_INVALID;
        const DWORD v = m_pixels[size_t(y) * size_t(m_w) + size_t(x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // True when a pixel within one of (x, y) has the colour.
    bool Near(int x, int y, COLORREF c) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + dx, y + dy) == c) return true;
        return false;
    }

private:
    int m_w = 0, m_h = 0;
    std::vector<DWORD> m_pixels;
};

// Colour numbers the tests give their own colours.
constexpr int kRed = 250;
constexpr int kBlue = 251;

inline void SetTableColor(DrawingDb* db, int n, COLORREF c) {
    PageInfo* info = MZioGetDbInfoPtr(0, db);
    info->colors[n].red = GetRValue(c);
    info->colors[n].green = GetGValue(c);
    info->colors[n].blue = GetBValue(c);
}

inline ElementRecord* AddLine(DrawingDb* db, double x1, double y1, double x2, double y2, int colour, int page = 0) {
    ElementRecord r = {};
    r.type = ELT_LINE;
    r.page = page;
    r.style.color = static_cast<int16_t>(colour);
    r.line.x1 = x1;
    r.line.y1 = y1;
    r.line.x2 = x2;
    r.line.y2 = y2;
    return MZioAppendElement(&r, db);
}

// Pixel of a drawing point in a view, through its current slot.
inline POINT ViewPixel(HWND view, double x, double y) {
    RECT rc;
    GetClientRect(view, &rc);
    const ViewSlot& s = CurrentViewSlot(GetViewInfo(view));
    return POINT{LONG(rc.right / 2 + (x + s.ox) * s.scale + 0.5), LONG(rc.bottom / 2 - (y + s.oy) * s.scale + 0.5)};
}

inline void Repaint(HWND view) {
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
}

}  // namespace viewtest
