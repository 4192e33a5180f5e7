/*
 * Tests the redraw services on three drawing windows: two views share one drawing and a third
 * shows another drawing. The fixture gives every view the same slot and scale and paints them
 * once, so each test starts from known pixels. The tests check which views get an element or a
 * mark, that a new preview set replaces the shown one, that flashing reports when nothing flashes,
 * and that each service returns 0 without a view.
 */
#include "view/ViewPaintTestSupport.h"

#include "cmdhost/PreviewDb.h"
#include "core/SettingsApply.h"
#include "view/Redraw.h"

namespace {

using viewtest::ClientCapture;
using viewtest::kRed;
using viewtest::ViewPixel;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRedRgb = RGB(255, 0, 0);

class RedrawTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        m_savedMargin = g_paperMargin;
        // The pixel checks below compare against white, so they assume these background and paper
        // colour settings paint the client white.
        g_sysParam.bBkColor = 1;
        g_paperMargin.papercolor = 0;
        g_paperMargin.color = 0;
        m_other = NewWindow();
        m_b = NewWindow();
        m_a = NewWindow();
        ASSERT_TRUE(m_a && m_b && m_other);
        // After this b is view 2 of a's drawing, so a redraw through a must also reach b.
        ShareDrawing(m_a, m_b);
        // At 460 by 350 the three frames do not overlap, so no capture of one view is covered by
        // another.
        Place(m_a, 0, 0);
        Place(m_b, 470, 0);
        Place(m_other, 0, 360);
        // Activates a's frame among the MDI children.
        SendMessageA(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(m_a)), 0);
        m_db = GetViewDb(m_a);
        viewtest::SetTableColor(m_db, kRed, kRedRgb);
        // The other view has its own drawing and colour table, so red is set there too.
        viewtest::SetTableColor(GetViewDb(m_other), kRed, kRedRgb);
        for (HWND v : {m_a, m_b, m_other}) {
            PDBINFO* r = GetViewInfo(v);
            r->curSlot = 0;
            // Slot 1 is a copy of slot 0, so a view switched to slot 1 still shows the same area;
            // a line missing there then comes from the slot, not from being off screen.
            r->slot0 = ViewSlot{0.0, 0.0, 2.0};
            r->slot1 = r->slot0;
        }
        // Paints the starting state, so later captures differ only by what the test draws.
        PaintAll();
    }

    void TearDown() override {
        g_paperMargin = m_savedMargin;
        MdiFixture::TearDown();
    }

    void PaintAll() {
        for (HWND v : {m_a, m_b, m_other}) viewtest::Repaint(v);
    }

    void Place(HWND view, int x, int y) { MoveWindow(GetParent(view), x, y, 460, 350, TRUE); }

    // Something other than the background within one pixel of the point.
    static bool Marked(HWND view, double x, double y) {
        // Checks the 3 by 3 block around the pixel, which allows for rounding of the line
        // position.
        const POINT p = ViewPixel(view, x, y);
        ClientCapture shot(view);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (shot.At(p.x + dx, p.y + dy) != kWhite) return true;
        return false;
    }

    static bool ShowsRed(HWND view, double x, double y) {
        const POINT p = ViewPixel(view, x, y);
        // Only asks whether red lies near the pixel; the exact match is left to
        // ClientCapture::Near.
        return ClientCapture(view).Near(p.x, p.y, kRedRgb);
    }

    HWND m_a = nullptr, m_b = nullptr, m_other = nullptr;
    DrawingDb* m_db = nullptr;
    PaperMarginEx m_savedMargin;
};

TEST_F(RedrawTest, AnElementIsDrawnIntoEveryViewOfItsDrawing) {
    ElementRecord* e = viewtest::AddLine(m_db, -40, 10, 40, 10, kRed);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(viewtest::AddLine(GetViewDb(m_other), -40, 10, 40, 10, kRed), nullptr);
    // Adding the element does not paint it; only the redraw call does.
    EXPECT_FALSE(ShowsRed(m_a, 0, 10));
    EXPECT_EQ(DrawElementInViews(m_a, -5, e), 1);   // below 0: the element's own colours
    EXPECT_TRUE(ShowsRed(m_a, 0, 10));
    EXPECT_TRUE(ShowsRed(m_b, 0, 10));
    // The other drawing holds a line at the same place, yet it stays unpainted: the redraw reaches
    // only views of the element's drawing.
    EXPECT_FALSE(ShowsRed(m_other, 0, 10));   // another drawing
}

TEST_F(RedrawTest, ElementsFollowTheViewSlotMarksDoNot) {
    ElementRecord* e = viewtest::AddLine(m_db, -40, -20, 40, -20, kRed);
    ASSERT_NE(e, nullptr);
    // b now uses another slot than a, which shows the same area.
    GetViewInfo(m_b)->curSlot = 1;
    DrawElementInViews(m_a, kOwnColors, e);
    EXPECT_TRUE(ShowsRed(m_a, 0, -20));
    EXPECT_FALSE(ShowsRed(m_b, 0, -20));

    ElementRecord* f = viewtest::AddLine(m_db, -40, 30, 40, 30, kRed);
    ElementMark* mark = MZioCreateMark(m_db);
    ASSERT_NE(mark, nullptr);
    MZioSetMark(f, mark);
    // With view 0 the mark is still drawn into both views of its drawing, b's slot
    // notwithstanding.
    EXPECT_EQ(DrawMarkInViews(0, kOwnColors, mark), 1);
    EXPECT_TRUE(ShowsRed(m_a, 0, 30));
    EXPECT_TRUE(ShowsRed(m_b, 0, 30));
    MZioDestroyMark(mark);
    // Restores b's slot for the fixture's later use.
    GetViewInfo(m_b)->curSlot = 0;
}

TEST_F(RedrawTest, APreviewSetIsErasedBeforeTheNextOneIsShown) {
    // The preview databases are deleted at the end only when this test created them.
    const bool made = g_previewDb == nullptr;
    ASSERT_EQ(CreatePreviewDbs(), 1);
    g_sysParam.RUBBERCOL = 3;
    auto line = [](double y) {
        ElementRecord r = {};
        r.type = ELT_LINE;
        r.style.color = 1;
        r.line.x1 = -40;
        r.line.x2 = 40;
        r.line.y1 = r.line.y2 = y;
        return r;
    };
    const ElementRecord first = line(20), second = line(-20);
    ASSERT_EQ(AppendPreviewElement(0, 0, &first), 1);
    // Marked is used rather than ShowsRed because only pixels other than the background matter,
    // whatever colour the preview has.
    UpdateDragPreview(m_a, 0, 0, PREVIEW_SHOW_COLLECTED);
    EXPECT_TRUE(Marked(m_a, 0, 20));
    EXPECT_TRUE(Marked(m_b, 0, 20));
    ASSERT_EQ(AppendPreviewElement(0, 0, &second), 1);
    UpdateDragPreview(m_a, 0, 0, PREVIEW_SHOW_COLLECTED);
    // No ghost of the first set.
    EXPECT_FALSE(Marked(m_a, 0, 20));
    EXPECT_FALSE(Marked(m_b, 0, 20));
    EXPECT_TRUE(Marked(m_a, 0, -20));
    // Showing an empty collection keeps the shown set; erasing takes it away.
    UpdateDragPreview(m_a, 0, 0, PREVIEW_SHOW_COLLECTED);
    EXPECT_TRUE(Marked(m_a, 0, -20));
    UpdateDragPreview(m_a, 0, 0, PREVIEW_ERASE);
    EXPECT_FALSE(Marked(m_a, 0, -20));
    if (made) DeletePreviewDbs();
}

TEST_F(RedrawTest, BlinkingStopsWhenNothingBlinks) {
    viewtest::AddLine(m_db, -40, 10, 40, 10, kRed);
    m_db->highlightPresent = 1;
    // The flag is set while nothing flashes, so one call returns 1 and clears it, and the next
    // returns 0.
    EXPECT_EQ(DrawFlashingElements(m_a, 1, 0), 1);
    EXPECT_EQ(m_db->highlightPresent, 0);
    EXPECT_EQ(DrawFlashingElements(m_a, 0, 0), 0);
    EXPECT_EQ(DrawFlashingElements(nullptr, 0, 0), 0);
}

TEST_F(RedrawTest, ServicesWithoutAViewDrawNothing) {
    // Each service gets a null view or null element and returns 0 rather than drawing.
    EXPECT_EQ(DrawIntoView(nullptr, nullptr, m_db, 0, nullptr, 0, -1, 0, 0), 0);
    EXPECT_EQ(DrawElementInViews(nullptr, -1, nullptr), 0);
    EXPECT_EQ(DrawMarkInViews(0, -1, nullptr), 0);
    EXPECT_EQ(UpdateDragPreview(nullptr, 0, 0, PREVIEW_ERASE), 0);
    EXPECT_EQ(AppendPreviewElement(0, 0, nullptr), 0);
}

}  // namespace
