/*
 * Copies pixels of a device context into 32-bit top-down rows and checks the screen for the
 * desktop mark colour. MarkDesktop paints the whole screen first; a ScreenCapture taken afterwards
 * holds one snapshot, which MarkedPixels and HoldsSeveralColours read without touching the screen
 * again. Both compare only the low 24 bits of each 0x00RRGGBB pixel.
 */
#include "common/ScreenCapture.h"

namespace testutil {

std::vector<DWORD> CopyPixels(HDC dc, int x, int y, int w, int h)
{
    std::vector<DWORD> pixels;
    if (w <= 0 || h <= 0)
        return pixels;
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so the first row in memory is the screen's top
    // row.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, dc, x, y, SRCCOPY);
        // GDI may batch the blit, so it is flushed before the section's memory is read.
        GdiFlush();
        const auto* px = static_cast<const DWORD*>(bits);
        // The count is taken in size_t: 1920 by 1080 gives 2073600 pixels.
        pixels.assign(px, px + size_t(w) * size_t(h));
        SelectObject(mem, old);
    }
    if (bmp)
        DeleteObject(bmp);
    DeleteDC(mem);
    return pixels;
}

bool MarkDesktop()
{
    HDC screen = GetDC(nullptr);
    const RECT all = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HBRUSH brush = CreateSolidBrush(kDesktopMark);
    FillRect(screen, &all, brush);
    DeleteObject(brush);
    // The centre pixel is read back; when something repaints the desktop over the fill, the mark
    // is gone and false returns.
    const bool kept = GetPixel(screen, all.right / 2, all.bottom / 2) == kDesktopMark;
    ReleaseDC(nullptr, screen);
    return kept;
}

// m_bits is sized from m_cx and m_cy in the initializer list, which works only because they are
// declared before it.
ScreenCapture::ScreenCapture()
    : m_cx(GetSystemMetrics(SM_CXSCREEN)), m_cy(GetSystemMetrics(SM_CYSCREEN)), m_bits(size_t(m_cx) * m_cy)
{
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, m_cx, m_cy);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, m_cx, m_cy, screen, 0, 0, SRCCOPY);
    // The bitmap is deselected before GetDIBits reads it.
    SelectObject(mem, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_cx;
    info.bmiHeader.biHeight = -m_cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(mem, bmp, 0, m_cy, m_bits.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

int ScreenCapture::MarkedPixels(RECT rc) const
{
    const RECT screen = {0, 0, m_cx, m_cy};
    // Clipping keeps every index inside m_bits; with no overlap rc becomes empty and the count
    // stays 0.
    IntersectRect(&rc, &rc, &screen);
    // COLORREF holds 0x00BBGGRR, while the pixels hold 0x00RRGGBB, so the mark is rebuilt in pixel
    // order.
    const DWORD mark = (GetRValue(kDesktopMark) << 16) | (GetGValue(kDesktopMark) << 8) | GetBValue(kDesktopMark);
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if ((m_bits[size_t(y) * m_cx + x] & 0xFFFFFF) == mark) ++count;
    return count;
}

bool ScreenCapture::HoldsSeveralColours(RECT rc) const
{
    const RECT screen = {0, 0, m_cx, m_cy};
    // Here an empty overlap returns at once, as reading the first pixel of an empty rectangle
    // would index past the snapshot.
    if (!IntersectRect(&rc, &rc, &screen))
        return false;
    const DWORD first = m_bits[size_t(rc.top) * m_cx + rc.left] & 0xFFFFFF;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if ((m_bits[size_t(y) * m_cx + x] & 0xFFFFFF) != first) return true;
    return false;
}

}  // namespace testutil
