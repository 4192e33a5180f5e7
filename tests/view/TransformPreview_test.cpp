/*
 * Tests DrawTransformPreview, which draws the marked elements turned, scaled and moved as a drag
 * preview and counts them in g_dragPreviewCount. UpdateDragPreview with PREVIEW_ERASE must restore
 * the view pixel for pixel. A scripted cursor hook stands in for g_previewCursorPos, so a test
 * chooses the check at which the cursor moves or a key press is queued, and so where the pass
 * stops. Further tests cover coinciding lines, the overlap filter's element limit, a view's paper
 * size, and that previews of groups and figure references leave the drawing's records byte for
 * byte unchanged.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "view/ViewPaintTestSupport.h"

#include "common/MainWindows.h"
#include "core/SettingsApply.h"
#include "view/DragPreviewState.h"
#include "view/Geometry.h"
#include "view/PreviewOverlapFilter.h"
#include "view/Redraw.h"
#include "view/TransformPreview.h"

namespace {

using viewtest::ClientCapture;
using viewtest::kRed;

constexpr double kPi = 3.14159265358979323846;

// The cursor as the drawing pass sees it: still until the given check, then moved; a check may
// also queue a key press for the prompt bar instead.
int g_cursorCalls = 0;
// -1 turns the move off, and likewise the key for g_keyAtCall.
int g_moveAtCall = -1;
int g_keyAtCall = -1;
BOOL ScriptedCursor(POINT* pt) {
    // Calls are counted from 0 and each call is one check by the drawing pass.
    const int call = g_cursorCalls++;
    if (call == g_keyAtCall) PostMessageA(GetStatusBarWnd(), WM_KEYDOWN, 'A', 0);
    const bool moved = g_moveAtCall >= 0 && call >= g_moveAtCall;
    *pt = moved ? POINT{77, 77} : POINT{10, 10};
    // The position is returned as read every time, so the pass goes by the point alone.
    return TRUE;
}

class TransformPreviewTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        testutil::SharedFrame();   // main window and prompt bar
        m_savedMargin = g_paperMargin;
        g_sysParam.bBkColor = 1;
        g_sysParam.RUBBERCOL = kRed;
        g_paperMargin.papercolor = 0;
        g_paperMargin.color = 0;
        m_view = NewWindow();
        ASSERT_NE(nullptr, m_view);
        MoveWindow(GetParent(m_view), 0, 0, 460, 350, TRUE);
        m_db = GetViewDb(m_view);
        viewtest::SetTableColor(m_db, kRed, RGB(255, 0, 0));
        // At scale 5 the client of about 460 by 350 pixels shows roughly 90 by 70 drawing units
        // around (100, 110).
        SetSlot(m_view, ViewSlot{-100.0, -110.0, 5.0});   // (100, 110) at the centre
        m_mark = MZioCreateMark(m_db);
        g_cursorCalls = 0;
        g_moveAtCall = g_keyAtCall = -1;
        // The drawing pass now reads the scripted cursor instead of the real one.
        g_previewCursorPos = ScriptedCursor;
        g_dragPreviewCount = 0;
        GetCadSystem().m_bKeyCursor = 0;
    }
    void TearDown() override {
        // Puts back the real cursor so later tests are not scripted.
        g_previewCursorPos = [](POINT* pt) { return GetCursorPos(pt); };
        GetCadSystem().m_bKeyCursor = 0;
        g_dragPreviewCount = 0;
        MZioDestroyMark(m_mark);
        g_paperMargin = m_savedMargin;
        MSG m;
        // Drops key presses ScriptedCursor posted that nothing consumed, so they cannot reach a
        // later test.
        while (PeekMessageA(&m, GetStatusBarWnd(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {}
        MdiFixture::TearDown();
    }
    static void SetSlot(HWND view, ViewSlot s) {
        PDBINFO* r = GetViewInfo(view);
        r->curSlot = 0;
        r->slot0 = s;
        viewtest::Repaint(view);
    }
    ElementRecord* Mark(ElementRecord* e) {
        MZioSetMark(e, m_mark);
        return e;
    }
    ElementRecord* MarkLine(double x1, double y1, double x2, double y2) {
        return Mark(viewtest::AddLine(m_db, x1, y1, x2, y2, kRed));
    }
    // Draws the preview of the mark, not moved.
    void Preview(HWND view = nullptr) {
        const double zero[3] = {0, 0, 0};
        // Zero base and target, angle 0 and scale 1 draw the mark where it lies.
        DrawTransformPreview(zero, zero, 0, 1, 0, m_mark, view ? view : m_view);
    }
    static bool Drawn(const ClientCapture& shot, HWND view, double x, double y) {
        const POINT p = viewtest::ViewPixel(view, x, y);
        // Any pixel other than white counts as drawn.
        return shot.At(p.x, p.y) != RGB(255, 255, 255);
    }
    static bool Changed(const ClientCapture& before, const ClientCapture& after, HWND view, double x, double y) {
        const POINT p = viewtest::ViewPixel(view, x, y);
        return before.At(p.x, p.y) != after.At(p.x, p.y);
    }
    static bool Same(const ClientCapture& a, const ClientCapture& b, HWND view) {
        RECT rc;
        GetClientRect(view, &rc);
        // Compares the whole client area, so a single pixel left behind by an erase fails.
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x)
                if (a.At(x, y) != b.At(x, y)) return false;
        return true;
    }

    HWND m_view = nullptr;
    DrawingDb* m_db = nullptr;
    ElementMark* m_mark = nullptr;
    PaperMarginEx m_savedMargin;
};

TEST_F(TransformPreviewTest, TurnedScaledAndMovedThenErasedExactly) {
    MarkLine(0, 0, 10, 0);
    const ClientCapture before(m_view);
    const double base[3] = {0, 0, 0}, target[3] = {100, 100, 0};
    // Turning (0,0)-(10,0) a quarter turn and doubling it gives (0,0)-(0,20), and moving by (100,
    // 100) gives (100,100)-(100,120).
    ASSERT_EQ(1, DrawTransformPreview(base, target, kPi / 2, 2, 0, m_mark, m_view));
    const ClientCapture shown(m_view);
    EXPECT_TRUE(Drawn(shown, m_view, 100, 101));
    EXPECT_TRUE(Drawn(shown, m_view, 100, 110));
    EXPECT_TRUE(Drawn(shown, m_view, 100, 119));
    // y 123 lies beyond the end at 120, and (110, 100) is where the line would lie unturned.
    EXPECT_FALSE(Drawn(shown, m_view, 100, 123));
    EXPECT_FALSE(Drawn(shown, m_view, 110, 100));
    EXPECT_EQ(1, g_dragPreviewCount);
    UpdateDragPreview(m_view, 0, 0, PREVIEW_ERASE);
    EXPECT_TRUE(Same(before, ClientCapture(m_view), m_view));
    EXPECT_EQ(0, g_dragPreviewCount);
    // The MDI client is not a drawing view, so nothing is drawn and 0 is returned.
    EXPECT_EQ(0, DrawTransformPreview(base, target, 0, 1, 0, m_mark, m_client));   // not a view
}

TEST_F(TransformPreviewTest, AMovedCursorStopsThePassAndTheEraseMatchesIt) {
    // 450 short lines in 10 rows of 45, x from 80 to 125 and y from 92 to 119 in steps of 3.
    for (int i = 0; i < 450; ++i) MarkLine(80 + (i % 45), 92 + (i / 45) * 3, 81 + (i % 45), 92 + (i / 45) * 3);
    const ClientCapture before(m_view);
    // Call 0 takes the start position; calls 1, 2, 3 are the checks at 0, 200 and 400.
    for (int moveAt : {2, 3}) {
        g_cursorCalls = 0;
        g_moveAtCall = moveAt;
        Preview();
        // A move at call 2 is seen at the check before element 200, so 200 are drawn; at call 3,
        // 400.
        EXPECT_EQ(moveAt == 2 ? 200 : 400, g_dragPreviewCount);
        EXPECT_FALSE(Same(before, ClientCapture(m_view), m_view));
        UpdateDragPreview(m_view, 0, 0, PREVIEW_ERASE);
        // The erase matches the partial pass exactly, not the full set.
        EXPECT_TRUE(Same(before, ClientCapture(m_view), m_view)) << moveAt;
    }
    // In keyboard-cursor mode the cursor does not count; a queued key press does.
    GetCadSystem().m_bKeyCursor = 1;
    g_cursorCalls = 0;
    g_moveAtCall = 1;
    g_keyAtCall = 3;
    Preview();
    // The cursor moves from call 1 on but is ignored; the key queued at call 3 stops the pass at
    // 400.
    EXPECT_EQ(400, g_dragPreviewCount);
    UpdateDragPreview(m_view, 0, 0, PREVIEW_ERASE);
    EXPECT_TRUE(Same(before, ClientCapture(m_view), m_view));
}

TEST_F(TransformPreviewTest, ALaterViewDrawsNothingWhenTheFirstStoppedAtOnce) {
    HWND second = NewWindow();
    ASSERT_NE(nullptr, second);
    MoveWindow(GetParent(second), 470, 0, 460, 350, TRUE);
    ShareDrawing(m_view, second);
    PDBINFO* ra = GetViewInfo(m_view);
    // The second view gets the first view's slot, so the marked line lies inside both views.
    SetSlot(second, ra->slot0);
    SetSlot(m_view, ra->slot0);
    MarkLine(95, 110, 105, 110);
    const ClientCapture firstBefore(m_view), secondBefore(second);
    // The check before the first element already sees the move.
    g_moveAtCall = 1;   // moved before the first element
    Preview();
    EXPECT_EQ(0, g_dragPreviewCount);
    EXPECT_TRUE(Same(firstBefore, ClientCapture(m_view), m_view));
    EXPECT_TRUE(Same(secondBefore, ClientCapture(second), second));
    UpdateDragPreview(m_view, 0, 0, PREVIEW_ERASE);
    // The second view drew nothing, so the erase must not touch it either.
    EXPECT_TRUE(Same(secondBefore, ClientCapture(second), second));
}

TEST_F(TransformPreviewTest, CoincidingLinesShowAsOneLine) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> lines;
    };
    const Case cases[] = {
        {"two", {{90, 110, 110, 110}, {90, 110, 110, 110}}},
        {"three", {{90, 110, 110, 110}, {90, 110, 110, 110}, {90, 110, 110, 110}}},
        {"reversed", {{90, 110, 110, 110}, {110, 110, 90, 110}}},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh mark, and its lines are deleted at the end, so the cases do not
        // mix.
        MZioDestroyMark(m_mark);
        m_mark = MZioCreateMark(m_db);
        for (const auto& l : c.lines) MarkLine(l[0], l[1], l[2], l[3]);
        const ClientCapture before(m_view);
        Preview();
        // However many copies, and in either direction, the shared line still shows at its centre.
        EXPECT_TRUE(Drawn(ClientCapture(m_view), m_view, 100, 110)) << c.name;
        UpdateDragPreview(m_view, 0, 0, PREVIEW_ERASE);
        EXPECT_TRUE(Same(before, ClientCapture(m_view), m_view)) << c.name;
        MZioAllDeleteElement(m_db);
    }
}

TEST_F(TransformPreviewTest, TheFilterSwitchesOffAfterItsLimit) {
    std::vector<ElementRecord*> lines;
    // 600 distinct lines from (80, 90 + i/2) to (81, 200 - i/2).
    for (int i = 0; i < 600; ++i) lines.push_back(MarkLine(80, 90 + i * 0.5, 81, 200 - i * 0.5));
    PreviewOverlapFilter filter;
    // With a limit of 500, 600 marked elements make Init succeed while the filter stays off and
    // hides nothing.
    ASSERT_EQ(0, filter.Init(m_view, GetViewInfo(m_view), m_mark, m_db, 500));
    EXPECT_EQ(0, filter.IsHiddenDuplicate(lines[0]));
    EXPECT_FALSE(filter.IsActive());
    // A limit of 1 and a null view both make Init fail with -1.
    EXPECT_EQ(-1, filter.Init(m_view, GetViewInfo(m_view), m_mark, m_db, 1));
    EXPECT_EQ(-1, filter.Init(nullptr, GetViewInfo(m_view), m_mark, m_db, 500));
}

TEST_F(TransformPreviewTest, DrawingPaperSizeOfAView) {
    PageInfo* info = MZioGetDbInfoPtr(0, m_db);
    info->drawing.extentX = 420;
    info->drawing.extentY = 297;
    double size[2] = {0, 0};
    ASSERT_EQ(1, GetDrawingPaperSize(m_view, size));
    EXPECT_EQ(420, size[0]);
    EXPECT_EQ(297, size[1]);
    // The MDI client is not a view, so no size is given.
    EXPECT_EQ(0, GetDrawingPaperSize(m_client, size));
}

// Every record of the drawing, members and the template included, as bytes.
std::vector<uint8_t> Dump(DrawingDb* db, ElementRecord* header) {
    std::vector<uint8_t> bytes;
    auto put = [&](const ElementRecord* e) {
        const auto* p = reinterpret_cast<const uint8_t*>(e);
        bytes.insert(bytes.end(), p, p + kElementDataSize);
    };
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, db)) {
        put(e);
        if (IsGroupType(e->type))
            for (ElementRecord* m = e->member; m; m = m->member) put(m);
    }
    for (ElementRecord* m = header->member; m; m = m->member) put(m);
    put(header);
    return bytes;
}

TEST_F(TransformPreviewTest, GroupsAndFiguresPreviewFromCopiesInTheirPlace) {
    ASSERT_TRUE(MZioAddPage(1, nullptr, m_db));
    ElementRecord g = {};
    g.type = ELT_GROUP;
    g.page = 1;
    // The group is marked, while its member line runs from x 90 to 110 at y 105.
    ElementRecord* group = Mark(MZioAppendElement(&g, m_db));
    ASSERT_NE(nullptr, group);
    ElementRecord m = {};
    m.type = ELT_LINE;
    m.page = 1;
    m.style.color = kRed;
    m.line.x1 = 90, m.line.y1 = 105, m.line.x2 = 110, m.line.y2 = 105;
    ASSERT_NE(nullptr, MZioAppendMemberElement(&m, group, m_db));
    ElementRecord h = {};
    h.header.baseX = 10, h.header.baseY = 20;
    ElementRecord* header = MZioCreateFgroupHead(&h, m_db);
    ASSERT_NE(nullptr, header);
    ElementRecord fm = m;
    fm.line.x1 = 10, fm.line.y1 = 20, fm.line.x2 = 14, fm.line.y2 = 20;
    // The figure's member is 4 units long, measured from the header's base (10, 20).
    ASSERT_NE(nullptr, MZioAppendMemberElement(&fm, header, m_db));
    ElementRecord r = {};
    r.type = ELT_FIGURE_REF;
    r.ref.scale = 2, r.ref.x = 100, r.ref.y = 115;   // the member lands at (100..108, 115)
    // The reference is marked, not the header, so the preview shows the figure at the reference.
    ElementRecord* ref = Mark(MZioAppendFgroup(header, &r, m_db));
    ASSERT_NE(nullptr, ref);
    viewtest::Repaint(m_view);
    const std::vector<uint8_t> records = Dump(m_db, header);
    const ClientCapture before(m_view);

    // Moving down by 10 puts the group line at y 95 and the figure at x 100 to 108, y 105.
    const double base[3] = {0, 0, 0}, target[3] = {0, -10, 0};   // down by 10
    DrawTransformPreview(base, target, 0, 1, 0, m_mark, m_view);
    const ClientCapture shown(m_view);
    EXPECT_TRUE(Changed(before, shown, m_view, 100, 95));
    EXPECT_TRUE(Changed(before, shown, m_view, 104, 105));
    // At x 109 the group's own line at y 105 stays as painted, since the moved figure copy ends at
    // 108.
    EXPECT_FALSE(Changed(before, shown, m_view, 109, 105));   // the figure ends at x 108
    // The figure in its own place is not redrawn by the preview.
    EXPECT_FALSE(Changed(before, shown, m_view, 100, 115));
    UpdateDragPreview(m_view, 0, 0, PREVIEW_ERASE);
    EXPECT_TRUE(Same(before, ClientCapture(m_view), m_view));
    for (int i = 0; i < 3; ++i) {
        // Three more passes with angles 0, 0.3 and 0.6 and scales 1 to 3, each erased.
        DrawTransformPreview(base, target, 0.3 * i, 1 + i, 0, m_mark, m_view);
        UpdateDragPreview(m_view, 0, 0, PREVIEW_ERASE);
    }
    // The preview drew from copies, so no record changed by a single byte.
    EXPECT_EQ(records, Dump(m_db, header));
}

}  // namespace
