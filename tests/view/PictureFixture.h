#pragma once
// An active drawing window with a known paper and transform, and a memory canvas
// whose pixels a test reads back after a draw into it.
#include "view/ViewPaintTestSupport.h"

#include "core/SettingsApply.h"

namespace viewtest {

// A 32-bit top-down DIB selected into a memory DC, cleared to white.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bmp = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bmp);
        Clear();
    }
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bmp);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    void Clear() {
        RECT rc = {0, 0, m_w, m_h};
        FillRect(m_dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        GdiFlush();
    }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_w || y >= m_h) return CLR_INVALID;
        const DWORD v = m_bits[size_t(y) * size_t(m_w) + size_t(x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // How many pixels have the colour.
    int Count(COLORREF c) const {
        GdiFlush();
        int n = 0;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) n += At(x, y) == c;
        return n;
    }
    // True when a pixel within one of (x, y) has the colour.
    bool Near(int x, int y, COLORREF c) const {
        GdiFlush();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + dx, y + dy) == c) return true;
        return false;
    }

private:
    int m_w, m_h;
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

constexpr COLORREF kRedRgb = RGB(255, 0, 0);
constexpr COLORREF kBlueRgb = RGB(0, 0, 255);

// An active view of 2:1 scale, white background, no paper or margin frames, red
// and blue colours.
class WhiteViewFixture : public MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        m_savedMargin = g_paperMargin;
        g_sysParam.bBkColor = 1;
        g_paperMargin.papercolor = 0;
        g_paperMargin.color = 0;
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(m_view)), 0);
        MoveWindow(GetParent(m_view), 0, 0, 520, 420, TRUE);
        m_r = GetViewInfo(m_view);
        m_db = m_r->pDb;
        SetTableColor(m_db, kRed, kRedRgb);
        SetTableColor(m_db, kBlue, kBlueRgb);
        SetSlot(0, 2.0, 0.0, 0.0);
    }
    void TearDown() override {
        g_paperMargin = m_savedMargin;
        MdiFixture::TearDown();
    }
    void SetSlot(int slot, double scale, double ox, double oy) {
        m_r->curSlot = slot;
        ViewSlot& s = CurrentViewSlot(m_r);
        s.scale = scale;
        s.ox = ox;
        s.oy = oy;
    }

    HWND m_view = nullptr;
    PDBINFO* m_r = nullptr;
    DrawingDb* m_db = nullptr;
    PaperMarginEx m_savedMargin;
};

// The same view on an A4-landscape paper (297 x 210 units, origin at the centre).
class PictureFixture : public WhiteViewFixture {
protected:
    void SetUp() override {
        WhiteViewFixture::SetUp();
        if (HasFatalFailure()) return;
        DrawingInfo& info = Info();
        info.extentX = 297.0;
        info.extentY = 210.0;
        info.originMode = 0;
    }
    DrawingInfo& Info() { return MZioGetDbInfoPtr(0, m_db)->drawing; }
};

}  // namespace viewtest
