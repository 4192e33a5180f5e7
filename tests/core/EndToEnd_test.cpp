#include "common/TestCommon.h"

#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

namespace {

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
    std::string cmd = "\"" + testutil::ProgramFolder() + "\\kelvora.exe\"";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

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
