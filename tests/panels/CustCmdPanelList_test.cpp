/*
 * Drives the command-grid window by sending it mouse, scroll and command messages. It then reads
 * back the selection stored in the attached CustPanelPage, the scroll position, the message
 * results and painted pixels. The fixture registers the class, builds the page, creates the window
 * and attaches the page, so m_page must outlive the window, which TearDown destroys. Cells are 100
 * pixels wide and 35 high: a click at (x, y) lands on column x / 100 and row y / 35 plus the
 * scroll position.
 */
#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "panels/CustCmdPanelList.h"
#include "panels/CustPanelPage.h"

namespace {

// A grid of 3 x 4 cells showing the page "P": a, b, c in column 0, x in column 1.
class CustCmdPanelListTest : public ::testing::Test {
protected:
    void SetUp() override {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        RegisterCustCmdPanelList(instance);
        m_page.Build("P", {"a,1,ta", "b,2,tb", "c,3,tc", "\\n", "x,9,tx"});
        // The 340 x 150 window leaves room beyond three 100-pixel columns and four 35-pixel rows,
        // and the client area is expected to shrink to whole cells.
        m_grid = CreateWindowExA(0, kCustCmdPanelListClass, "", WS_POPUP | WS_VSCROLL, 0, 0, 300 + 40, 4 * 35 + 10,
                                 nullptr, nullptr, instance, nullptr);
        ASSERT_NE(nullptr, m_grid);
        SetCustCmdPanelPage(m_grid, &m_page, false);
    }
    void TearDown() override { DestroyWindow(m_grid); }

    // SendMessageA returns only after the window has handled the click, so the selection can be
    // read straight away.
    void Click(int x, int y) { SendMessageA(m_grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }

    CustPanelPage m_page;
    HWND m_grid = nullptr;
};

}  // namespace

TEST_F(CustCmdPanelListTest, SizeAndScrollRange) {
    RECT client = {};
    GetClientRect(m_grid, &client);
    EXPECT_EQ(300, client.right) << "whole cells only";
    EXPECT_EQ(4 * 35, client.bottom);
    int low = -1, high = -1;
    GetScrollRange(m_grid, SB_VERT, &low, &high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(100, high);
}

TEST_F(CustCmdPanelListTest, ClicksSelectCommandsAndFreePlaces) {
    // Cases run in order on one window, and an ignored click keeps the previous selection. That is
    // why the empty cell in case five expects the (0, 3) left by case four.
    struct Case {
        int x, y;
        int column, row;  // the selection after the click
    } const cases[] = {
        {50, 17, 0, 0},        // the page-name cell is ignored
        {50, 35 + 17, 0, 1},   // a
        {150, 17, 1, 0},       // x
        {50, 3 * 35 + 5, 0, 3},  // c
        {150, 2 * 35 + 5, 0, 3},  // column 1, row 2: empty, ignored
        {150, 35 + 5, 1, 1},   // the free place below x
        {250, 5, 2, 0},        // the free top of column 2
    };
    for (const Case& c : cases) {
        Click(c.x, c.y);
        EXPECT_EQ(c.column, m_page.m_selColumn) << c.x << "," << c.y;
        EXPECT_EQ(c.row, m_page.m_selRow) << c.x << "," << c.y;
    }
}

TEST_F(CustCmdPanelListTest, WheelAndScrollMoveOneRowWithinTheRange) {
    SendMessageA(m_grid, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(1, GetScrollPos(m_grid, SB_VERT)) << "a backward turn moves down";
    // At scroll position 1 this click hits row 1, which holds a, yet the top-left visible cell is
    // still ignored and the row stays 0.
    Click(50, 17);  // the top-left visible cell is ignored, also when scrolled
    EXPECT_EQ(0, m_page.m_selRow);
    Click(50, 35 + 5);  // row 2: b
    EXPECT_EQ(2, m_page.m_selRow);
    SendMessageA(m_grid, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    SendMessageA(m_grid, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(0, GetScrollPos(m_grid, SB_VERT)) << "kept at the top";
    // A thumb position of 250 is held to the range end, 100; a page up then moves one row, not
    // four.
    SendMessageA(m_grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 250), 0);
    EXPECT_EQ(100, GetScrollPos(m_grid, SB_VERT)) << "kept within the range";
    SendMessageA(m_grid, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(99, GetScrollPos(m_grid, SB_VERT));
}

TEST_F(CustCmdPanelListTest, CommandsActOnTheSelectedCell) {
    Click(50, 2 * 35 + 5);  // b
    // Moving b up makes it the first command, and the selection follows it to row 1, so the second
    // move is refused.
    EXPECT_EQ(0, SendMessageA(m_grid, WM_COMMAND, CPL_MOVEUP, 0));
    EXPECT_EQ(-1, SendMessageA(m_grid, WM_COMMAND, CPL_MOVEUP, 0)) << "the first command stays first";
    // The line is passed by address in lParam. The insert and the delete cancel out, and a change
    // with no line is refused.
    EXPECT_EQ(0, SendMessageA(m_grid, WM_COMMAND, CPL_INSERT, reinterpret_cast<LPARAM>("z,5,tz")));
    EXPECT_EQ(0, SendMessageA(m_grid, WM_COMMAND, CPL_DELETE, 0));
    EXPECT_EQ(-1, SendMessageA(m_grid, WM_COMMAND, CPL_CHANGE, 0)) << "no line";
    EXPECT_EQ((std::vector<std::string>{"b,2,tb", "a,1,ta", "c,3,tc", "\\n", "x,9,tx"}), m_page.WriteBack());
}

TEST_F(CustCmdPanelListTest, SelectedCellIsDrawnPushed) {
    auto cellPixels = [this](int column, int row) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 140);
        HGDIOBJ old = SelectObject(dc, bitmap);
        CustCmdPanelList::Paint(m_grid, dc);
        std::vector<COLORREF> pixels;
        // Samples every fifth pixel, from 4 to 69 pixels into the column, on a strip 6 pixels
        // below the cell top.
        for (int x = column * 100 + 4; x < column * 100 + 70; x += 5) pixels.push_back(GetPixel(dc, x, row * 35 + 6));
        // The old bitmap is selected back before DeleteObject, since GDI does not delete a bitmap
        // that is still selected into a device context.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return pixels;
    };
    Click(50, 35 + 5);  // a
    const std::vector<COLORREF> pushed = cellPixels(0, 1);
    const std::vector<COLORREF> normal = cellPixels(0, 2);
    Click(50, 2 * 35 + 5);  // b
    EXPECT_EQ(pushed, cellPixels(0, 2)) << "b now drawn pushed";
    EXPECT_NE(pushed, normal);
}
