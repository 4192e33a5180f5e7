// The command-menu editor as a user reaches it in the running program: the
// settings sheet (command 1229), its page "システム環境Ｂ", the button
// "コマンドメニュー編集"; a command inserted and confirmed reaches the user's
// "CmdPanel.def", a cancelled edit leaves it as it was.
#include "common/ProgramRun.h"

#include <commctrl.h>

#include <string>

#include "common/TestCommon.h"
#include "core/SettingsFolders.h"

using namespace testutil;

namespace {

HWND WaitForDialog(DWORD pid, DWORD ms, const char* caption) {
    const ULONGLONG end = GetTickCount64() + ms;
    do {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", caption); w;
             w = FindWindowExA(nullptr, w, "#32770", caption)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w)) return w;
        }
        Sleep(100);
    } while (GetTickCount64() < end);
    return nullptr;
}

bool WaitGone(HWND window, DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (IsWindow(window) && GetTickCount64() < end) Sleep(100);
    return !IsWindow(window);
}

void Press(HWND dlg, int id) { PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::string UserFile(const char* name) { return GetUserLocalAppDataDir(false) + "\\" + name; }

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Opens the command-menu editor through the settings sheet; the sheet and the editor.
bool OpenEditor(HWND frame, DWORD pid, int button, const char* caption, HWND& sheet, HWND& editor) {
    PostMessageA(frame, WM_COMMAND, 1229, 0);
    sheet = WaitForDialog(pid, 10000, "環境設定");
    if (!sheet) return false;
    Ask(sheet, PSM_SETCURSEL, 1, 0);
    HWND page = reinterpret_cast<HWND>(Ask(sheet, PSM_GETCURRENTPAGEHWND));
    Press(page, button);
    editor = WaitForDialog(pid, 10000, caption);
    return editor != nullptr;
}

void CloseSheet(HWND sheet) {
    Press(sheet, IDCANCEL);
    WaitGone(sheet, 5000);
}

long CloseProgram(HWND frame, DWORD pid, HANDLE process) {
    PostMessageA(frame, WM_CLOSE, 0, 0);
    for (HWND box = WaitForBox(pid, 3000); box; box = WaitForBox(pid, 1000)) {
        PostMessageA(box, WM_COMMAND, IDNO, 0);
        Sleep(300);
    }
    if (WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) return -1;
    DWORD code = 99;
    GetExitCodeProcess(process, &code);
    return static_cast<long>(code);
}

}  // namespace

TEST(CustCmdPanelEndToEnd, InsertedCommandIsSavedAndCancelChangesNothing) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    const std::string user = UserFile("CmdPanel.def");
    DeleteFileA(user.c_str());
    ASSERT_TRUE(StartProgram());
    HWND frame = WaitForFrame(30000);
    ASSERT_NE(nullptr, frame);
    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    ProcessGuard guard;
    guard.process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    AnswerStartBoxes(pid);

    // Cancelled: the file stays byte for byte.
    HWND sheet = nullptr, editor = nullptr;
    ASSERT_TRUE(OpenEditor(frame, pid, 1803, "コマンドメニュー編集", sheet, editor));
    const std::string before = ReadFileBytes(user);
    ASSERT_FALSE(before.empty()) << "the user's copy exists once the panel has read it";
    HWND grid = GetDlgItem(editor, 1809);
    ASSERT_NE(nullptr, grid);
    PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 4 * 35 + 17));
    Ask(GetDlgItem(editor, 1136), LB_SETCURSEL, 0);
    Press(editor, 1806);
    Press(editor, IDCANCEL);
    EXPECT_TRUE(WaitGone(editor, 5000));
    CloseSheet(sheet);
    EXPECT_EQ(before, ReadFileBytes(user));

    // Inserted at the free place below the last command of the first page.
    ASSERT_TRUE(OpenEditor(frame, pid, 1803, "コマンドメニュー編集", sheet, editor));
    grid = GetDlgItem(editor, 1809);
    PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 4 * 35 + 17));
    Ask(GetDlgItem(editor, 1136), LB_SETCURSEL, 0);
    Press(editor, 1806);
    Sleep(500);
    Press(editor, IDOK);
    HWND question = WaitForDialog(pid, 5000, "確認");
    ASSERT_NE(nullptr, question);
    AnswerBox(question, IDOK);
    EXPECT_TRUE(WaitGone(editor, 5000));
    CloseSheet(sheet);
    const std::string after = ReadFileBytes(user);
    EXPECT_EQ(Count(before, "5101") + 1, Count(after, "5101")) << after;

    EXPECT_EQ(0, CloseProgram(frame, pid, guard.process));
}
