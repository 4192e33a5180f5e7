#include "common/TestCommon.h"

#include <commctrl.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"

using testutil::Ask;
using testutil::FindDrawingView;
using testutil::ProcessGuard;
using testutil::StartProgram;
using testutil::WaitForBox;
using testutil::WaitForFrame;

namespace {

HWND FindChildOfClass(HWND parent, const char* cls) { return FindWindowExA(parent, nullptr, cls, nullptr); }

// Text of a tool-bar button of another process, read through its memory.
std::string RemoteButtonText(HANDLE process, HWND toolBar, int index) {
    TBBUTTON button = {};
    void* remote = VirtualAllocEx(process, nullptr, 512, MEM_COMMIT, PAGE_READWRITE);
    if (!remote) return "?";
    std::string text;
    if (SendMessageA(toolBar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(remote))) {
        SIZE_T got = 0;
        ReadProcessMemory(process, remote, &button, sizeof button, &got);
        LRESULT len = SendMessageA(toolBar, TB_GETBUTTONTEXTA, button.idCommand, reinterpret_cast<LPARAM>(remote));
        char buf[256] = {};
        if (len > 0 && len < static_cast<LRESULT>(sizeof buf)) {
            ReadProcessMemory(process, remote, buf, len, &got);
            text.assign(buf, len);
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

BOOL CALLBACK CollectPanes(HWND h, LPARAM l) {
    auto* found = reinterpret_cast<std::set<std::string>*>(l);
    char text[128] = {};
    GetWindowTextA(h, text, sizeof text);
    if (IsWindowVisible(h) && *text) found->insert(text);
    return TRUE;
}

}  // namespace

// The program as a user starts it: a top-level window of class "Trevik001"
// titled "Kelvora", menu 128 on its command bar, the four panes docked in it;
// WM_CLOSE ends the process with exit code 0.
TEST(EndToEndTest, StartShowCloseExitCodeZero) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    ASSERT_TRUE(StartProgram());

    HWND frame = WaitForFrame(30000);
    ASSERT_NE(nullptr, frame) << "no frame window";
    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                     PROCESS_VM_READ | PROCESS_VM_WRITE,
                                 FALSE, pid);
    ASSERT_NE(nullptr, process);
    EXPECT_EQ(nullptr, GetMenu(frame));

    // The command bar in the rebar carries the items of menu 128.
    HWND rebar = FindChildOfClass(frame, REBARCLASSNAMEA);
    ASSERT_NE(nullptr, rebar);
    HWND bar = FindChildOfClass(rebar, TOOLBARCLASSNAMEA);
    ASSERT_NE(nullptr, bar);
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
    int count = GetMenuItemCount(menu);
    ASSERT_EQ(count, SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char item[128] = {};
        GetMenuStringA(menu, i, item, sizeof item, MF_BYPOSITION);
        std::string expected;
        for (const char* p = item; *p; ++p)
            if (*p != '&') expected.push_back(*p);
        EXPECT_EQ(expected, RemoteButtonText(process, bar, i)) << "button " << i;
    }
    DestroyMenu(menu);

    // The four panes, docked (children of the frame) and shown.
    std::set<std::string> panes;
    EnumChildWindows(frame, CollectPanes, reinterpret_cast<LPARAM>(&panes));
    for (const char* caption : {"コマンドメニュー", "コマンドメニュー２", "基本操作", "作図メニュー"})
        EXPECT_EQ(1u, panes.count(caption)) << caption;

    PostMessageA(frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 30000)) << "the process did not end";
    DWORD code = 99;
    GetExitCodeProcess(process, &code);
    EXPECT_EQ(0u, code);
    CloseHandle(process);
}

namespace {

// A click as a user makes it: the cursor placed at the pixel first, then the button.
void ClickAt(HWND view, POINT client)
{
    POINT screen = client;
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
    Sleep(100);
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    Sleep(400);
}

// The screen pixels of a small square around a client point.
std::vector<COLORREF> PixelsAround(HWND view, POINT client)
{
    POINT screen = client;
    ClientToScreen(view, &screen);
    HDC dc = GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) pixels.push_back(GetPixel(dc, screen.x + dx, screen.y + dy));
    ReleaseDC(nullptr, dc);
    return pixels;
}

}  // namespace

// The road of one request, as a user walks it: a new drawing, the line command by its id, two
// clicks in the view, Esc. The line is in the drawing and painted, and closing the drawing asks
// to save it; undo takes the line away and redo brings it back.
TEST(EndToEndTest, LineCommandDrawsAndUndoRedo)
{
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    ASSERT_TRUE(StartProgram());
    HWND frame = WaitForFrame(30000);
    ASSERT_NE(nullptr, frame) << "no frame window";
    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    ProcessGuard guard;
    guard.process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(nullptr, guard.process);
    testutil::AnswerStartBoxes(pid);

    ASSERT_EQ(1, Ask(frame, CWM_DB_NEW_WINDOW)) << "a new drawing";
    HWND view = FindDrawingView(frame, 5000);
    ASSERT_NE(nullptr, view);
    SetForegroundWindow(frame);
    RECT rc = {};
    GetClientRect(view, &rc);
    const POINT a = {rc.right / 2 - 120, rc.bottom / 2 - 40};
    const POINT b = {rc.right / 2 + 120, rc.bottom / 2 + 40};
    const POINT middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    Sleep(500);
    const std::vector<COLORREF> before = PixelsAround(view, middle);
    EXPECT_EQ(0, Ask(frame, CWM_GET_ELEMENT_COUNT));

    PostMessageA(frame, WM_COMMAND, 5101, 0);  // the line command, as its panel button posts it
    Sleep(1000);
    ClickAt(view, a);
    ClickAt(view, b);
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    Sleep(1000);

    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "one line in the drawing";
    Sleep(500);
    EXPECT_NE(before, PixelsAround(view, middle)) << "the line is painted";

    EXPECT_EQ(1, Ask(frame, CWM_DB_UNDO));
    EXPECT_EQ(0, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "undo removes the line";
    EXPECT_EQ(1, Ask(frame, CWM_DB_REDO));
    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "redo brings it back";

    // The drawing is modified: closing it asks whether to save.
    PostMessageA(GetParent(view), WM_CLOSE, 0, 0);
    HWND question = WaitForBox(pid, 5000);
    EXPECT_NE(nullptr, question) << "closing the changed drawing asks to save it";
    if (question) {
        PostMessageA(question, WM_COMMAND, IDNO, 0);
        Sleep(500);
        if (HWND again = WaitForBox(pid, 500)) PostMessageA(again, WM_COMMAND, IDCANCEL, 0);
    }

    // The drawing the start dialog made holds the drawing information entered there, so it is
    // changed too: leaving the program asks about it, and the user does not save it.
    PostMessageA(frame, WM_CLOSE, 0, 0);
    for (HWND box = WaitForBox(pid, 3000); box; box = WaitForBox(pid, 1000)) {
        PostMessageA(box, WM_COMMAND, IDNO, 0);
        Sleep(300);
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(guard.process, 30000)) << "the process did not end";
}
