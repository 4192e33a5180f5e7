// The user's line-width setting in every paint that hands it to the engine: the
// full paint of a view, a layer tile, a redraw into the window and a picture
// drawn into a caller's device context.
#include "view/PictureFixture.h"

#include "document/DocumentServices.h"
#include "view/DeviceContextDraw.h"
#include "view/LayerTiles.h"
#include "view/Redraw.h"
#include "view/ViewPaint.h"

namespace {

using viewtest::kBlue;
using viewtest::kBlueRgb;
using viewtest::kRed;
using viewtest::kRedRgb;

constexpr int kThinPen = 0;    // 0.13 mm in a new drawing's pen table
constexpr int kThickPen = 8;   // 2.0 mm

struct Widths {
    int thin, thick;
};

// The setting's three values at two zooms (pixels per drawing unit, drawing scale 1:1).
const struct {
    int setting;
    double zoom;
    Widths want;
} kCases[] = {
    {0, 1, {1, 2}}, {0, 12, {2, 24}},   // paper widths grow with the zoom
    {1, 1, {1, 1}}, {1, 12, {1, 1}},    // one pixel whatever the pen
    {2, 1, {1, 4}}, {2, 12, {1, 4}},    // moderate: the same at any zoom
};

// Pixels of the colour in column x of a picture of height h.
template <class Picture>
int ColumnRun(const Picture& picture, int x, int h, COLORREF c) {
    int n = 0;
    for (int y = 0; y < h; ++y) n += picture.At(x, y) == c;
    return n;
}

// A red line of the thin pen above the origin, a blue one of the thick pen below,
// both crossing x = 0.
class LineWidthPaintTest : public viewtest::WhiteViewFixture {
protected:
    void SetUp() override {
        WhiteViewFixture::SetUp();
        if (HasFatalFailure()) return;
        PageInfo* info = MZioGetDbInfoPtr(0, m_db);
        info->drawing.scale = 1.0;
        ASSERT_DOUBLE_EQ(info->penWidths[kThinPen], 0.13);
        ASSERT_DOUBLE_EQ(info->penWidths[kThickPen], 2.0);
        ElementRecord* thin = viewtest::AddLine(m_db, -6, 3, 6, 3, kRed);
        ElementRecord* thick = viewtest::AddLine(m_db, -6, -3, 6, -3, kBlue);
        ASSERT_NE(thin, nullptr);
        ASSERT_NE(thick, nullptr);
        thin->style.lineWidth = kThinPen;
        thick->style.lineWidth = kThickPen;
    }

    // Runs paint(zoom) for each case with the setting in place; paint returns the
    // widths it measured.
    template <class Paint>
    void ExpectWidths(Paint paint) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(testing::Message() << "setting " << c.setting << " zoom " << c.zoom);
            g_sysParam.bLineWidthSize = c.setting;
            const Widths got = paint(c.zoom);
            EXPECT_EQ(got.thin, c.want.thin) << "0.13 mm pen";
            EXPECT_EQ(got.thick, c.want.thick) << "2 mm pen";
        }
    }

    // Both widths in the window's client area, in the column of drawing x = 0.
    Widths MeasureWindow(HWND window, int column) {
        viewtest::ClientCapture shot(window);
        RECT rc;
        GetClientRect(window, &rc);
        return {ColumnRun(shot, column, rc.bottom, kRedRgb), ColumnRun(shot, column, rc.bottom, kBlueRgb)};
    }
};

TEST_F(LineWidthPaintTest, FullPaint) {
    g_sysParam.iDispDrawMode = 1;   // through the memory bitmap
    ExpectWidths([&](double zoom) {
        SetSlot(0, zoom, 0.0, 0.0);
        viewtest::Repaint(m_view);
        return MeasureWindow(m_view, viewtest::ViewPixel(m_view, 0, 0).x);
    });
}

TEST_F(LineWidthPaintTest, LayerTilePaint) {
    ASSERT_EQ(ToggleLayerTiles(m_view), 1);
    ASSERT_EQ(m_r->tilesMode, 1);
    HWND tile = GetFirstPaneWindow(m_view);
    ASSERT_NE(tile, nullptr);
    ExpectWidths([&](double zoom) {
        SetSlot(0, zoom * 3, 0.0, 0.0);   // a tile shows the view at a third of its scale
        viewtest::Repaint(tile);
        RECT rc;
        GetClientRect(tile, &rc);
        return MeasureWindow(tile, rc.right / 2);
    });
    ToggleLayerTiles(m_view);
}

TEST_F(LineWidthPaintTest, RedrawIntoTheWindow) {
    ExpectWidths([&](double zoom) {
        SetSlot(0, zoom, 0.0, 0.0);
        RECT rc;
        GetClientRect(m_view, &rc);
        HDC dc = GetDC(m_view);
        FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(m_view, dc);
        EXPECT_EQ(DrawIntoView(m_view, m_r, m_db, DRAW_ALL, nullptr, 0, kOwnColors, 0, 0), 1);
        return MeasureWindow(m_view, rc.right / 2);
    });
}

TEST_F(LineWidthPaintTest, LoupePictureInAMemoryDc) {
    constexpr int kW = 240, kH = 130;
    HWND loupe = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, kW, kH, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(loupe, nullptr);
    RECT rc;
    GetClientRect(loupe, &rc);
    ASSERT_EQ(rc.right, kW);
    ASSERT_EQ(rc.bottom, kH);
    ExpectWidths([&](double zoom) {
        viewtest::Canvas canvas(kW, kH);
        const double hw = kW / 2 / zoom, hh = kH / 2 / zoom;   // the box the loupe fits: zoom pixels a unit
        EXPECT_EQ(DrawLoupeToDC(loupe, 0, 0, canvas.Dc(), -hw, hh, hw, -hh), 1);
        GdiFlush();
        return Widths{ColumnRun(canvas, kW / 2, kH, kRedRgb), ColumnRun(canvas, kW / 2, kH, kBlueRgb)};
    });
    DestroyWindow(loupe);
}

}  // namespace
