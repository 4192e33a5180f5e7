#include "common/TestCommon.h"

#include <memory>

#include "platform/DockingFrame.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

class CTestFrame : public CMdiDockingFrame {
public:
    BEGIN_MESSAGE_TABLE(CTestFrame)
        MSG_ENTRY(WM_CREATE, OnCreate)
        CHAIN_BASE_ENTRY(CMdiDockingFrame)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvTestDockFrame"; }
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
        CreateMDIClient(nullptr, 0xFF00, 0xE900);
        return 0;
    }
};

class CTestPane : public CDockPane {};

RECT ClientRectOf(HWND frame, HWND child) {
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

class DockingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RECT rc = {0, 0, 800, 600};
        ASSERT_NE(nullptr, m_frame.Create(nullptr, &rc, "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0));
        m_frame.InitializeDockingFrame();
        for (auto& p : m_panes) {
            p = std::make_unique<CTestPane>();
            ASSERT_NE(nullptr, p->CreatePane(m_frame, RECT{0, 0, 100, 80}, "pane"));
        }
    }
    void TearDown() override {
        for (auto& p : m_panes) p->DestroyWindow();
        m_frame.DestroyWindow();
    }
    RECT Client() const { return m_frame.GetClientRect(); }
    RECT PaneRect(int i) const { return ClientRectOf(m_frame, *m_panes[i]); }
    RECT MdiRect() const { return ClientRectOf(m_frame, m_frame.m_hWndClient); }
    CTestFrame m_frame;
    std::unique_ptr<CTestPane> m_panes[3];
};

}  // namespace

// A pane docked at a side runs along that whole edge with its thickness; the
// MDI client takes the rest beyond a 5-pixel splitter.
TEST_F(DockingTest, DockAtEachSide) {
    const int split = CMdiDockingFrame::kSplitterSize;
    for (uint32_t side : {kDockTop, kDockLeft, kDockBottom, kDockRight}) {
        m_frame.DockPane(*m_panes[0], side, 0, 0.0f, 120, 90);
        RECT c = Client(), p = PaneRect(0), m = MdiRect();
        switch (side) {
        case kDockTop:
            EXPECT_EQ((RECT{0, 0, c.right, 90}), p);
            EXPECT_EQ(90 + split, m.top);
            break;
        case kDockBottom:
            EXPECT_EQ((RECT{0, c.bottom - 90, c.right, c.bottom}), p);
            EXPECT_EQ(c.bottom - 90 - split, m.bottom);
            break;
        case kDockLeft:
            EXPECT_EQ((RECT{0, 0, 120, c.bottom}), p);
            EXPECT_EQ(120 + split, m.left);
            break;
        default:
            EXPECT_EQ((RECT{c.right - 120, 0, c.right, c.bottom}), p);
            EXPECT_EQ(c.right - 120 - split, m.right);
            break;
        }
        EXPECT_EQ(GetParent(*m_panes[0]), m_frame.m_hWnd) << "docked panes are children of the frame";
    }
}

// Panes of one bar share its length by their lengths; a later dock at an equal
// position comes first; the bar is as thick as its thickest pane.
TEST_F(DockingTest, PanesShareABar) {
    m_frame.DockPane(*m_panes[0], kDockLeft, 0, 0.0f, 200, 60);
    m_frame.DockPane(*m_panes[1], kDockLeft, 0, 0.0f, 150, 280);
    RECT first = PaneRect(1), second = PaneRect(0);
    EXPECT_EQ(0, first.top);
    EXPECT_EQ(first.bottom + CMdiDockingFrame::kSplitterSize, second.top);
    EXPECT_EQ(Client().bottom, second.bottom);
    EXPECT_NEAR(280.0 / 60.0, double(first.bottom - first.top) / (second.bottom - second.top), 0.1);
    EXPECT_EQ(200, first.right - first.left);
    EXPECT_EQ(200 + CMdiDockingFrame::kSplitterSize, MdiRect().left);
}

// The start docks its panes in one batch: nothing is laid out until the batch ends, and then
// every pane stands where docking them one by one puts it and keeps that as its last docked place.
TEST_F(DockingTest, PanesDockedInABatchEndWhereSingleDockingsPutThem) {
    auto dockAll = [&] {
        m_frame.DockPane(*m_panes[0], kDockTop, 0, 0.0f, 90, 60);
        m_frame.DockPane(*m_panes[1], kDockLeft, 0, 0.0f, 200, 60);
        m_frame.DockPane(*m_panes[2], kDockLeft, 0, 0.0f, 150, 280);
    };
    RECT during;
    {
        CMdiDockingFrame::CLayoutBatch batch(m_frame);
        dockAll();
        during = PaneRect(1);
    }
    RECT batched[3];
    for (int i = 0; i < 3; ++i) {
        batched[i] = PaneRect(i);
        // Each pane keeps where it stands once laid out.
        DockPosRecord now, kept = {};
        ASSERT_TRUE(m_frame.GetDockingPosition(*m_panes[i], now));
        kept.CopyDockedPart(now);
        EXPECT_EQ(0, memcmp(&kept, &m_panes[i]->m_lastDocked, sizeof kept)) << i;
    }
    EXPECT_FALSE(during == batched[1]);  // laid out at the batch's end, not before

    dockAll();  // the same dockings one by one, in the same order
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PaneRect(i), batched[i]) << i;
}

// The docking position read as a record docks the pane there again, after it
// was moved, hidden or floated.
TEST_F(DockingTest, RecordRoundTrip) {
    m_frame.DockPane(*m_panes[2], kDockTop, 0, 0.0f, 100, 50);
    m_frame.DockPane(*m_panes[0], kDockRight, 1, 0.0f, 150, 90);
    DockPosRecord rec;
    ASSERT_TRUE(m_frame.GetDockingPosition(*m_panes[0], rec));
    EXPECT_EQ(static_cast<uint32_t>(kDockRight), rec.Side());
    EXPECT_EQ(1u, rec.bar);
    EXPECT_EQ(150u, rec.width);
    EXPECT_EQ(kDockRequestFromFrame, rec.requestCode);
    EXPECT_EQ(1u, rec.docked);
    RECT before = PaneRect(0);

    struct Move {
        const char* name;
        void (*apply)(CMdiDockingFrame&, CDockPane&);
    } moves[] = {
        {"docked elsewhere", [](CMdiDockingFrame& f, CDockPane& p) { f.DockPane(p, kDockBottom, 0, 0.0f, 80, 40); }},
        {"floating", [](CMdiDockingFrame& f, CDockPane& p) { f.FloatPane(p, RECT{50, 50, 250, 200}); }},
        {"hidden", [](CMdiDockingFrame& f, CDockPane& p) { f.HidePane(p); }},
    };
    for (const Move& m : moves) {
        m.apply(m_frame, *m_panes[0]);
        m_frame.SetDockingPosition(*m_panes[0], rec);
        EXPECT_TRUE(m_panes[0]->IsDocked()) << m.name;
        EXPECT_EQ(before, PaneRect(0)) << m.name;
    }
    // A hidden record hides the pane and keeps where it was docked.
    DockPosRecord hidden = rec;
    hidden.visible = 0;
    m_frame.SetDockingPosition(*m_panes[0], hidden);
    EXPECT_FALSE(m_panes[0]->IsPaneVisible());
    EXPECT_FALSE(IsWindowVisible(*m_panes[0]));
    m_frame.ShowPane(*m_panes[0]);
    EXPECT_EQ(before, PaneRect(0));
}

// Hiding and showing: a docked pane comes back docked, a floating one floating
// at its rectangle; the frame's layout closes the gap meanwhile.
TEST_F(DockingTest, HideAndShow) {
    m_frame.DockPane(*m_panes[0], kDockLeft, 0, 0.0f, 120, 90);
    m_frame.HidePane(*m_panes[0]);
    EXPECT_EQ(0, MdiRect().left);
    DockPosRecord rec;
    EXPECT_FALSE(m_frame.GetDockingPosition(*m_panes[0], rec));
    EXPECT_EQ(0u, rec.visible);
    m_frame.ShowPane(*m_panes[0]);
    EXPECT_TRUE(m_panes[0]->IsDocked());
    EXPECT_EQ(120 + CMdiDockingFrame::kSplitterSize, MdiRect().left);

    RECT floatRect = {60, 70, 260, 220};
    m_frame.FloatPane(*m_panes[0], floatRect);
    EXPECT_FALSE(m_panes[0]->IsDocked());
    EXPECT_EQ(0, GetWindowLongA(*m_panes[0], GWL_STYLE) & WS_CHILD) << "a floating pane is a window of its own";
    EXPECT_EQ(floatRect, m_panes[0]->GetWindowRect());
    m_frame.GetDockingPosition(*m_panes[0], rec);
    EXPECT_EQ(floatRect, rec.FloatRect());
    SendMessageA(*m_panes[0], WM_CLOSE, 0, 0);  // the floating caption's close
    EXPECT_FALSE(m_panes[0]->IsPaneVisible());
    m_frame.ShowPane(*m_panes[0]);
    EXPECT_FALSE(m_panes[0]->IsDocked());
    EXPECT_EQ(floatRect, m_panes[0]->GetWindowRect());
}

// A pane floated by a double click on its caption, never floated before, floats where and as
// large as it lay docked (not at the size it was created with, which holds no more than its
// caption); once floated, it floats again where it last floated.
TEST_F(DockingTest, FirstFloatKeepsTheDockedSize) {
    m_frame.DockPane(*m_panes[0], kDockTop, 0, 0.0f, 100, 90);
    const RECT docked = m_panes[0]->GetWindowRect();
    ASSERT_GT(docked.right - docked.left, 400);
    SendMessageA(*m_panes[0], WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    ASSERT_FALSE(m_panes[0]->IsDocked());
    EXPECT_EQ(docked, m_panes[0]->GetWindowRect());

    const RECT moved = {40, 50, 540, 150};
    m_frame.FloatPane(*m_panes[0], moved);
    SendMessageA(*m_panes[0], WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    ASSERT_TRUE(m_panes[0]->IsDocked()) << "a double click docks it again";
    SendMessageA(*m_panes[0], WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    ASSERT_FALSE(m_panes[0]->IsDocked());
    EXPECT_EQ(moved, m_panes[0]->GetWindowRect());
}

// A pinned pane shrinks to a strip at its side and slides out over the frame
// while the mouse is on it.
TEST_F(DockingTest, PinnedPaneAutoHides) {
    m_frame.DockPane(*m_panes[0], kDockLeft, 0, 0.0f, 150, 90);
    m_frame.PinPane(*m_panes[0], true);
    EXPECT_EQ(CMdiDockingFrame::kPinStripSize, PaneRect(0).right - PaneRect(0).left);
    EXPECT_EQ(CMdiDockingFrame::kPinStripSize, MdiRect().left);
    DockPosRecord rec;
    m_frame.GetDockingPosition(*m_panes[0], rec);
    EXPECT_TRUE(rec.Pinned());
    SendMessageA(*m_panes[0], WM_NCMOUSEMOVE, HTCAPTION, 0);
    EXPECT_TRUE(m_panes[0]->IsExpanded());
    EXPECT_EQ(150, PaneRect(0).right - PaneRect(0).left);
    EXPECT_EQ(CMdiDockingFrame::kPinStripSize, MdiRect().left) << "slides over, takes no room";
    m_frame.PinPane(*m_panes[0], false);
    EXPECT_EQ(150 + CMdiDockingFrame::kSplitterSize, MdiRect().left);
}

// Dragging the splitter beside a bar changes the bar's thickness; between two
// panes it moves the border between them.
TEST_F(DockingTest, SplitterDrag) {
    m_frame.DockPane(*m_panes[0], kDockLeft, 0, 0.0f, 120, 100);
    m_frame.DockPane(*m_panes[1], kDockLeft, 0, 1.0f, 120, 100);
    auto drag = [this](POINT from, POINT to) {
        SendMessageA(m_frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessageA(m_frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        SendMessageA(m_frame, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    };
    drag(POINT{122, 300}, POINT{152, 300});
    EXPECT_EQ(150, PaneRect(0).right - PaneRect(0).left);
    EXPECT_EQ(150, PaneRect(1).right - PaneRect(1).left);
    int border = PaneRect(0).bottom;
    drag(POINT{50, border + 2}, POINT{50, border + 42});
    EXPECT_EQ(border + 40, PaneRect(0).bottom);
    EXPECT_EQ(Client().bottom, PaneRect(1).bottom);
}

// A WM_SIZE, a real resize or a relayout request without a size (as the status bar and the
// interrupt commands send it), leaves the MDI client beside the docked pane with the rest of
// the client area: the default frame processing must not stretch or shrink it.
TEST_F(DockingTest, ResizeKeepsTheMdiClientBesideThePanes) {
    m_frame.DockPane(*m_panes[0], kDockLeft, 0, 0.0f, 120, 90);
    const int left = 120 + CMdiDockingFrame::kSplitterSize;
    SendMessageA(m_frame, WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ((RECT{left, 0, Client().right, Client().bottom}), MdiRect()) << "relayout request";
    SetWindowPos(m_frame, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ((RECT{left, 0, Client().right, Client().bottom}), MdiRect()) << "resize";
}
