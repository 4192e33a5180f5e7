// The classic parameter-box controls as a command module shows them, in a separate program
// driven from outside: the test module's "classic" window (command 39910).
#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"

using testutil::Ask;
using testutil::WaitUntil;

namespace {

HWND FindClassicWindow(DWORD pid)
{
    HWND found = nullptr;
    for (HWND w = FindWindowExA(nullptr, nullptr, "KvClassicBox", nullptr); w;
         w = FindWindowExA(nullptr, w, "KvClassicBox", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w))
            found = w;
    }
    return found;
}

std::string Caption(HWND w)
{
    char text[300] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

std::string ClassOf(HWND w)
{
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    return cls;
}

void Click(HWND w, int x, int y)
{
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The combo's drop-down (the dialog of list box 5001) while it shows; it is owned by the
// top-level window.
HWND ShownDropDown()
{
    HWND drop = nullptr;
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr))
        if (GetDlgItem(w, 5001) && IsWindowVisible(w))
            drop = w;
    return drop;
}

bool CaptionBecomes(HWND w, const std::string& text)
{
    return WaitUntil([&] { return Caption(w) == text; }, 5000);
}

// One run of the command: every control, each use written into the caption, "終了" ends it.
void RunOnce(HWND frame, DWORD pid)
{
    PostMessageA(frame, WM_COMMAND, 39910, 0);
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindClassicWindow(pid)) != nullptr; }, 10000));
    EXPECT_EQ(39910, Ask(frame, CWM_GET_RUNNING_CMD));

    const char* const classes[] = {"PBox_Push", "PBox_Radio", "PBox_Check", "PBox_Text",
                                   "PBox_Edit", "PBox_List",  "PBox_Combo", "Qvex_Edit"};
    std::vector<HWND> controls;
    for (int i = 0; i < 8; ++i) {
        HWND c = GetDlgItem(window, i + 1);
        ASSERT_NE(nullptr, c) << classes[i];
        EXPECT_EQ(classes[i], ClassOf(c));
        controls.push_back(c);
    }
    HWND push = controls[0], radio = controls[1], check = controls[2], edit = controls[4], list = controls[5],
         combo = controls[6];

    Click(check, 10, 10);
    EXPECT_TRUE(CaptionBecomes(window, "16:3:1")) << Caption(window);

    Click(radio, 100, 10);  // the right third
    EXPECT_TRUE(CaptionBecomes(window, "256:2:2")) << Caption(window);

    Click(edit, 10, 10);
    HWND inPlace = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (inPlace = GetDlgItem(edit, 5000)) != nullptr; }, 5000));
    for (char c : std::string("12.5"))
        PostMessageA(inPlace, WM_CHAR, static_cast<WPARAM>(c), 0);
    PostMessageA(inPlace, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(CaptionBecomes(window, "65536:5:12.5")) << Caption(window);

    // The second list entry.
    HWND inner = GetDlgItem(list, 1111);
    ASSERT_NE(nullptr, inner);
    SendMessageA(inner, CB_SETCURSEL, 1, 0);
    PostMessageA(list, WM_COMMAND, MAKEWPARAM(1111, CBN_SELCHANGE), reinterpret_cast<LPARAM>(inner));
    EXPECT_TRUE(CaptionBecomes(window, "4096:6:1")) << Caption(window);

    // While the command waits, the keys of the open list reach the list: Down and Enter take the
    // next entry; Esc closes it and never ends the command.
    SendMessageA(inner, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(inner, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000));
    PostMessageA(inner, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(inner, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(CaptionBecomes(window, "4096:6:2")) << Caption(window);
    // The down key alone takes the entry; the list is opened again only once the Enter behind it
    // has closed it, or that Enter would close the new one.
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(inner, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 5000));
    SendMessageA(inner, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(inner, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000));
    PostMessageA(inner, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(inner, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(inner, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 5000));
    Click(check, 10, 10);  // queued behind the Esc: still taken, so the command still waits
    EXPECT_TRUE(CaptionBecomes(window, "16:3:0")) << Caption(window);
    EXPECT_EQ(39910, Ask(frame, CWM_GET_RUNNING_CMD));

    // The combo's drop zone opens its three suggestions (the drop-down is owned by the
    // top-level window); a click on the second takes it.
    Click(combo, 102, 10);
    HWND drop = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (drop = ShownDropDown()) != nullptr; }, 5000));
    HWND box = GetDlgItem(drop, 5001);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(3, SendMessageA(box, LB_GETCOUNT, 0, 0));
    RECT second;
    SendMessageA(box, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    const int x = second.left + 5, y = (second.top + second.bottom) / 2;
    PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    EXPECT_TRUE(CaptionBecomes(window, "1048576:7:200")) << Caption(window);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(drop); }, 5000));

    // Esc in the open drop-down closes it and leaves the command waiting. The click on the box
    // activates it first, as a user's click does through the window manager; the manager takes an
    // activation a little later, and a drop-down opened before that would lose the focus to it and
    // close, so the click waits until the manager has the box active too.
    EXPECT_TRUE(testutil::BringToFront(window));
    EXPECT_TRUE(testutil::WaitWindowManagerCaughtUp(testutil::kProgramBound));
    Click(combo, 102, 10);
    drop = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (drop = ShownDropDown()) != nullptr; }, 5000));
    PostMessageA(GetDlgItem(drop, 5001), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(GetDlgItem(drop, 5001), WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(drop); }, 5000));
    Click(check, 10, 10);
    EXPECT_TRUE(CaptionBecomes(window, "16:3:1")) << Caption(window);
    EXPECT_EQ(39910, Ask(frame, CWM_GET_RUNNING_CMD));

    Click(push, 10, 10);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return Ask(frame, CWM_GET_RUNNING_CMD) == 0; }, 5000));
}

}  // namespace

TEST(ClassicEndToEnd, ModuleWindowOfClassicControls)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    testutil::RunningProgram program;
    ASSERT_TRUE(program.Start());
    const HWND frame = program.frame;
    const DWORD pid = program.pid;
    ASSERT_NE(nullptr, testutil::FindDrawingView(frame, 10000));

    // The second run loads the module again (the first run's end freed it) and takes a box
    // again; no error box is left disabling the frame.
    for (int run = 0; run < 2 && !HasFatalFailure(); ++run) {
        RunOnce(frame, pid);
        EXPECT_TRUE(testutil::WaitUntil([frame] { return IsWindowEnabled(frame) != 0; }, 5000)) << "run " << run;
    }

    EXPECT_NE(-1, program.Close());
}
