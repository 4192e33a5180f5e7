#include "common/TestCommon.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "panels/MainMenu.h"

namespace {

// Starts the program as a user does; false when it could not be started. The launcher's
// handles are closed at once: the program is found by its window.
bool StartProgram() {
    std::string cmd = "\"" + testutil::ProgramFolder() + "\\kelvora.exe\"";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

HWND WaitForFrame(DWORD ms) {
    ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        HWND h = FindWindowA("Trevik001", "Kelvora");
        if (h && IsWindowVisible(h)) return h;
        Sleep(100);
    }
    return nullptr;
}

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

    // The command bar in the rebar carries the items of menu 128, or those of the
    // drawing windows' menu file while the start-up's drawing window is open.
    HWND rebar = FindChildOfClass(frame, REBARCLASSNAMEA);
    ASSERT_NE(nullptr, rebar);
    HWND bar = FindChildOfClass(rebar, TOOLBARCLASSNAMEA);
    ASSERT_NE(nullptr, bar);
    HWND client = FindChildOfClass(frame, "MDICLIENT");
    for (ULONGLONG end = GetTickCount64() + 5000; client && !GetWindow(client, GW_CHILD) && GetTickCount64() < end;)
        Sleep(100);
    Sleep(300);
    CMainMenu drawingMenu;
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
    if (client && GetWindow(client, GW_CHILD) && drawingMenu.Load() == 0) {
        DestroyMenu(menu);
        menu = drawingMenu.GetMenu();
    }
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
    if (menu != drawingMenu.GetMenu()) DestroyMenu(menu);
    drawingMenu.Destroy();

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

HWND FindDrawingView(HWND frame, DWORD ms)
{
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    ULONGLONG end = GetTickCount64() + ms;
    while (client && GetTickCount64() < end) {
        for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (HWND view = FindWindowExA(child, nullptr, "CadwinView", nullptr))
                return view;
        }
        Sleep(100);
    }
    return nullptr;
}

LRESULT Ask(HWND frame, UINT msg, WPARAM w = 0, LPARAM l = 0)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(frame, msg, w, l, SMTO_ABORTIFHUNG, 10000, &result)) return -1;
    return static_cast<LRESULT>(result);
}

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

// Ends the program when a test leaves early, so that the next test starts alone.
struct ProcessGuard {
    HANDLE process = nullptr;
    ~ProcessGuard()
    {
        if (process && WaitForSingleObject(process, 0) != WAIT_OBJECT_0) TerminateProcess(process, 1);
        if (process) {
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
};

HWND WaitForBox(DWORD pid, DWORD ms)
{
    ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w)) return w;
        }
        Sleep(100);
    }
    return nullptr;
}

// Answers whatever the start-up opened: the start dialog makes a new drawing (cancelling it
// at start-up ends the program); any other box is cancelled.
void AnswerStartUp(DWORD pid)
{
    for (HWND box = WaitForBox(pid, 3000); box; box = WaitForBox(pid, 500)) {
        char caption[64] = {};
        GetWindowTextA(box, caption, sizeof caption);
        PostMessageA(box, WM_COMMAND, strcmp(caption, "スタート") == 0 ? IDOK : IDCANCEL, 0);
        Sleep(300);
    }
}

// Starts the program and opens its process with the access given: the frame, or null.
HWND StartWatched(ProcessGuard& guard, DWORD& pid, DWORD access)
{
    if (FindWindowA("Trevik001", nullptr)) {
        ADD_FAILURE() << "another Kelvora is running";
        return nullptr;
    }
    HWND frame = StartProgram() ? WaitForFrame(30000) : nullptr;
    if (!frame) {
        ADD_FAILURE() << "no frame window";
        return nullptr;
    }
    GetWindowThreadProcessId(frame, &pid);
    guard.process = OpenProcess(access, FALSE, pid);
    if (!guard.process) ADD_FAILURE() << "the process cannot be opened";
    return guard.process ? frame : nullptr;
}

}  // namespace

// The road of one request, as a user walks it: a new drawing, the line command by its id, two
// clicks in the view, Esc. The line is in the drawing and painted, and closing the drawing asks
// to save it; undo takes the line away and redo brings it back.
TEST(EndToEndTest, LineCommandDrawsAndUndoRedo)
{
    ProcessGuard guard;
    DWORD pid = 0;
    HWND frame = StartWatched(guard, pid, SYNCHRONIZE | PROCESS_TERMINATE);
    ASSERT_NE(nullptr, frame);
    AnswerStartUp(pid);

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

// ---- the command panels and the drawing menu, as a user meets them ----

namespace {

// Closes the program, answering "No" to every question about saving.
bool CloseProgram(HWND frame, DWORD pid, HANDLE process)
{
    PostMessageA(frame, WM_CLOSE, 0, 0);
    for (HWND box = WaitForBox(pid, 3000); box; box = WaitForBox(pid, 1000)) {
        PostMessageA(box, WM_COMMAND, IDNO, 0);
        Sleep(300);
    }
    return WaitForSingleObject(process, 30000) == WAIT_OBJECT_0;
}

struct Panels {
    HWND first = nullptr;
    HWND second = nullptr;
};

BOOL CALLBACK FindSecondPane(HWND h, LPARAM l)
{
    char text[64] = {};
    GetWindowTextA(h, text, sizeof text);
    if (strcmp(text, "コマンドメニュー２") == 0) {
        *reinterpret_cast<HWND*>(l) = FindWindowExA(h, nullptr, "KvCmdPanel", nullptr);
        return FALSE;
    }
    return TRUE;
}

Panels FindPanels(HWND frame)
{
    Panels p;
    p.first = reinterpret_cast<HWND>(Ask(frame, CWM_GET_PANE_WINDOW, 0));
    EnumChildWindows(frame, FindSecondPane, reinterpret_cast<LPARAM>(&p.second));
    return p;
}

// The window texts of the shown buttons of a panel, sorted.
std::vector<std::string> ShownButtons(HWND panel)
{
    std::vector<std::string> out;
    for (HWND c = FindWindowExA(panel, nullptr, "KvCmdPnlButton", nullptr); c;
         c = FindWindowExA(panel, c, "KvCmdPnlButton", nullptr)) {
        char text[128] = {};
        GetWindowTextA(c, text, sizeof text);
        if (IsWindowVisible(c)) out.push_back(text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ChoosePage(HWND panel, int page)
{
    HWND combo = GetDlgItem(panel, 2000);
    SendMessageA(combo, CB_SETCURSEL, page, 0);
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(2000, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// A real click: the pointer moved there and the button pressed and released
// through the input queue.
void PointerClick(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    Sleep(150);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in[0], sizeof(INPUT));
    Sleep(80);
    SendInput(1, &in[1], sizeof(INPUT));
    Sleep(600);
}

void Keys(std::initializer_list<WORD> downs)
{
    std::vector<INPUT> in;
    for (WORD k : downs) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        in.push_back(i);
    }
    for (auto it = downs.end(); it != downs.begin();) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    Sleep(400);
}

// The pixels along the middle row of a window, from the screen.
std::vector<COLORREF> MiddleRow(HWND h)
{
    RECT rc = {};
    GetWindowRect(h, &rc);
    HDC dc = GetDC(nullptr);
    std::vector<COLORREF> px;
    for (int x = rc.left + 3; x < rc.right - 3; x += 3) px.push_back(GetPixel(dc, x, (rc.top + rc.bottom) / 2 + 8));
    ReleaseDC(nullptr, dc);
    return px;
}

// The texts of the command bar's menu buttons.
std::vector<std::string> BarTexts(HANDLE process, HWND bar)
{
    std::vector<std::string> out;
    int count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string t = RemoteButtonText(process, bar, i);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

std::vector<std::string> TopCaptions(HMENU menu)
{
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char item[128] = {};
        GetMenuStringA(menu, i, item, sizeof item, MF_BYPOSITION);
        std::string text;
        for (const char* p = item; *p; ++p)
            if (*p != '&') text.push_back(*p);
        out.push_back(text);
    }
    return out;
}

}  // namespace

// The panels show the buttons of their pages; a real click on "線分" starts the
// line command, whose button shows the running face until Esc; the command bar
// carries the menu file's menu while a drawing is open (its Alt mnemonic starts
// the line command too) and the frame's menu once the last drawing is closed; the
// page chosen in a panel is there again after a restart.
TEST(EndToEndTest, CommandPanelsAndDrawingMenu)
{
    ProcessGuard guard;
    DWORD pid = 0;
    HWND frame = StartWatched(guard, pid, SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION |
                                              PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE);
    ASSERT_NE(nullptr, frame);
    AnswerStartUp(pid);
    // The whole screen, so that every pane shows on it.
    ShowWindow(frame, SW_RESTORE);
    SetWindowPos(frame, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 20,
                 SWP_NOZORDER);
    SetForegroundWindow(frame);
    Sleep(800);

    Panels panels = FindPanels(frame);
    ASSERT_NE(nullptr, panels.first);
    ASSERT_NE(nullptr, panels.second);
    ChoosePage(panels.first, 0);
    ChoosePage(panels.second, 0);
    const std::vector<std::string> drawPage = {"やり直し", "元に戻す", "線分"};
    std::vector<std::string> sortedDraw = drawPage;
    std::sort(sortedDraw.begin(), sortedDraw.end());
    EXPECT_EQ(sortedDraw, ShownButtons(panels.first));
    EXPECT_EQ(sortedDraw, ShownButtons(panels.second));
    EXPECT_EQ(3, SendMessageA(GetDlgItem(panels.first, 2000), CB_GETCOUNT, 0, 0));
    ChoosePage(panels.second, 1);
    const std::vector<std::string> filePage = ShownButtons(panels.second);
    EXPECT_EQ(1u, std::count(filePage.begin(), filePage.end(), std::string("新規作成")));
    EXPECT_EQ(0u, std::count(filePage.begin(), filePage.end(), std::string("線分")));

    // The command bar carries the menu of the menu file while the drawing is open.
    HWND rebar = FindChildOfClass(frame, REBARCLASSNAMEA);
    HWND bar = rebar ? FindChildOfClass(rebar, TOOLBARCLASSNAMEA) : nullptr;
    ASSERT_NE(nullptr, bar);
    {
        CMainMenu drawingMenu;
        ASSERT_EQ(0, drawingMenu.Load());
        EXPECT_EQ(TopCaptions(drawingMenu.GetMenu()), BarTexts(guard.process, bar));
    }

    HWND view = FindDrawingView(frame, 5000);
    ASSERT_NE(nullptr, view);
    HWND line = FindWindowExA(panels.first, nullptr, "KvCmdPnlButton", "線分");
    ASSERT_NE(nullptr, line);
    const std::vector<COLORREF> normalFace = MiddleRow(line);
    RECT lr = {};
    GetWindowRect(line, &lr);
    PointerClick(POINT{(lr.left + lr.right) / 2, (lr.top + lr.bottom) / 2});
    EXPECT_EQ(5101, Ask(frame, CWM_GET_RUNNING_CMD)) << "the click started the line command";
    Sleep(300);
    EXPECT_NE(normalFace, MiddleRow(line)) << "the running face";

    RECT vr = {};
    GetClientRect(view, &vr);
    ClickAt(view, POINT{vr.right / 2 - 100, vr.bottom / 2 - 50});
    ClickAt(view, POINT{vr.right / 2 + 100, vr.bottom / 2 + 50});
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    Sleep(1000);
    EXPECT_EQ(0, Ask(frame, CWM_GET_RUNNING_CMD));
    EXPECT_EQ(1, Ask(frame, CWM_GET_ELEMENT_COUNT)) << "two clicks made one line";
    EXPECT_EQ(normalFace, MiddleRow(line)) << "the normal face after Esc";

    // Alt+D opens the drawing menu, L chooses its line command.
    SetForegroundWindow(frame);
    Sleep(300);
    Keys({VK_MENU, 'D'});
    Keys({'L'});
    Sleep(500);
    EXPECT_EQ(5101, Ask(frame, CWM_GET_RUNNING_CMD)) << "the menu's line command";
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    Sleep(800);

    // The last drawing closed: the frame's own menu is back.
    PostMessageA(GetParent(view), WM_CLOSE, 0, 0);
    for (ULONGLONG end = GetTickCount64() + 10000; GetTickCount64() < end && IsWindow(view);) {
        if (HWND question = WaitForBox(pid, 300)) PostMessageA(question, WM_COMMAND, IDNO, 0);
        Sleep(200);
    }
    EXPECT_FALSE(IsWindow(view)) << "the drawing is closed";
    {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
        EXPECT_EQ(TopCaptions(menu), BarTexts(guard.process, bar));
        DestroyMenu(menu);
    }

    // The chosen pages come back with the next start.
    ASSERT_TRUE(CloseProgram(frame, pid, guard.process));
    CloseHandle(guard.process);
    guard.process = nullptr;
    ASSERT_TRUE(StartProgram());
    frame = WaitForFrame(30000);
    ASSERT_NE(nullptr, frame);
    GetWindowThreadProcessId(frame, &pid);
    guard.process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    AnswerStartUp(pid);
    panels = FindPanels(frame);
    ASSERT_NE(nullptr, panels.second);
    EXPECT_EQ(0, SendMessageA(GetDlgItem(panels.first, 2000), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(1, SendMessageA(GetDlgItem(panels.second, 2000), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(filePage, ShownButtons(panels.second));
    ChoosePage(panels.second, 0);
    EXPECT_TRUE(CloseProgram(frame, pid, guard.process));
}
