// The settings sheet as a user reaches it in the running program: command 1229
// to the main frame, values changed on several pages, OK or Cancel, and what the
// settings files hold afterwards.
#include "common/ProgramRun.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "cmdhost/HostInterface.h"
#include "core/SettingsFolders.h"

using namespace testutil;

namespace {

std::string UserFile(const char* name) { return GetUserLocalAppDataDir(false) + "\\" + name; }

const char* const kSettingsFiles[] = {"LocalSettings.xml", "LocalSettings.ini", "ConfigData.xml"};

bool Holds(const std::string& file, const std::string& text) {
    return ReadFileBytes(UserFile(file.c_str())).find(text) != std::string::npos;
}

// Opens the sheet with command 1229; 0 when it does not show.
HWND OpenSheet(HWND frame, DWORD pid) {
    PostMessageA(frame, WM_COMMAND, 1229, 0);
    return WaitForDialog(pid, "環境設定", 10000);
}

HWND ShowPage(HWND sheet, int index) {
    Ask(sheet, PSM_SETCURSEL, index, 0);
    return reinterpret_cast<HWND>(Ask(sheet, PSM_GETCURRENTPAGEHWND));
}

// The text of a control of the program (WM_GETTEXT: an edit of another process
// keeps its text apart from its window title).
std::string ItemText(HWND page, int id) {
    char text[256] = {};
    Ask(GetDlgItem(page, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

}  // namespace

TEST(SettingsEndToEnd, SheetChangesReachTheSettingsFilesAndSurviveARestart) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    FreshUserSettings();
    {
        RunningProgram program;
        ASSERT_TRUE(program.Start());
        HWND frame = program.frame;

        // The sheet: modal over the frame, ten tabs, Cancel left of an owner-drawn OK,
        // no Apply and no Help.
        HWND sheet = OpenSheet(frame, program.pid);
        ASSERT_NE(nullptr, sheet);
        EXPECT_EQ(frame, GetWindow(sheet, GW_OWNER));
        EXPECT_FALSE(IsWindowEnabled(frame)) << "modal";
        HWND tabs = reinterpret_cast<HWND>(Ask(sheet, PSM_GETTABCONTROL));
        EXPECT_EQ(10, Ask(tabs, TCM_GETITEMCOUNT));
        RECT ok = {}, cancel = {};
        GetWindowRect(GetDlgItem(sheet, IDOK), &ok);
        GetWindowRect(GetDlgItem(sheet, IDCANCEL), &cancel);
        EXPECT_LT(cancel.left, ok.left);
        EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(GetDlgItem(sheet, IDOK), GWL_STYLE) & BS_TYPEMASK);
        for (int id : {0x3021, IDHELP}) {
            HWND button = GetDlgItem(sheet, id);
            EXPECT_TRUE(!button || !IsWindowVisible(button)) << id;
        }

        HWND page = ShowPage(sheet, 2);  // 回復
        SetWindowTextA(GetDlgItem(page, 1302), "5");
        page = ShowPage(sheet, 3);  // グリッド
        SetWindowTextA(GetDlgItem(page, 1300), "2.5");
        page = ShowPage(sheet, 0);  // システム環境Ａ
        Ask(GetDlgItem(page, 1402), CB_SETCURSEL, 6);
        page = ShowPage(sheet, 1);  // システム環境Ｂ
        Ask(GetDlgItem(page, 1103), BM_SETCHECK, BST_UNCHECKED);
        PressButton(sheet, IDOK);
        EXPECT_TRUE(WaitGone(sheet, 5000));

        // "手の形" goes into the user's ConfigData.xml at once.
        sheet = OpenSheet(frame, program.pid);
        ASSERT_NE(nullptr, sheet);
        page = ShowPage(sheet, 7);  // カーソル
        const bool hand = Ask(GetDlgItem(page, 1101), BM_GETCHECK) == BST_CHECKED;
        Ask(GetDlgItem(page, 1101), BM_SETCHECK, hand ? BST_UNCHECKED : BST_CHECKED);
        PressButton(sheet, IDOK);
        EXPECT_TRUE(WaitGone(sheet, 5000));
        EXPECT_TRUE(Holds("ConfigData.xml", hand ? "<CURSOR02TYPE>0<" : "<CURSOR02TYPE>1<"));

        // OK on the margin page without a change leaves a new drawing unmodified.
        ASSERT_EQ(1, Ask(frame, CWM_DB_NEW_WINDOW));
        HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
        HWND drawing = reinterpret_cast<HWND>(Ask(client, WM_MDIGETACTIVE));
        ASSERT_NE(nullptr, drawing);
        sheet = OpenSheet(frame, program.pid);
        ASSERT_NE(nullptr, sheet);
        ShowPage(sheet, 5);
        PressButton(sheet, IDOK);
        EXPECT_TRUE(WaitGone(sheet, 5000));
        PostMessageA(drawing, WM_CLOSE, 0, 0);
        // The close is handled once the window is gone, or once a question holds it.
        HWND question = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(drawing) || (question = WaitForBox(program.pid, 0)) != nullptr; },
                              kProgramBound));
        EXPECT_EQ(nullptr, question) << "closing the drawing asks no save question";
        if (question) PostMessageA(question, WM_COMMAND, IDNO, 0);
        EXPECT_TRUE(WaitGone(drawing, kProgramBound));

        // A margin of 150 is refused once, and the sheet still closes.
        sheet = OpenSheet(frame, program.pid);
        ASSERT_NE(nullptr, sheet);
        page = ShowPage(sheet, 5);
        SetWindowTextA(GetDlgItem(page, 1305), "150");
        PressButton(sheet, IDOK);
        HWND box = WaitForDialog(program.pid, "入力チェック", 5000);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("マージンの値が異常です 0以上100未満の値を入力してください", ItemText(box, 0xFFFF));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitGone(sheet, 5000));
        EXPECT_EQ(nullptr, WaitForDialog(program.pid, "入力チェック", 1000)) << "the message shows once";

        EXPECT_EQ(0, program.Close());
    }
    EXPECT_TRUE(Holds("LocalSettings.xml", "<nBackupTimeSpanSec>300<"));
    EXPECT_TRUE(Holds("LocalSettings.xml", "<x>2.5<"));
    EXPECT_TRUE(Holds("LocalSettings.xml", "<iRubberCol>7<"));
    EXPECT_TRUE(Holds("LocalSettings.xml", "<iStartOpenDlgFg>1<"));
    EXPECT_TRUE(Holds("LocalSettings.xml", "<top>20<")) << "150 is never stored";
    EXPECT_FALSE(Holds("LocalSettings.xml", "<top>150<"));

    // After a restart: no start dialog, and the sheet shows the same values.
    {
        RunningProgram program;
        ASSERT_TRUE(program.Launch());
        HWND frame = program.frame;
        // Without the start dialog the start-up opens a new drawing.
        const HWND view = FindDrawingView(frame, kProgramBound);
        ASSERT_NE(nullptr, view) << "a new drawing instead";
        HWND sheet = OpenSheet(frame, program.pid);
        ASSERT_NE(nullptr, sheet);
        HWND page = ShowPage(sheet, 0);
        EXPECT_EQ(6, Ask(GetDlgItem(page, 1402), CB_GETCURSEL));
        page = ShowPage(sheet, 1);
        EXPECT_EQ(BST_UNCHECKED, Ask(GetDlgItem(page, 1103), BM_GETCHECK));
        page = ShowPage(sheet, 2);
        EXPECT_EQ("5", ItemText(page, 1302));
        page = ShowPage(sheet, 3);
        EXPECT_EQ("2.5", ItemText(page, 1300));
        PressButton(sheet, IDCANCEL);
        EXPECT_TRUE(WaitGone(sheet, 5000));
        // By now the program has handled all the start-up posted: a start dialog would still show.
        EXPECT_TRUE(WaitHandled(frame, view));
        const HWND box = WaitForBox(program.pid, 0);
        char caption[128] = {};
        GetWindowTextA(box, caption, sizeof caption);
        EXPECT_EQ(nullptr, box) << "no start dialog: " << caption;
        EXPECT_EQ(0, program.Close());
    }
}

// A settings file's text without the frame's place ("<Screen ...>" up to "</Screen>").
static std::string WithoutFramePlace(std::string text)
{
    const size_t from = text.find("<Screen");
    const size_t to = text.find("</Screen>");
    if (from != std::string::npos && to != std::string::npos && to > from)
        text.erase(from, to + std::strlen("</Screen>") - from);
    return text;
}

// Cancel, or the close box, with a change on the active page only: the settings
// files are as they were.
TEST(SettingsEndToEnd, CancelWithAChangeOnTheActivePageChangesNoFile) {
    ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
    FreshUserSettings();
    std::string before[3];
    for (int run = 0; run < 3; ++run) {
        RunningProgram program;
        ASSERT_TRUE(program.Start());
        HWND frame = program.frame;
        if (run > 0) {
            HWND sheet = OpenSheet(frame, program.pid);
            ASSERT_NE(nullptr, sheet);
            HWND page = ShowPage(sheet, 3);
            SetWindowTextA(GetDlgItem(page, 1300), "7");
            if (run == 1) PressButton(sheet, IDCANCEL);
            else PostMessageA(sheet, WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(WaitGone(sheet, 5000));
        }
        EXPECT_EQ(0, program.Close());
        for (int i = 0; i < 3; ++i) {
            // The frame's own place is written at every exit, and the window manager may have
            // moved the maximized frame by its border by then: that block is left out.
            const std::string now = WithoutFramePlace(ReadFileBytes(UserFile(kSettingsFiles[i])));
            if (run == 0) before[i] = now;
            else EXPECT_EQ(before[i], now) << kSettingsFiles[i] << " after run " << run;
        }
    }
}
