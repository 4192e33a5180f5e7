// The layer dialogs as a user reaches them: the selector and the manager from the main
// frame, the add dialog from the tool panel, a line drawn on the chosen layer and hidden
// from the manager's tree.
#include "common/TestCommon.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"

namespace {

using testutil::Ask;
using testutil::ClickAt;
using testutil::PixelsAround;
using testutil::WaitForDialog;
using testutil::WaitUntil;

const char kSelector[] = "入力レイヤ設定";
const char kAdd[] = "レイヤ追加（指定後 [OK] ｸﾘｯｸしてください。）";
const char kManager[] = "レイヤ選択（指定後 [OK] ｸﾘｯｸしてください。）";

struct ClassSearch {
    const char* cls;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND w, LPARAM l) {
    auto* s = reinterpret_cast<ClassSearch*>(l);
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    if (std::strcmp(name, s->cls) != 0) return TRUE;
    s->found = w;
    return FALSE;
}

HWND FindChildOfClass(HWND parent, const char* cls) {
    ClassSearch s = {cls, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::string ItemText(HWND dlg, int id) {
    char text[300] = {};
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// A list line of another process, asked in UTF-16 (the form the text crosses the process
// boundary in) and turned into code page 932.
std::string ListLine(HWND list, int line) {
    char16_t wide[300] = {};
    if (SendMessageW(list, LB_GETTEXTLEN, line, 0) >= 300) return "";
    SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(wide));
    char text[600] = {};
    WideCharToMultiByte(932, 0, reinterpret_cast<LPCWSTR>(wide), -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Time to look at a dialog in a manual run; 0 in the suite.
void Hold() {
    if (const char* ms = std::getenv("KELVORA_E2E_HOLD_MS")) Sleep(static_cast<DWORD>(std::atoi(ms)));
    Sleep(300);
}

bool Settled(HWND view, POINT p) {
    std::vector<COLORREF> now;
    return testutil::WaitStill([&] { return PixelsAround(view, p); }, now);
}

}  // namespace

TEST(LayerDialogsEndToEndTest, AddChooseDrawHideAndRestore) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    testutil::RunningProgram program;
    ASSERT_TRUE(program.Start());
    const HWND frame = program.frame;
    const DWORD pid = program.pid;
    ASSERT_EQ(1, Ask(frame, CWM_DB_NEW_WINDOW)) << "a new drawing";
    HWND view = testutil::FindDrawingView(frame, 5000);
    ASSERT_NE(nullptr, view);
    SetForegroundWindow(frame);

    // The selector lists the single default layer.
    PostMessageA(frame, WM_COMMAND, 3311, 0);
    HWND selector = WaitForDialog(pid, kSelector, 10000);
    ASSERT_NE(nullptr, selector);
    HWND list = GetDlgItem(selector, 1136);
    EXPECT_EQ(1, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("1    レイヤ 1", ListLine(list, 0));
    Hold();

    // The tool panel's add dialog offers the next number and its default name.
    HWND panel = FindChildOfClass(frame, "KvToolPanel");
    ASSERT_NE(nullptr, panel);
    PostMessageA(panel, WM_COMMAND, 3315, 0);
    HWND add = WaitForDialog(pid, kAdd, 10000);
    ASSERT_NE(nullptr, add);
    EXPECT_EQ("   2", ItemText(add, 300));
    EXPECT_EQ("レイヤ 2", ItemText(add, 302));
    Hold();
    PostMessageA(add, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([add] { return !IsWindow(add); }, 5000));

    PostMessageA(frame, WM_COMMAND, 3311, 0);
    ASSERT_TRUE(WaitUntil([list] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 2; }, 5000));
    EXPECT_EQ("2    レイヤ 2", ListLine(list, 1));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SendMessageA(selector, WM_COMMAND, MAKEWPARAM(1136, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    Hold();
    PostMessageA(selector, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([selector] { return !IsWindowVisible(selector); }, testutil::kProgramBound));

    // A line on the chosen layer.
    RECT rc = {};
    GetClientRect(view, &rc);
    // In the view's top right corner, away from where the manager is put.
    const POINT a = {rc.right - 300, 80};
    const POINT b = {rc.right - 60, 200};
    const POINT middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    ASSERT_TRUE(Settled(view, middle));
    const std::vector<COLORREF> empty = PixelsAround(view, middle);
    // The frame in front again once the selector is gone, and the line command waiting.
    SetForegroundWindow(frame);
    EXPECT_TRUE(WaitUntil([frame] { return GetForegroundWindow() == frame; }, 5000)) << "the frame in front";
    PostMessageA(frame, WM_COMMAND, 5101, 0);
    ASSERT_TRUE(WaitUntil([frame] { return Ask(frame, CWM_GET_RUNNING_CMD) == 5101; }, 10000)) << "the line command";
    ClickAt(view, a);
    ClickAt(view, b);
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntil([frame] { return Ask(frame, CWM_GET_ELEMENT_COUNT) == 1; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return PixelsAround(view, middle) != empty; }, 5000)) << "the line is painted";

    // The manager: a left click on the display zone of layer 2 (tree row 3) hides the line
    // at once; Cancel brings it back.
    const POINT displayZone = {156, 3 * 18 + 9};
    for (int round = 0; round < 2; ++round) {
        PostMessageA(frame, WM_COMMAND, 3310, 0);
        HWND manager = WaitForDialog(pid, kManager, 10000);
        ASSERT_NE(nullptr, manager);
        HWND tree = GetDlgItem(manager, 1131);
        SetWindowPos(manager, nullptr, 0, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Hold();
        ClickAt(tree, displayZone);
        EXPECT_TRUE(WaitUntil([&] { return PixelsAround(view, middle) == empty; }, 5000)) << "the click hides the line";
        Hold();
        SetFocus(tree);
        if (round == 0) {
            PostMessageA(manager, WM_COMMAND, IDCANCEL, 0);
            ASSERT_TRUE(WaitUntil([manager] { return !IsWindow(manager); }, 5000));
            EXPECT_TRUE(WaitUntil([&] { return PixelsAround(view, middle) != empty; }, 5000)) << "cancel shows it again";
        } else {
            SetFocus(GetDlgItem(manager, IDOK));
            PostMessageA(GetDlgItem(manager, IDOK), BM_CLICK, 0, 0);
            ASSERT_TRUE(WaitUntil([manager] { return !IsWindow(manager); }, 5000));
            // What OK did is on the screen once the program has handled what came after it and
            // the view holds still.
            EXPECT_TRUE(testutil::WaitHandled(frame, view));
            EXPECT_TRUE(Settled(view, middle));
            EXPECT_EQ(empty, PixelsAround(view, middle)) << "OK keeps it hidden";
        }
    }

    // The drawing is changed: closing it asks to save; "No" closes it with no other box.
    const HWND drawing = GetParent(view);
    PostMessageA(drawing, WM_CLOSE, 0, 0);
    HWND question = testutil::WaitForBox(pid, testutil::kProgramBound);
    ASSERT_NE(nullptr, question) << "closing the changed drawing asks to save it";
    ASSERT_TRUE(testutil::AnswerBox(question, IDNO));
    HWND other = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(drawing) || (other = testutil::WaitForBox(pid, 0)) != nullptr; },
                          testutil::kProgramBound))
        << "the drawing closes";
    EXPECT_EQ(nullptr, other) << ItemText(other, 0xFFFF);
    EXPECT_NE(-1, program.Close());
}
