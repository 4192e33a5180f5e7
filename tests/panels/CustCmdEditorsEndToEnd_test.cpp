// The command-menu and shortcut-key editors as a user reaches them in the
// running program: the settings sheet (command 1229), its page "システム環境Ｂ",
// the buttons "コマンドメニュー編集" and "ショートカットキー編集". A confirmed
// edit reaches the user's file and works after a restart; a cancelled edit
// leaves the file as it was.
#include "common/ProgramRun.h"

#include <commctrl.h>

#include <string>

#include "common/TestCommon.h"
#include "cmdhost/HostInterface.h"
#include "core/SettingsFolders.h"

using namespace testutil;

namespace {

// A press that opens no dialog, handled before the call returns: a posted press
// would be overtaken by the list selections the test sends next.
void PressNow(HWND dlg, int id) { Ask(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::string UserFile(const char* name) { return GetUserLocalAppDataDir(false) + "\\" + name; }

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Opens the command-menu editor through the settings sheet; the sheet and the editor.
bool OpenEditor(HWND frame, DWORD pid, int button, const char* caption, HWND& sheet, HWND& editor) {
    PostMessageA(frame, WM_COMMAND, 1229, 0);
    sheet = WaitForDialog(pid, "環境設定", kProgramBound);
    if (!sheet) return false;
    Ask(sheet, PSM_SETCURSEL, 1, 0);
    HWND page = reinterpret_cast<HWND>(Ask(sheet, PSM_GETCURRENTPAGEHWND));
    PressButton(page, button);
    editor = WaitForDialog(pid, caption, kProgramBound);
    return editor != nullptr;
}

// Whether the sheet closed.
bool CloseSheet(HWND sheet) {
    PressButton(sheet, IDCANCEL);
    return WaitGone(sheet, kProgramBound);
}

void PressKey(WORD key) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

FILETIME WriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

bool SameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

}  // namespace

TEST(CustCmdPanelEndToEnd, InsertedCommandIsSavedAndCancelChangesNothing) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    const std::string user = UserFile("CmdPanel.def");
    DeleteFileA(user.c_str());
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    const HWND frame = program.frame;
    const DWORD pid = program.pid;

    // Cancelled: the file stays byte for byte.
    HWND sheet = nullptr, editor = nullptr;
    ASSERT_TRUE(OpenEditor(frame, pid, 1803, "コマンドメニュー編集", sheet, editor));
    const std::string before = ReadFileBytes(user);
    ASSERT_FALSE(before.empty()) << "the user's copy exists once the panel has read it";
    HWND grid = GetDlgItem(editor, 1809);
    ASSERT_NE(nullptr, grid);
    PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5 * 35 + 17));
    Ask(GetDlgItem(editor, 1136), LB_SETCURSEL, 0);
    PressButton(editor, 1806);
    PressButton(editor, IDCANCEL);
    EXPECT_TRUE(WaitGone(editor, kProgramBound));
    ASSERT_TRUE(CloseSheet(sheet));
    EXPECT_EQ(before, ReadFileBytes(user));

    // Inserted at the free place below the last command of the first page.
    ASSERT_TRUE(OpenEditor(frame, pid, 1803, "コマンドメニュー編集", sheet, editor));
    grid = GetDlgItem(editor, 1809);
    PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5 * 35 + 17));
    Ask(GetDlgItem(editor, 1136), LB_SETCURSEL, 0);
    PressButton(editor, 1806);
    PressButton(editor, IDOK);
    HWND question = WaitForDialog(pid, "確認", kProgramBound);
    ASSERT_NE(nullptr, question);
    AnswerBox(question, IDOK);
    EXPECT_TRUE(WaitGone(editor, kProgramBound));
    ASSERT_TRUE(CloseSheet(sheet));
    const std::string after = ReadFileBytes(user);
    EXPECT_EQ(Count(before, "5101") + 1, Count(after, "5101")) << after;

    // A folder in the file's place: OK reports the failure and keeps the editor
    // open; the following "キャンセル" changes nothing.
    ASSERT_TRUE(DeleteFileA(user.c_str()));
    ASSERT_TRUE(CreateDirectoryA(user.c_str(), nullptr));
    ASSERT_TRUE(OpenEditor(frame, pid, 1803, "コマンドメニュー編集", sheet, editor));
    grid = GetDlgItem(editor, 1809);
    PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 35 + 17));
    PressButton(editor, 1804);
    PressButton(editor, IDOK);
    question = WaitForDialog(pid, "確認", kProgramBound);
    ASSERT_NE(nullptr, question);
    AnswerBox(question, IDOK);
    // The file's error, then the editor's own word that nothing was saved, which comes last.
    bool told = false;
    for (HWND failure; !told && (failure = WaitForDialog(pid, "エラー", kProgramBound)) != nullptr;) {
        told = BoxText(failure).find("変更は保存されていません") != std::string::npos;
        ASSERT_TRUE(AnswerBox(failure, IDOK));
    }
    EXPECT_TRUE(told) << "the failure is reported";
    EXPECT_TRUE(IsWindow(editor)) << "the editor stays open";
    PressButton(editor, IDCANCEL);
    EXPECT_TRUE(WaitGone(editor, kProgramBound));
    ASSERT_TRUE(CloseSheet(sheet));
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY),
              GetFileAttributesA(user.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    RemoveDirectoryA(user.c_str());

    EXPECT_EQ(0, program.Close());
    DeleteFileA(user.c_str());
}

TEST(CustCmdPanelEndToEnd, InsertedButtonShowsAfterARestartAndStartsItsCommand) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    const std::string user = UserFile("CmdPanel.def");
    DeleteFileA(user.c_str());
    {
        RunningProgram program;
        ASSERT_TRUE(program.Start());
        // A drawing, whose view takes the round trip below.
        ASSERT_EQ(1, Ask(program.frame, CWM_DB_NEW_WINDOW));
        const HWND view = FindDrawingView(program.frame, kProgramBound);
        ASSERT_NE(nullptr, view);
        HWND sheet = nullptr, editor = nullptr;
        ASSERT_TRUE(OpenEditor(program.frame, program.pid, 1803, "コマンドメニュー編集", sheet, editor));
        // The free place below the last command of the first page, and the line command.
        PostMessageA(GetDlgItem(editor, 1809), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5 * 35 + 17));
        Ask(GetDlgItem(editor, 1136), LB_SETCURSEL, 0);
        PressButton(editor, 1806);
        PressButton(editor, IDOK);
        HWND question = WaitForDialog(program.pid, "確認", kProgramBound);
        ASSERT_NE(nullptr, question);
        AnswerBox(question, IDOK);
        EXPECT_TRUE(WaitGone(editor, kProgramBound));
        ASSERT_TRUE(CloseSheet(sheet));
        // Read once the program has handled all that the edit and the sheet's close left for it.
        ASSERT_TRUE(WaitHandled(program.frame, view));
        HWND panel = reinterpret_cast<HWND>(Ask(program.frame, CWM_GET_PANE_WINDOW, 0));
        HWND first = FindWindowExA(panel, nullptr, "KvCmdPnlButton", "線分");
        ASSERT_NE(nullptr, first) << "the line command's button";
        EXPECT_EQ(nullptr, FindWindowExA(panel, first, "KvCmdPnlButton", "線分")) << "not before the next start";
        EXPECT_EQ(0, program.Close());
    }
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    HWND panel = reinterpret_cast<HWND>(Ask(program.frame, CWM_GET_PANE_WINDOW, 0));
    HWND first = FindWindowExA(panel, nullptr, "KvCmdPnlButton", "線分");
    HWND added = FindWindowExA(panel, first, "KvCmdPnlButton", "線分");
    ASSERT_NE(nullptr, added) << "the new button";
    ASSERT_TRUE(IsWindowVisible(added));
    ASSERT_EQ(1, Ask(program.frame, CWM_DB_NEW_WINDOW));
    ASSERT_NE(nullptr, FindDrawingView(program.frame, kProgramBound));
    // Clicked where the button stands once it holds still: the new drawing window and the window
    // manager may still move the frame's parts.
    const RECT r = testutil::StillRect(added);
    ASSERT_TRUE(PointerClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    EXPECT_EQ(5101, AskUntil(program.frame, CWM_GET_RUNNING_CMD, 5101));
    EXPECT_EQ(0, program.Close());
    DeleteFileA(user.c_str());
}

TEST(CustCmdKeyEndToEnd, AssignedKeyIsWrittenAndWorksAfterARestart) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    const std::string user = UserFile("ZirIzeziz.key");
    DeleteFileA(user.c_str());
    {
        RunningProgram program;
        ASSERT_TRUE(program.Start());
        HWND sheet = nullptr, editor = nullptr;
        ASSERT_TRUE(OpenEditor(program.frame, program.pid, 1804, "ショートカットキー編集", sheet, editor));
        const std::string before = ReadFileBytes(user);
        const FILETIME beforeTime = WriteTime(user);
        ASSERT_FALSE(before.empty());
        HWND keys = GetDlgItem(editor, 1137);
        const LRESULT f5 = Ask(keys, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("F5 "));
        ASSERT_GE(f5, 0);

        // Set, then Cancel to the question and "キャンセル": nothing written.
        Ask(keys, LB_SETCURSEL, f5);
        Ask(GetDlgItem(editor, 1136), LB_SETCURSEL, 0);
        PressButton(editor, 1805);
        PressButton(editor, IDOK);
        HWND question = WaitForDialog(program.pid, "確認", kProgramBound);
        ASSERT_NE(nullptr, question);
        AnswerBox(question, IDCANCEL);
        EXPECT_TRUE(WaitGone(question, kProgramBound));
        EXPECT_TRUE(IsWindow(editor)) << "Cancel to the question keeps the editor";
        PressButton(editor, IDCANCEL);
        EXPECT_TRUE(WaitGone(editor, kProgramBound));
        EXPECT_EQ(before, ReadFileBytes(user));
        EXPECT_TRUE(SameTime(beforeTime, WriteTime(user)));

        // OK without a change writes nothing.
        HWND page = reinterpret_cast<HWND>(Ask(sheet, PSM_GETCURRENTPAGEHWND));
        PressButton(page, 1804);
        editor = WaitForDialog(program.pid, "ショートカットキー編集", kProgramBound);
        ASSERT_NE(nullptr, editor);
        PressButton(editor, IDOK);
        EXPECT_TRUE(WaitGone(editor, kProgramBound));
        EXPECT_TRUE(SameTime(beforeTime, WriteTime(user)));

        // F5 takes the line command.
        PressButton(page, 1804);
        editor = WaitForDialog(program.pid, "ショートカットキー編集", kProgramBound);
        ASSERT_NE(nullptr, editor);
        keys = GetDlgItem(editor, 1137);
        Ask(keys, LB_SETCURSEL, f5);
        Ask(GetDlgItem(editor, 1136), LB_SETCURSEL, 0);
        PressNow(editor, 1805);
        // F6 loses its command: the key stays, with command id 0 and no caption.
        const LRESULT f6 = Ask(keys, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("F6 "));
        ASSERT_GE(f6, 0);
        Ask(keys, LB_SETCURSEL, f6);
        PressNow(editor, 1804);
        EXPECT_EQ(12, Ask(keys, LB_GETTEXTLEN, f6)) << "the padded key name alone";
        EXPECT_EQ(f6, Ask(keys, LB_GETCURSEL)) << "the line stays selected";
        PressButton(editor, IDOK);
        question = WaitForDialog(program.pid, "確認", kProgramBound);
        ASSERT_NE(nullptr, question);
        AnswerBox(question, IDOK);
        EXPECT_TRUE(WaitGone(editor, kProgramBound));
        ASSERT_TRUE(CloseSheet(sheet));
        const std::string after = ReadFileBytes(user);
        EXPECT_NE(std::string::npos, after.find("\"VK_F5\",5101,VIRTKEY")) << after;
        EXPECT_NE(std::string::npos, after.find("\"VK_F6\",0,VIRTKEY")) << after;
        EXPECT_NE(std::string::npos, after.find("\"VK_ESCAPE\",3021,VIRTKEY")) << "the system keys stay";
        EXPECT_EQ(0, program.Close());
    }
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    ASSERT_EQ(1, Ask(program.frame, CWM_DB_NEW_WINDOW));
    ASSERT_NE(nullptr, FindDrawingView(program.frame, kProgramBound));
    ASSERT_TRUE(BringToFront(program.frame));
    PressKey(VK_F5);
    EXPECT_EQ(5101, AskUntil(program.frame, CWM_GET_RUNNING_CMD, 5101));
    EXPECT_EQ(0, program.Close());
    DeleteFileA(user.c_str());
}
