#include "common/TestCommon.h"

#include <chrono>
#include <vector>

#include "core/SysParam.h"
#include "view/ViewGrid.h"
#include "view/ViewPaint.h"

namespace {

TEST(ViewGridTest, PitchIsDoubledUntilTheDotsAreTenPixelsApart) {
    const struct {
        double pitch, scale;
        bool ok;
        double drawn;
        bool dense;
    } cases[] = {
        {1.0, 2.0, true, 8.0, true},      // doubled three times: 16 pixels
        {5.0, 2.0, true, 5.0, false},     // exactly 10 pixels: kept
        {10.0, 0.999, true, 20.0, true},  // just under 10
        {1.0, 1e-300, false, 0, true},    // would need a thousand doublings: no grid
        {0.0, 2.0, false, 0, false},      // no pitch
        {-3.0, 2.0, false, 0, false},
        {1.0, 0.0, false, 0, false},      // no scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " at " << c.scale);
        double x = -1, y = -1;
        bool dense = false;
        EXPECT_EQ(ComputeGridPitch(c.pitch, c.pitch, c.scale, &x, &y, &dense), c.ok);
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(x, c.drawn);
        EXPECT_DOUBLE_EQ(y, c.drawn);
        EXPECT_EQ(dense, c.dense);
    }
}

class GridPaintTest : public ::testing::Test {
protected:
    static constexpr int kW = 400, kH = 300;

    void SetUp() override {
        m_saved = g_sysParam;
        m_savedOrigin = g_gridOrigin;
        g_gridOrigin = {0.0, 0.0};
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = kW;
        bi.bmiHeader.biHeight = -kH;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_bmp = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bmp);
    }

    void TearDown() override {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bmp);
        DeleteDC(m_dc);
        g_sysParam = m_saved;
        g_gridOrigin = m_savedOrigin;
    }

    // Paints the grid of a view centred on (cx, cy) at the scale into the
    // white bitmap; returns the drawn pixels of each row.
    std::vector<std::vector<int>> Paint(double cx, double cy, double scale) {
        RECT rc = {0, 0, kW, kH};
        PatBlt(m_dc, 0, 0, kW, kH, WHITENESS);
        DrawParams p;
        BeginDrawParams(p);
        p.deviceMode = DRAW_DEVICE_DC;
        p.hdc = m_dc;
        SetDrawTransform(p, rc, kW / 2, kH / 2, -cx, -cy, scale, 1.0, VIS_COPIES_BOTH);
        const double ul[3] = {p.visLeft, p.visTop, 0}, lr[3] = {p.visRight, p.visBottom, 0};
        DrawViewGrid(nullptr, &p, ul, lr);
        GdiFlush();
        std::vector<std::vector<int>> rows(kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if ((m_bits[y * kW + x] & 0xFFFFFF) != 0xFFFFFF) rows[y].push_back(x);
        return rows;
    }

    SysParam m_saved;
    GridOrigin m_savedOrigin;
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

// Dots are two-pixel strokes; starts of neighbouring strokes in a row lie at
// least the minimum spacing apart.
void ExpectSpacing(const std::vector<std::vector<int>>& rows, bool dotsExpected = true) {
    int drawnRows = 0, lastRow = -100;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        const auto& r = rows[y];
        if (r.empty()) continue;
        if (y != lastRow + 1) {
            EXPECT_GE(y - lastRow, kGridMinSpacing) << "row " << y;
            ++drawnRows;
        }
        lastRow = y;
        int previous = -100;
        for (size_t i = 0; i < r.size(); ++i) {
            if (i > 0 && r[i] == r[i - 1] + 1) continue;   // second pixel of a stroke
            EXPECT_GE(r[i] - previous, kGridMinSpacing) << "row " << y;
            previous = r[i];
        }
    }
    if (dotsExpected) { EXPECT_GT(drawnRows, 0); }
}

TEST_F(GridPaintTest, ExtremeZoomFarFromTheOriginEndsAndKeepsTheSpacing) {
    g_sysParam.grid[0] = g_sysParam.grid[1] = 1.0;
    g_sysParam.bGridDspModeExtr = 0;
    const struct {
        double cx, cy, scale;
        bool dots;
    } cases[] = {
        {0.0, 0.0, 2.0, true},
        {1e15, -1e15, 1e3, true},    // beyond the int range of the pixel products
        {1e17, 1e17, 1e3, false},    // the pitch is below the spacing of doubles there
        {-3e9, 7e9, 1e6, true},
        {1e12, 1e12, 1e-6, true},    // zoomed far out: many doublings
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " at " << c.scale);
        const auto start = std::chrono::steady_clock::now();
        const auto rows = Paint(c.cx, c.cy, c.scale);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ExpectSpacing(rows, c.dots);
        EXPECT_GE(g_gridPitchDrawn.x * c.scale, kGridMinSpacing);
    }
}

TEST_F(GridPaintTest, DenseGridCanBeHiddenAndSettingsStayAsSet) {
    g_sysParam.grid[0] = g_sysParam.grid[1] = 1.0;
    g_sysParam.GRIDCOLOR_W5 = 7;
    g_sysParam.GRIDCOLOR_B5 = 16;
    g_sysParam.GRIDCOLOR_W = 7;
    g_sysParam.GRIDCOLOR_B = 16;
    g_sysParam.bGridDspModeExtr = 1;
    auto rows = Paint(0, 0, 2.0);
    for (const auto& r : rows) EXPECT_TRUE(r.empty());
    EXPECT_DOUBLE_EQ(g_gridPitchDrawn.x, 8.0);   // still reported
    g_sysParam.bGridDspModeExtr = 0;
    rows = Paint(0, 0, 20.0);
    ExpectSpacing(rows);
    // The background corrections are the paint's own: the words are untouched.
    EXPECT_EQ(g_sysParam.GRIDCOLOR_W5, 7);
    EXPECT_EQ(g_sysParam.GRIDCOLOR_B5, 16);
    EXPECT_EQ(g_sysParam.GRIDCOLOR_W, 7);
    EXPECT_EQ(g_sysParam.GRIDCOLOR_B, 16);
}

}  // namespace
