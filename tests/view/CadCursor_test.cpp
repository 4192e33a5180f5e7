/*
 * Checks the drawing cursor in two ways. First, a table of g_sysParam settings is run through
 * ApplySettings and the resulting shape, line style, aperture kind and half size are compared.
 * Second, a live view is captured before the overlay is drawn and after it is erased, to show the
 * overlay changes pixels only while drawn. The second test also drives ProcessWindowMessage with
 * the setup message, a resize and the erase command. Every case writes the global fields before
 * building a fresh cursor and calling ApplySettings.
 */
#include "view/ViewPaintTestSupport.h"

#include "cmdhost/MarkServices.h"
#include "core/MainFrame.h"
#include "view/CadCursor.h"

namespace {

class CadCursorTest : public viewtest::MdiFixture {};

// MOUSE 0 expects the crosshair, 1 the small cross and 2 no shape. Where the area is shown, the
// half size is the pick aperture plus 2, so an aperture of 8 gives 10; otherwise the kind is 0 and
// the half is 10.
TEST_F(CadCursorTest, SettingsGiveShapeLineAndAperture) {
    const int aperture = GetPickAperture();
    const struct {
        int mouse, type0, type1, areaShown;
        int shape, lineStyle, kind, half;
    } cases[] = {
        {0, 3, 0, 1, CURSOR_SHAPE_CROSSHAIR, 1, APERTURE_CIRCLE, aperture + 2},
        {0, 0, 0, 1, CURSOR_SHAPE_CROSSHAIR, 0, APERTURE_SQUARE, aperture + 2},
        {1, 0, 2, 1, CURSOR_SHAPE_SMALL_CROSS, 0, APERTURE_CIRCLE, aperture + 2},
        {1, 0, 2, 0, CURSOR_SHAPE_SMALL_CROSS, 0, 0, 10},   // no aperture: the half size stays
        {2, 3, 3, 1, CURSOR_SHAPE_NONE, 0, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MOUSE " << c.mouse);
        g_sysParam.MOUSE = c.mouse;
        g_sysParam.CURSOR00TYPE = c.type0;
        g_sysParam.CURSOR01TYPE = c.type1;
        g_sysParam.bCurSorAreaDsp = c.areaShown;
        // A new cursor per row keeps one case's state out of the next, and m_drawnShape must
        // already match m_shape after ApplySettings.
        CCadCursor cursor;
        cursor.ApplySettings();
        EXPECT_EQ(cursor.m_shape, c.shape);
        EXPECT_EQ(cursor.m_lineStyle, c.lineStyle);
        EXPECT_EQ(cursor.m_apertureKind, c.kind);
        EXPECT_EQ(cursor.m_apertureHalf, c.half);
        EXPECT_EQ(cursor.m_drawnShape, c.shape);
    }
}

TEST_F(CadCursorTest, TheOverlayComesAndGoesWithoutTouchingThePicture) {
    HWND view = NewWindow();
    ASSERT_NE(view, nullptr);
    SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(view)), 0);
    MoveWindow(GetParent(view), 0, 0, 400, 300, TRUE);
    // The view is activated, sized and repainted first, so the capture taken below holds the
    // settled picture every later capture is compared with.
    viewtest::Repaint(view);
    g_sysParam.MOUSE = 1;
    g_sysParam.bCurSorAreaDsp = 1;
    g_sysParam.CURSOR01TYPE = 0;
    CCadCursor cursor;
    cursor.Attach(view);
    cursor.ApplySettings();
    POINT at = {100, 80};
    ClientToScreen(view, &at);
    // The pointer is given in screen coordinates, yet m_drawnPt must come back as client x 100.
    cursor.m_pointer = at;
    const viewtest::ClientCapture before(view);
    for (int shape : {CURSOR_SHAPE_SMALL_CROSS, CURSOR_SHAPE_CROSSHAIR}) {
        SCOPED_TRACE(shape);
        cursor.m_shape = shape;
        cursor.Update(1);
        EXPECT_EQ(cursor.m_drawn, 1);
        EXPECT_EQ(cursor.m_drawnPt.x, 100);
        const viewtest::ClientCapture shown(view);
        // (100,60) is 20 pixels above the pointer at (100,80) on the stroke for both shapes, while
        // (300,250) lies well away from the overlay.
        EXPECT_NE(shown.At(100, 60), before.At(100, 60));   // the vertical stroke
        EXPECT_EQ(shown.At(300, 250), before.At(300, 250));
        cursor.Update(0);
        EXPECT_EQ(cursor.m_drawn, 0);
        const viewtest::ClientCapture after(view);
        // Every third column of every seventh row must match the first capture exactly once the
        // overlay is erased.
        for (int y = 0; y < 300; y += 7)
            for (int x = 0; x < 380; x += 3) ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
    }
    // The setup message: the square alone, bit 0 wins.
    LRESULT result = -1;
    // The message is handled with result 0, stores kind 3 and leaves the overlay drawn.
    EXPECT_TRUE(cursor.ProcessWindowMessage(view, CWM_CURSOR_SETUP, CURSOR_SETUP_APERTURE_KIND, 3, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cursor.m_apertureKind, 3);
    EXPECT_EQ(cursor.m_drawn, 1);
    // A size change takes the overlay away and is left to the window.
    EXPECT_FALSE(cursor.ProcessWindowMessage(view, WM_SIZE, 0, 0, result));
    EXPECT_EQ(cursor.m_drawn, 0);
    // The erase command is handled.
    cursor.Update(1);
    EXPECT_TRUE(cursor.ProcessWindowMessage(view, WM_COMMAND, kCmdEraseCursor, 0, result));
    EXPECT_EQ(cursor.m_drawn, 0);
}

}  // namespace
