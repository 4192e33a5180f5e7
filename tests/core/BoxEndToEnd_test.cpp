#include "common/TestCommon.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"
#include "core/BoxSession.h"

// Parameter boxes as a user meets them in the running program: the line command's box in the
// pane "作図メニュー", and the test command's box of every item kind, docked and floating.

using namespace boxe2e;
using testutil::kProgramBound;
using testutil::WaitUntil;

// The line command shows its "キャンセル" in the pane "作図メニュー" as one self-painted window;
// a click on it ends the command, and clicks in the view then add no line.
TEST(BoxEndToEndTest, LineCommandCancelShowsDockedAndEndsTheCommand)
{
    BoxSession s;
    ASSERT_TRUE(s.Start());
    HWND panel = reinterpret_cast<HWND>(Ask(s.frame, CWM_GET_PANE_WINDOW, 2));
    ASSERT_TRUE(IsWindow(panel));
    EXPECT_EQ("作図メニュー", TextOf(GetParent(panel)));
    EXPECT_TRUE(Children(panel).empty());

    PostMessageA(s.frame, WM_COMMAND, 5101, 0);
    // The panel makes the box's item, then shows it.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<HWND> now = Children(panel);
        return !now.empty() && IsWindowVisible(now[0]);
    }, kProgramBound)) << "the line command's box shows";
    const std::vector<HWND> items = Children(panel);
    ASSERT_EQ(1u, items.size());
    HWND cancel = items[0];
    EXPECT_EQ("KvPanelPush", ClassOf(cancel));
    EXPECT_EQ("キャンセル", TextOf(cancel));
    EXPECT_TRUE(IsWindowVisible(cancel));
    EXPECT_EQ(nullptr, GetWindow(cancel, GW_CHILD)) << "no standard button inside";
    BoxSession::PauseToLook();

    RECT rc = {};
    GetClientRect(cancel, &rc);
    Click(cancel, rc.right / 2, rc.bottom / 2);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(cancel); }, kProgramBound)) << "the command ended and took its box";
    RECT view = {};
    GetClientRect(s.view, &view);
    Click(s.view, view.right / 2 - 50, view.bottom / 2);
    Click(s.view, view.right / 2 + 50, view.bottom / 2);
    ASSERT_TRUE(testutil::WaitHandled(s.frame, s.view));
    EXPECT_EQ(0, Ask(s.frame, CWM_GET_ELEMENT_COUNT)) << "no line after the command ended";
}

// Every item kind of a docked box reports as the test command writes it into its text item.
TEST(BoxEndToEndTest, DockedItemsReportTheirEvents)
{
    BoxSession s;
    ASSERT_TRUE(s.Start());
    HWND panel = reinterpret_cast<HWND>(Ask(s.frame, CWM_GET_PANE_WINDOW, 2));
    PostMessageA(s.frame, WM_COMMAND, 39901, 0);
    ASSERT_NE(nullptr, WaitFor([&] { return Item(panel, 9); })) << "the test command's box";

    // An in-place edit: 12.5 and Enter commits it.
    Click(Item(panel, 2), 5, 5);
    HWND edit = WaitFor([&] { return GetDlgItem(Item(panel, 2), 5000); });
    ASSERT_TRUE(IsWindow(edit));
    EXPECT_EQ("Edit", ClassOf(edit));
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12.5"));
    Key(edit, VK_RETURN);
    EXPECT_EQ("65536:2:12.5", Report(panel, "-"));
    // The report comes before the edit's close is handled: the next click waits for the close,
    // or it would find the old edit still there and type into it.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(edit); }, kProgramBound)) << "Enter closed the edit";
    // A new text left with Esc keeps 12.5.
    Click(Item(panel, 2), 5, 5);
    edit = WaitFor([&] { return GetDlgItem(Item(panel, 2), 5000); });
    ASSERT_TRUE(IsWindow(edit));
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("99"));
    Key(edit, VK_ESCAPE);
    EXPECT_EQ("esc:2", Report(panel, "65536:2:12.5"));
    EXPECT_EQ("12.5", TextOf(Item(panel, 2)));

    // The open list follows the mouse: over C, Esc keeps the shown entry and reports nothing;
    // over B, Enter picks B.
    HWND list = Item(panel, 5);
    HWND inner = GetDlgItem(list, 1111);
    ASSERT_TRUE(IsWindow(inner));
    EXPECT_EQ(3, SendMessageA(inner, CB_GETCOUNT, 0, 0));
    const LRESULT shown = SendMessageA(inner, CB_GETCURSEL, 0, 0);
    ASSERT_NE(2, shown);
    const struct {
        int hover;
        WPARAM key;
        const char* report;
        LRESULT after;
    } picks[] = {{2, VK_ESCAPE, "esc:2", shown}, {1, VK_RETURN, "4096:5:1", 1}};
    for (const auto& p : picks) {
        SendMessageA(inner, CB_SHOWDROPDOWN, TRUE, 0);
        HWND open = WaitForTopLevel(s.pid, "ComboLBox");
        ASSERT_NE(nullptr, open) << p.key;
        const LRESULT h = SendMessageA(open, LB_GETITEMHEIGHT, 0, 0);
        PostMessageA(open, WM_MOUSEMOVE, 0, MAKELPARAM(10, h * p.hover + h / 2));
        WaitUntil([&] { return SendMessageA(inner, CB_GETCURSEL, 0, 0) == p.hover; }, kProgramBound);
        EXPECT_EQ(p.hover, SendMessageA(inner, CB_GETCURSEL, 0, 0)) << "the mouse moved the selection";
        Key(inner, p.key);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(open); }, kProgramBound)) << p.key;
        // Read once the program has handled the key, and what it reported with it: Esc reports
        // nothing, so the text must still be the one before.
        ASSERT_TRUE(WaitComboHandled(inner)) << p.key;
        EXPECT_EQ(p.report, Report(panel, "esc:2", p.key == VK_ESCAPE ? 0 : kProgramBound)) << p.key;
        EXPECT_EQ(p.after, SendMessageA(inner, CB_GETCURSEL, 0, 0)) << p.key;
    }
    // The check goes on, the radio takes its third option.
    Click(Item(panel, 6), 5, 5);
    EXPECT_EQ("16:6:1", Report(panel, "4096:5:1"));
    Click(Item(panel, 7), 80, 5);
    EXPECT_EQ("256:7:2", Report(panel, "16:6:1"));

    // The numeric edit opens the calculator: 7 / 2 = and Enter put 3.5 into the item.
    Click(Item(panel, 3), 5, 5);
    HWND calc = WaitForTopLevel(s.pid, "DENTAKU");
    ASSERT_NE(nullptr, calc);
    EXPECT_EQ("長さ", TextOf(calc));
    BoxSession::PauseToLook();
    Key(calc, '7');
    PostMessageA(calc, WM_CHAR, '/', 0);
    PostMessageA(calc, WM_KEYUP, VK_DIVIDE, 0xC0000000);
    Key(calc, '2');
    PostMessageA(calc, WM_CHAR, '=', 0);
    PostMessageA(calc, WM_KEYUP, VK_OEM_PLUS, 0xC0000000);
    WaitUntil([&] { return TextOf(GetDlgItem(calc, 1000)) == "3.5"; }, kProgramBound);
    EXPECT_EQ("3.5", TextOf(GetDlgItem(calc, 1000)));
    Key(calc, VK_RETURN);
    EXPECT_EQ("65536:3:3.5", Report(panel, "256:7:2"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(calc); }, kProgramBound));
    EXPECT_EQ("3.5", TextOf(Item(panel, 3)));

    // "キャンセル" ends the command.
    HWND cancel = Item(panel, 1);
    Click(cancel, 10, 5);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(cancel); }, kProgramBound));
}

// A tall box floats in its dialog at the drawing area's corner; its menu ends the command, and
// a drag moves it but not past the main window's top.
TEST(BoxEndToEndTest, FloatingBoxPlacesMenuAndDrag)
{
    BoxSession s;
    ASSERT_TRUE(s.Start());
    PostMessageA(s.frame, WM_COMMAND, 39902, 0);
    HWND dlg = WaitFor([&] {
        for (HWND c : Children(s.frame))
            if (ClassOf(c) == "#32770" && IsWindowVisible(c) && GetDlgItem(c, 9))
                return c;
        return HWND(nullptr);
    });
    ASSERT_NE(nullptr, dlg);
    HWND client = FindWindowExA(s.frame, nullptr, "MDICLIENT", nullptr);
    // Measured once the frame and the box hold still: the window manager may still move the
    // maximized frame by its border after activating it.
    WaitUntil([&] {
        RECT f0, d0, f1, d1;
        GetWindowRect(s.frame, &f0);
        GetWindowRect(dlg, &d0);
        Sleep(500);
        GetWindowRect(s.frame, &f1);
        GetWindowRect(dlg, &d1);
        return EqualRect(&f0, &f1) && EqualRect(&d0, &d1);
    }, kProgramBound);
    RECT cr = {};
    GetWindowRect(client, &cr);
    POINT origin = {cr.left, cr.top};
    ScreenToClient(s.frame, &origin);
    RECT dr = {};
    GetWindowRect(dlg, &dr);
    POINT at = {dr.left, dr.top};
    ScreenToClient(s.frame, &at);
    EXPECT_EQ(origin.x + 10, at.x);
    EXPECT_EQ(origin.y + 18, at.y);
    EXPECT_EQ(660 + 13, dr.right - dr.left);
    EXPECT_EQ(187, dr.bottom - dr.top);
    RECT ir = {};
    GetWindowRect(Item(dlg, 1), &ir);
    EXPECT_EQ(dr.top + 18 - 15, ir.top) << "items 15 pixels higher than their records";
    BoxSession::PauseToLook();

    // A drag moves the dialog with the cursor.
    const int x = 600, y = 120;
    POINT p = {x, y};
    ClientToScreen(dlg, &p);
    SetCursorPos(p.x, p.y);
    PostMessageA(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(dlg, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 30, y + 20));
    PostMessageA(dlg, WM_LBUTTONUP, 0, MAKELPARAM(x + 30, y + 20));
    // Places in the frame's client coordinates: the window manager may still move the maximized
    // frame by its border after activating it, and the box with it.
    auto placeInFrame = [&] {
        RECT r = {};
        GetWindowRect(dlg, &r);
        POINT q = {r.left, r.top};
        ScreenToClient(s.frame, &q);
        return q;
    };
    POINT moved = {};
    WaitUntil([&] { moved = placeInFrame(); return moved.x == at.x + 30 && moved.y == at.y + 20; }, kProgramBound);
    EXPECT_EQ(at.x + 30, moved.x);
    EXPECT_EQ(at.y + 20, moved.y);
    // Not above the main window's top.
    PostMessageA(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(dlg, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, static_cast<WORD>(y - 2000)));
    PostMessageA(dlg, WM_LBUTTONUP, 0, MAKELPARAM(x, static_cast<WORD>(y - 2000)));
    // The drag is handled once a message posted after it is: the right click's menu below.

    // A right click opens the end-command menu ("コマンド終了", its only entry), which ends the
    // command and hides the dialog.
    PostMessageA(dlg, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    HWND menu = WaitForTopLevel(s.pid, "#32768");
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(moved.y, placeInFrame().y);
    SetForegroundWindow(s.frame);
    keybd_event(VK_DOWN, 0, 0, 0);
    keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_RETURN, 0, 0, 0);
    keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dlg); }, kProgramBound)) << "the command ended and hid its box";
}
