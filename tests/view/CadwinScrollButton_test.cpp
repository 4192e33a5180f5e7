/*
 * Tests the owner-drawn scroll button. Its static helpers for repeat timing, arrow points and face
 * colour are checked first. Real button windows are then made under a popup parent whose window
 * procedure records each WM_COMMAND it gets. The window tests press, drag and release using both
 * SetCursorPos and mouse messages, paint into a memory bitmap through WM_PRINTCLIENT, and count
 * the tooltip windows the parent owns to see which buttons make one.
 */
#include "common/TestCommon.h"

#include <commctrl.h>

#include <vector>

#include "view/CadwinScrollButton.h"

namespace {

TEST(ScrollButtonTest, RepeatDelaysFollowTheKeyboardSettings) {
    struct {
        int value;
        UINT first, interval;
    } cases[] = {{0, 250, 400}, {1, 500, 285}, {3, 1000, 181}, {31, 8000, 29}, {-1, 250, 250}};
    for (const auto& c : cases) {
        // The first delay is checked only for values up to 3: 0, 1 and 3 give 250, 500 and 1000.
        // The interval goes from 400 at 0 down to 29 at 31, and -1 gives 250.
        if (c.value <= 3) { EXPECT_EQ(CCadwinScrollButton::FirstRepeatDelay(c.value), c.first) << c.value; }
        EXPECT_EQ(CCadwinScrollButton::RepeatInterval(c.value), c.interval) << c.value;
    }
}

TEST(ScrollButtonTest, ArrowPointsAroundTheCentre) {
    struct {
        int kind;
        bool pressed;
        POINT p[3];
    } cases[] = {
        {kSbArrowDown, false, {{29, 16}, {11, 16}, {20, 25}}},
        {kSbArrowUp, false, {{29, 24}, {11, 24}, {20, 15}}},
        {kSbArrowLeft, false, {{24, 29}, {24, 11}, {15, 20}}},
        {kSbArrowRight, true, {{15, 28}, {15, 10}, {24, 19}}},
    };
    for (const auto& c : cases) {
        POINT out[3];
        // Around centre (20,20) an unpressed arrow has an 18-wide base and a tip 9 beyond it; for
        // the down arrow the base runs from x 29 to 11 at y 16 and the tip is (20,25).
        ASSERT_TRUE(CCadwinScrollButton::GetArrowPoints(c.kind, POINT{20, 20}, c.pressed, out));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(out[i].x, c.p[i].x) << c.kind << " " << i;
            EXPECT_EQ(out[i].y, c.p[i].y) << c.kind << " " << i;
        }
    }
    POINT out[3];
    // A caption has no arrow, so GetArrowPoints returns false.
    EXPECT_FALSE(CCadwinScrollButton::GetArrowPoints(kSbCaption, POINT{0, 0}, false, out));
}

TEST(ScrollButtonTest, KindFaceColours) {
    // Each arrow kind has a fixed face colour, while a caption passes the given colour through.
    EXPECT_EQ(CCadwinScrollButton::KindFace(kSbArrowDown, 0), RGB(0, 162, 255));
    EXPECT_EQ(CCadwinScrollButton::KindFace(kSbArrowUp, 0), RGB(255, 216, 35));
    EXPECT_EQ(CCadwinScrollButton::KindFace(kSbArrowLeft, 0), RGB(255, 128, 0));
    EXPECT_EQ(CCadwinScrollButton::KindFace(kSbArrowRight, 0), RGB(255, 128, 0));
    EXPECT_EQ(CCadwinScrollButton::KindFace(kSbCaption, RGB(1, 2, 3)), RGB(1, 2, 3));
    // With kSbKindFace the button's Face is its kind's colour; without it, Face is the colour
    // passed to the constructor.
    CCadwinScrollButton styled(kSbArrowUp, kSbKindFace, nullptr, RGB(9, 9, 9));
    EXPECT_EQ(styled.Face(), RGB(255, 216, 35));
    CCadwinScrollButton plain(kSbArrowUp, kSbSingleEdge, nullptr, RGB(9, 9, 9));
    EXPECT_EQ(plain.Face(), RGB(9, 9, 9));
}

// A parent that records the commands of its buttons.
struct Parent {
    // Static so the plain window procedure can reach it; SetUp empties it before each test.
    static std::vector<WPARAM> commands;
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COMMAND) commands.push_back(w);
        return DefWindowProcA(h, m, w, l);
    }
};
std::vector<WPARAM> Parent::commands;

class ScrollButtonWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Parent::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KvTestButtonParent";
        // The result isn't checked, so a class left registered by an earlier test is reused.
        RegisterClassA(&wc);
        m_parent = CreateWindowA("KvTestButtonParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_parent, nullptr);
        Parent::commands.clear();
    }
    void TearDown() override { DestroyWindow(m_parent); }
    HWND m_parent = nullptr;
};

TEST_F(ScrollButtonWindowTest, APressDraggedOffTheButtonSendsNothing) {
    CCadwinScrollButton button(kSbArrowUp, kSbAutoRepeat | kSbSingleEdge, nullptr, RGB(255, 216, 35));
    const RECT rc = {10, 10, 50, 50};
    HWND h = button.Create(m_parent, rc, 1000, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(h, nullptr);
    char cls[32] = {};
    GetClassNameA(h, cls, sizeof cls);
    EXPECT_STREQ(cls, "CadWinScrollButton");
    // The button window has its own class and owner-draw button style.
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);

    POINT inside = {20, 20};
    ClientToScreen(h, &inside);
    // SetCursorPos keeps the real cursor where each mouse message says it is.
    SetCursorPos(inside.x, inside.y);
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    // A press takes the capture and marks the button pressed; dragging off clears the mark, and
    // coming back sets it again.
    EXPECT_EQ(GetCapture(), h);
    EXPECT_TRUE(button.State() & kSbStatePressed);
    SetCursorPos(inside.x + 100, inside.y + 100);
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 120));
    EXPECT_FALSE(button.State() & kSbStatePressed);
    // Back over the button before the release: pressed again.
    SetCursorPos(inside.x, inside.y);
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_TRUE(button.State() & kSbStatePressed);
    SetCursorPos(inside.x + 100, inside.y + 100);
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 120));
    // Released off the button: capture ends and the parent gets no command.
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(120, 120));
    EXPECT_NE(GetCapture(), h);
    EXPECT_TRUE(Parent::commands.empty());

    // A press and release on the button is one click.
    SetCursorPos(inside.x, inside.y);
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    // A press and release on the button sends one BN_CLICKED with its id, 1000.
    ASSERT_EQ(Parent::commands.size(), 1u);
    EXPECT_EQ(LOWORD(Parent::commands[0]), 1000);
    EXPECT_EQ(HIWORD(Parent::commands[0]), BN_CLICKED);
}

TEST_F(ScrollButtonWindowTest, PaintsItsArrowOnItsFace) {
    CCadwinScrollButton button(kSbArrowUp, kSbSingleEdge, nullptr, RGB(255, 216, 35));
    // Face RGB(255,216,35) and a black arrow, so the centre pixel must be black and (6,30),
    // outside the arrow, must be the face colour.
    button.SetColors(RGB(255, 216, 35), RGB(0, 0, 0));
    const RECT rc = {0, 0, 40, 40};
    HWND h = button.Create(m_parent, rc, 1000, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(h, nullptr);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(dc, bmp);
    // Painting through WM_PRINTCLIENT into a memory bitmap means the check doesn't depend on what
    // is on screen.
    SendMessageA(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 0));        // inside the arrow
    EXPECT_EQ(GetPixel(dc, 6, 30), RGB(255, 216, 35));    // the face
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// The tip windows owned by a top-level window (a tip made for a child is owned by the child's
// top-level window), with the number of tools of each.
struct OwnedTips {
    HWND owner;
    std::vector<LRESULT> counts;
    static BOOL CALLBACK Visit(HWND w, LPARAM p) {
        OwnedTips& f = *reinterpret_cast<OwnedTips*>(p);
        char cls[64] = {};
        GetClassNameA(w, cls, sizeof cls);
        // Counts only tooltip windows whose owner is the given window, asking each for its number
        // of tools.
        if (GetWindow(w, GW_OWNER) == f.owner && lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0)
            f.counts.push_back(SendMessageA(w, TTM_GETTOOLCOUNT, 0, 0));
        return TRUE;
    }
};

std::vector<LRESULT> TipToolCounts(HWND owner) {
    OwnedTips found = {owner, {}};
    // EnumThreadWindows visits this thread's top-level windows, among them tip windows, which are
    // not children of the buttons.
    EnumThreadWindows(GetCurrentThreadId(), OwnedTips::Visit, reinterpret_cast<LPARAM>(&found));
    return found.counts;
}

// A drawing window holds twenty of these buttons: only one given a tip makes a tip window.
TEST_F(ScrollButtonWindowTest, OnlyAButtonWithATipMakesATipWindow) {
    CCadwinScrollButton plain(kSbArrowUp, kSbSingleEdge, nullptr, RGB(255, 216, 35));
    ASSERT_NE(plain.Create(m_parent, RECT{0, 0, 40, 40}, 1000, WS_CHILD | WS_VISIBLE), nullptr);
    // Without tip text, the parent owns no tip window.
    EXPECT_TRUE(TipToolCounts(m_parent).empty());

    CCadwinScrollButton tipped(kSbArrowDown, kSbSingleEdge, nullptr, RGB(0, 162, 255));
    // Text set before Create makes one tip window with one tool, and destroying the button removes
    // that window.
    tipped.SetToolTipText("下へ");
    HWND t = tipped.Create(m_parent, RECT{40, 0, 80, 40}, 1001, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TipToolCounts(m_parent), std::vector<LRESULT>{1});
    DestroyWindow(t);
    EXPECT_TRUE(TipToolCounts(m_parent).empty());
}

}  // namespace
