/*
 * Tests InitRenderSurface: the automatic mode gives a GDI surface with no Direct2D objects, and
 * the Direct2D mode gives a render target with three brushes. The Direct2D test also converts
 * colours into brushes, resizes, and checks that DestroyRenderSurface clears the surface's own
 * objects while the process-wide factory stays.
 */
#include "view/ViewFixture.h"

// Methods that return a structure take the address of the result here, as
// the system's implementation does.
#define WIDL_EXPLICIT_AGGREGATE_RETURNS
#include <d2d1.h>

#include "view/RenderSurfaceSetup.h"

namespace {

class RenderSurfaceTest : public viewtest::MdiFixture {};

TEST_F(RenderSurfaceTest, TheAutomaticModeGivesGdiWithoutBrushes) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    RenderSurface s;
    // Filling with 0xCD makes every field read below prove that InitRenderSurface wrote it.
    memset(&s, 0xCD, sizeof s);
    InitRenderSurface(&s, view, 0, 0, 0, RENDER_AUTO, 1, 1);
    EXPECT_EQ(s.mode, RENDER_GDI);
    EXPECT_EQ(s.hwnd, view);
    EXPECT_EQ(s.renderTarget, nullptr);
    EXPECT_EQ(s.drawDc, nullptr);
    for (IUnknown* b : s.brushes) EXPECT_EQ(b, nullptr);
    RECT rc;
    GetClientRect(view, &rc);
    EXPECT_TRUE(EqualRect(&s.client, &rc));
    // In GDI mode there is no brush to make, so the result is null.
    EXPECT_EQ(CreateSurfaceBrush(&s, 0xFF), nullptr);
    DestroyRenderSurface(&s);
}

TEST_F(RenderSurfaceTest, Direct2DSurfaceWhenAskedFor) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    RenderSurface s = {};
    InitRenderSurface(&s, view, 0, 0, 0, RENDER_D2D, 1, 1);
    EXPECT_EQ(s.mode, RENDER_D2D);
    ASSERT_NE(g_d2dFactory, nullptr);
    EXPECT_EQ(s.d2dFactory, g_d2dFactory);
    // Without a render target the brush checks cannot run, so the test is skipped.
    if (!s.renderTarget) {
        DestroyRenderSurface(&s);
        GTEST_SKIP() << "no Direct2D render target on this display";
    }
    for (int i = 0; i < 3; ++i) EXPECT_NE(s.brushes[i], nullptr);
    const struct {
        DWORD colour;
        float alpha;
    } cases[] = {{0x000000FF, 1.0f}, {0x800000FF, 128 / 255.0f}};
    for (const auto& c : cases) {
        auto* brush = reinterpret_cast<ID2D1SolidColorBrush*>(CreateSurfaceBrush(&s, c.colour));
        ASSERT_NE(brush, nullptr);
        D2D1_COLOR_F f = {};
        brush->GetColor(&f);
        EXPECT_FLOAT_EQ(f.r, 1.0f);
        EXPECT_FLOAT_EQ(f.g, 0.0f);
        EXPECT_FLOAT_EQ(f.b, 0.0f);
        EXPECT_FLOAT_EQ(f.a, c.alpha);
        // The caller owns each brush it asked for and releases it.
        brush->Release();
    }
    ResizeRenderSurface(&s);
    IUnknown* factory = g_d2dFactory;
    DestroyRenderSurface(&s);
    EXPECT_EQ(s.renderTarget, nullptr);
    EXPECT_EQ(s.dwriteModule, nullptr);
    EXPECT_EQ(g_d2dFactory, factory);   // the process-wide factory stays
}

}  // namespace
