// The small dialogs as a user reaches them in the running program: the executor commands
// and the tool panel's button, driven from outside with window messages.
#include "common/TestCommon.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"
#include "core/SettingsFolders.h"

using testutil::Ask;
using testutil::ReadFileBytes;
using testutil::WaitUntil;

namespace {

// The user's settings files moved aside while a test runs and put back after.
struct UserFilesAside {
    // Full paths of the named files in the folder given by GetUserLocalAppDataDir(true), in the
    // order passed; the destructor walks them to put each file back.
    std::vector<std::string> paths;
    explicit UserFilesAside(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            paths.push_back(GetUserLocalAppDataDir(true) + "\\" + name);
            // Removes an ".e2e" copy left by a run that never restored it, because MoveFileA fails
            // when the target already exists and the user's file would then stay in place.
            DeleteFileA((paths.back() + ".e2e").c_str());
            // When the user has no such file the move fails and nothing is set aside, so the test
            // starts without that file.
            MoveFileA(paths.back().c_str(), (paths.back() + ".e2e").c_str());
        }
    }
    ~UserFilesAside() {
        for (const std::string& path : paths) {
            // Deletes whatever the program wrote during the test so the move back has no target in
            // the way; with nothing set aside the move fails and the folder is left without the
            // file.
            DeleteFileA(path.c_str());
            MoveFileA((path + ".e2e").c_str(), path.c_str());
        }
    }
};

struct Program : testutil::RunningProgram {
    bool Start() {
        if (!RunningProgram::Start()) return false;
        // Brings the frame to the front, then pauses half a second so the program settles before
        // the test posts commands and clicks.
        SetForegroundWindow(frame);
        Sleep(500);
        return true;
    }
    // A visible dialog box of the program titled so, or null after ms.
    HWND Box(const char* caption, DWORD ms) const { return testutil::WaitForDialog(pid, caption, ms); }
    // Clicks the tool panel's button the finder picks out and waits for the dialog it opens.
    HWND OpenFromToolPanel(WNDENUMPROC finder, const char* caption) const {
        HWND button = nullptr;
        // EnumChildWindows visits every descendant of the frame; the finder writes the match
        // through the LPARAM, which points at button, and returns FALSE to stop the walk.
        EnumChildWindows(frame, finder, reinterpret_cast<LPARAM>(&button));
        if (!button) return nullptr;
        // Posts the BN_CLICKED notification to the button's parent as the button itself would.
        // Posting rather than sending keeps the test thread free while the program runs the dialog
        // modally.
        PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return Box(caption, 10000);
    }
    // Opens a dialog by a command and waits for it.
    HWND Open(int command, const char* caption) const {
        // The command id travels as wParam with a zero high word and no control handle, the same
        // shape a menu command has.
        PostMessageA(frame, WM_COMMAND, command, 0);
        return Box(caption, 10000);
    }
    // WM_GETTEXT itself: GetWindowText does not ask a window of another process.
    static std::string Text(HWND w) {
        // At most 2047 characters come back; longer text is cut off.
        char text[2048] = {};
        DWORD_PTR got = 0;
        // When the window is null, hung or slow past 5000 ms, the zeroed buffer is returned
        // unchanged as an empty string.
        SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got);
        return text;
    }
    static std::string Item(HWND dlg, int id) { return Text(GetDlgItem(dlg, id)); }
    static void Press(HWND dlg, int id) {
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
        // Gives the dialog 300 ms to handle the posted click before the test looks at it again.
        Sleep(300);
    }
    static void Check(HWND dlg, int id, bool on) {
        // BM_SETCHECK changes only the state and sends no BN_CLICKED, so the dialog reads it when
        // OK is pressed. In a radio group it does not clear the other buttons, which is why the
        // tests uncheck one and check the other.
        SendMessageA(GetDlgItem(dlg, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
};

// With KV_SHOT_DIR set, the screen is kept as "<dir>\<name>.bmp" for a person to look at.
void Shot(const char* name) {
    // Without the variable no capture is made, so ordinary runs cost nothing.
    const char* dir = getenv("KV_SHOT_DIR");
    if (!dir) return;
    // Lets the newly opened window finish painting before the screen is copied.
    Sleep(400);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    // A positive height makes a bottom-up DIB: 24 bits per pixel, uncompressed, which is the row
    // order a bitmap file expects.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, cy, 1, 24, BI_RGB};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, cx, cy, screen, 0, 0, SRCCOPY);
    // Rows are padded to a multiple of 4 bytes. For example, cx = 1366 gives 4098 bytes, rounded
    // up to 4100 and multiplied by cy.
    const DWORD size = ((cx * 3 + 3) & ~3) * cy;
    // The type word marks a bitmap file, the size counts both headers plus the pixels, and the
    // pixel offset comes straight after the two headers, because a 24-bit image has no palette.
    BITMAPFILEHEADER fh = {0x4D42, static_cast<DWORD>(sizeof fh + sizeof bi.bmiHeader + size), 0, 0,
                           static_cast<DWORD>(sizeof fh + sizeof bi.bmiHeader)};
    std::string bytes(reinterpret_cast<char*>(&fh), sizeof fh);
    bytes.append(reinterpret_cast<char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
    bytes.append(static_cast<char*>(bits), size);
    testutil::WriteFileBytes(std::string(dir) + "\\" + name + ".bmp", bytes);
    // The old object is selected back before the bitmap is deleted, since a bitmap still selected
    // into a DC cannot be deleted.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

HWND FocusOf(HWND w) {
    // GetGUIThreadInfo refuses the call unless cbSize is filled in.
    GUITHREADINFO info = {sizeof info};
    // Reads the focus of the thread that owns w, which works across processes where GetFocus sees
    // only the caller's thread; returns null on failure.
    return GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Returns "?" when open is absent. When close is absent, find gives npos and substr takes the rest
// of the text. For "<a>5</a>" with "<a>" and "</a>", from is 3 and close is at 4, so the result is
// "5".
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const size_t at = text.find(open);
    if (at == std::string::npos) return "?";
    const size_t from = at + open.size();
    return text.substr(from, text.find(close, from) - from);
}

BOOL CALLBACK FindLineSettingsButton(HWND w, LPARAM l) {
    // Matches by window text, read with Program::Text because the button lives in the program's
    // process.
    if (Program::Text(w) != "線太細　・　線両端") return TRUE;
    *reinterpret_cast<HWND*>(l) = w;
    return FALSE;
}

BOOL CALLBACK FindGridButton(HWND w, LPARAM l) {
    // Matches the tool panel button by its control id alone.
    if (GetDlgCtrlID(w) != 3516) return TRUE;
    *reinterpret_cast<HWND*>(l) = w;
    return FALSE;
}

}  // namespace

// The version dialog names the program and this build's version, for a new user and for a user
// folder written by an earlier build (the settings table's placeholders, an earlier version);
// the save question, captioned with the program's title, names it too.
TEST(SmallDialogsEndToEnd, VersionDialogShowsTheTitleAndTheEnvironment) {
    // The installed ConfigData.xml serves as the reference for the title and version the program
    // must show.
    const std::string installed = ReadFileBytes(testutil::UserProgramFolder() + "\\ConfigData.xml");
    const std::string version = Between(installed, "<Version>", "</Version>");
    // These checks guard the reference itself; without a real title and version, the replacements
    // and comparisons below would prove nothing.
    ASSERT_EQ("Kelvora", Between(installed, "<TT>", "</TT>"));
    ASSERT_NE("0.xx", version);
    const struct {
        const char *name, *title, *version;
    } folders[] = {{"a new user", nullptr, nullptr}, {"placeholders", "??", "0.xx"}, {"an earlier version", "??", "0.9.1"}};
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.name);
        // Set aside anew on each pass, so each setup starts clean and the destructor restores the
        // user's file at the end of the pass.
        UserFilesAside aside({"ConfigData.xml"});
        if (folder.title) {
            std::string earlier = installed;
            // 16 is the length of "<TT>Kelvora</TT>": 4 + 7 + 5.
            earlier.replace(earlier.find("<TT>Kelvora</TT>"), 16, std::string("<TT>") + folder.title + "</TT>");
            const std::string now = "<Version>" + version + "</Version>";
            earlier.replace(earlier.find(now), now.size(), std::string("<Version>") + folder.version + "</Version>");
            ASSERT_TRUE(testutil::WriteFileBytes(GetUserLocalAppDataDir(true) + "\\ConfigData.xml", earlier));
        }
        Program p;
        ASSERT_TRUE(p.Start());
        HWND dlg = p.Open(4008, "バージョン情報");
        ASSERT_NE(nullptr, dlg);
        Shot("version");
        // Item 1600 must read the title, a space and the version taken from the installed file.
        EXPECT_EQ("Kelvora " + version, Program::Item(dlg, 1600));
        const std::string text = Program::Item(dlg, 1300);
        // The OS line must start the environment text at position 0; the other lines are searched
        // for with their CRLF line breaks.
        EXPECT_EQ(0u, text.find("OS: WinNT系 Version ")) << text;
        EXPECT_NE(std::string::npos, text.find("\r\nCADシステム環境:\r\n    ベクトル辞書 1: ")) << text;
        EXPECT_NE(std::string::npos, text.find("\r\n    可変長データ 全角用:")) << text;
        EXPECT_NE(std::string::npos, text.find("\r\n内部バージョン:" + version + " Build 139\r\n")) << text;
        Program::Press(dlg, IDOK);
        EXPECT_TRUE(WaitUntil([dlg] { return !IsWindow(dlg); }, 5000));
        if (folder.title) {
            // A changed drawing: closing asks under the program's title.
            HWND view = testutil::FindDrawingView(p.frame, 5000);
            ASSERT_NE(nullptr, view);
            RECT rc;
            GetClientRect(view, &rc);
            PostMessageA(p.frame, WM_COMMAND, 5101, 0);
            // Waits until the program reports 5101 as its running command, so the clicks below
            // reach that command and not the idle view.
            ASSERT_EQ(5101, testutil::AskUntil(p.frame, CWM_GET_RUNNING_CMD, 5101));
            // Two clicks at one third and two thirds of the width, at mid height, are expected to
            // make exactly one element.
            testutil::ClickAt(view, POINT{rc.right / 3, rc.bottom / 2});
            testutil::ClickAt(view, POINT{rc.right * 2 / 3, rc.bottom / 2});
            ASSERT_EQ(1, testutil::AskUntil(p.frame, CWM_GET_ELEMENT_COUNT, 1)) << "the line";
            PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
            // Waits for the command to end, so WM_CLOSE is not handled while a command is still
            // running.
            ASSERT_EQ(0, testutil::AskUntil(p.frame, CWM_GET_RUNNING_CMD, 0));
            PostMessageA(p.frame, WM_CLOSE, 0, 0);
            HWND question = testutil::WaitForBox(p.pid, 10000);
            ASSERT_NE(nullptr, question);
            char caption[128] = {};
            GetWindowTextA(question, caption, sizeof caption);
            EXPECT_EQ(0, strncmp(caption, "Kelvora ", 8)) << caption;
            EXPECT_EQ(nullptr, strstr(caption, "??")) << caption;
            ASSERT_TRUE(testutil::AnswerBox(question, IDNO));
            // "No" ends the program without another box: one that comes holds the exit up.
            const long exitCode = p.WaitExit(testutil::kProgramBound);
            // Looks for a box, with no wait, only when WaitExit returns -1; a program that has
            // exited leaves nothing to find.
            const HWND other = exitCode == -1 ? testutil::WaitForBox(p.pid, 0) : nullptr;
            // On failure, prints the stray box's caption and its message text (the control with id
            // 0xFFFF).
            EXPECT_EQ(nullptr, other) << Program::Text(other) << ": " << Program::Item(other, 0xFFFF);
            EXPECT_EQ(0, exitCode);
        } else {
            EXPECT_EQ(0, p.Close());
        }
        // After the run, the user copy must hold the real title and this build's version,
        // whichever of the three setups was used.
        const std::string kept = ReadFileBytes(GetUserLocalAppDataDir(false) + "\\ConfigData.xml");
        EXPECT_EQ("Kelvora", Between(kept, "<TT>", "</TT>")) << "the user copy keeps the name";
        EXPECT_EQ(version, Between(kept, "<Version>", "</Version>"));
    }
}

TEST(SmallDialogsEndToEnd, MarginDialogStoresOnOkRefusesABadMarginAndKeepsItAcrossARestart) {
    // Without a user LocalSettings.xml the program starts from its own values, and the test's
    // writes do not touch the user's file.
    UserFilesAside aside({"LocalSettings.xml"});
    Program p;
    ASSERT_TRUE(p.Start());
    HWND dlg = p.Open(4024, "マージンの設定（指定後 [OK] ｸﾘｯｸしてください。）");
    ASSERT_NE(nullptr, dlg);
    Shot("margin");
    // Selects the first entry of combo 1400; the message sends no notification, so the dialog
    // reads it on OK.
    SendMessageA(GetDlgItem(dlg, 1400), CB_SETCURSEL, 0, 0);
    SetWindowTextA(GetDlgItem(dlg, 1305), "12.5");
    Program::Press(dlg, IDOK);
    EXPECT_TRUE(WaitUntil([dlg] { return !IsWindow(dlg); }, 5000));
    // The settings file is read only after the program closes; the test expects 12.5 for the top
    // margin and 0 for the paper colour.
    EXPECT_EQ(0, p.Close());
    std::string settings = ReadFileBytes(GetUserLocalAppDataDir(false) + "\\LocalSettings.xml");
    EXPECT_EQ("12.5", Between(settings, "<top>", "</top>"));
    EXPECT_EQ("0", Between(settings, "<papercolor>", "</papercolor>"));

    // A second run must show what the first one stored.
    Program again;
    ASSERT_TRUE(again.Start());
    dlg = again.Open(4024, "マージンの設定（指定後 [OK] ｸﾘｯｸしてください。）");
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ("12.5", Program::Item(dlg, 1305));
    EXPECT_EQ(0, SendMessageA(GetDlgItem(dlg, 1400), CB_GETCURSEL, 0, 0));
    // 150 lies outside the range the box names: 0 up to, but not including, 100.
    SetWindowTextA(GetDlgItem(dlg, 1306), "150");
    Program::Press(dlg, IDOK);
    HWND box = again.Box("入力チェック", 5000);
    ASSERT_NE(nullptr, box);
    Shot("margin-refused");
    // 0xFFFF is the id of the message box's text control.
    EXPECT_EQ("マージンの値が異常です 0以上100未満の値を入力してください", Program::Item(box, 0xFFFF));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([box] { return !IsWindow(box); }, 5000));
    EXPECT_TRUE(IsWindowVisible(dlg)) << "the dialog stays";
    // The field takes the focus once the message box's call has returned.
    HWND field = GetDlgItem(dlg, 1306);
    // Polls because the focus moves only after the box has closed; checking at once could fail.
    EXPECT_TRUE(WaitUntil([dlg, field] { return FocusOf(dlg) == field; }, 5000)) << "the bad field has the focus";
    // A short wait that must find no second refusal.
    EXPECT_EQ(nullptr, again.Box("入力チェック", 500)) << "one message";
    Program::Press(dlg, IDCANCEL);
    EXPECT_TRUE(WaitUntil([dlg] { return !IsWindow(dlg); }, 5000));
    EXPECT_EQ(0, again.Close());
    settings = ReadFileBytes(GetUserLocalAppDataDir(false) + "\\LocalSettings.xml");
    // After Cancel, the file still holds the first run's top value and 20 for the bottom; the
    // refused 150 is not written.
    EXPECT_EQ("12.5", Between(settings, "<top>", "</top>"));
    EXPECT_EQ("20", Between(settings, "<bottom>", "</bottom>"));
}

TEST(SmallDialogsEndToEnd, CursorAndCoordinateDisplayDialogsPersist) {
    // Both files are set aside because the two dialogs write to different files.
    UserFilesAside aside({"LocalSettings.xml", "ConfigData.xml"});
    Program p;
    ASSERT_TRUE(p.Start());
    const std::string config = GetUserLocalAppDataDir(false) + "\\ConfigData.xml";
    // Read after Start, so the value is the one in the copy the running program uses.
    const std::string handBefore = Between(ReadFileBytes(config), "<CURSOR02TYPE>", "</CURSOR02TYPE>");
    HWND dlg = p.Open(4023, "カーソル形状の設定（指定後 [OK] ｸﾘｯｸしてください。）");
    ASSERT_NE(nullptr, dlg);
    Shot("cursor");
    const bool handWasOn = SendMessageA(GetDlgItem(dlg, 1101), BM_GETCHECK, 0, 0) == BST_CHECKED;
    // "0" in the file means the box is off; any other value means on.
    EXPECT_EQ(handBefore == "0" ? false : true, handWasOn);
    // The radio pair is switched by hand on both sides, since BM_SETCHECK leaves the partner
    // checked.
    Program::Check(dlg, 1200, false);
    Program::Check(dlg, 1201, true);
    // The hand setting is flipped, so the stored value must change whichever way it started.
    Program::Check(dlg, 1101, !handWasOn);
    Program::Press(dlg, IDOK);
    EXPECT_TRUE(WaitUntil([dlg] { return !IsWindow(dlg); }, 5000));
    // Read before the program closes: the cursor dialog must write its setting as soon as OK is
    // pressed.
    EXPECT_EQ(handWasOn ? "0" : "1", Between(ReadFileBytes(config), "<CURSOR02TYPE>", "</CURSOR02TYPE>"))
        << "written at once";

    dlg = p.Open(4036, "座標表示モード（指定後 [OK] ｸﾘｯｸしてください。）");
    ASSERT_NE(nullptr, dlg);
    Shot("coorddisp");
    Program::Check(dlg, 1200, false);
    Program::Check(dlg, 1201, true);
    Program::Press(dlg, IDOK);
    EXPECT_TRUE(WaitUntil([dlg] { return !IsWindow(dlg); }, 5000));
    EXPECT_EQ(0, p.Close());
    const std::string settings = ReadFileBytes(GetUserLocalAppDataDir(false) + "\\LocalSettings.xml");
    // These values are read only after Close, and both are expected to be 1.
    EXPECT_EQ("1", Between(settings, "<MOUSE>", "</MOUSE>"));
    EXPECT_EQ("1", Between(settings, "<bDispLastPosFg>", "</bDispLastPosFg>"));
}

TEST(SmallDialogsEndToEnd, ToolPanelButtonOpensTheLineSettings) {
    Program p;
    ASSERT_TRUE(p.Start());
    // The dialog caption has no spaces, unlike the button text the finder matches.
    HWND dlg = p.OpenFromToolPanel(FindLineSettingsButton, "線太細・線両端");
    ASSERT_NE(nullptr, dlg) << "the button and its dialog";
    Shot("linesettings");
    // The three lists are expected to hold 16, 15 and 15 entries.
    EXPECT_EQ(16, SendMessageA(GetDlgItem(dlg, 1136), LB_GETCOUNT, 0, 0));
    EXPECT_EQ(15, SendMessageA(GetDlgItem(dlg, 1137), LB_GETCOUNT, 0, 0));
    EXPECT_EQ(15, SendMessageA(GetDlgItem(dlg, 1138), LB_GETCOUNT, 0, 0));
    Program::Press(dlg, IDCANCEL);
    EXPECT_TRUE(WaitUntil([dlg] { return !IsWindow(dlg); }, 5000));
    EXPECT_EQ(0, p.Close());
}

TEST(SmallDialogsEndToEnd, ToolPanelGridButtonOpensTheGridDialog) {
    Program p;
    ASSERT_TRUE(p.Start());
    HWND dlg = p.OpenFromToolPanel(FindGridButton, "グリッドの設定 指定後 [OK] ｸﾘｯｸしてください。");
    ASSERT_NE(nullptr, dlg) << "the button and its dialog";
    Shot("grid");
    EXPECT_EQ("910", Program::Item(dlg, 1300));
    // A value too large to be accepted as an interval.
    SetWindowTextA(GetDlgItem(dlg, 1300), "1e12");
    // A click on OK as the mouse makes it: the button takes the focus from X first.
    HWND ok = GetDlgItem(dlg, IDOK);
    // The mouse messages are posted at (5, 5) in the button's client area, so the button takes the
    // focus the way a real click gives it.
    PostMessageA(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(ok, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The caption is matched exactly, including its trailing spaces.
    HWND box = p.Box("グリッドの設定   ", 5000);
    ASSERT_NE(nullptr, box) << "an interval beyond half the drawing";
    EXPECT_EQ("Ｘの値が不正です。", Program::Item(box, 0xFFFF));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([box] { return !IsWindow(box); }, 5000));
    Program::Press(dlg, IDCANCEL);
    EXPECT_TRUE(WaitUntil([dlg] { return !IsWindow(dlg); }, 5000));
    EXPECT_EQ(0, p.Close());
}

namespace {

// A visible dialog of the program with the caption that does (list true) or does not hold
// the control 1500 of the pattern list.
HWND WaitForListOrBox(const Program& p, bool list, DWORD ms) {
    HWND found = nullptr;
    // WaitUntil runs the lambda until it returns true or ms pass; found is reset on each pass, so
    // a window seen earlier and then closed is not returned.
    WaitUntil(
        [&] {
            found = nullptr;
            // Walks the top-level windows of the dialog class "#32770", which message boxes share,
            // and stops at the first match.
            for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w && !found;
                 w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                // A box is told apart from the list by whether it lacks control 1500.
                if (owner == p.pid && IsWindowVisible(w) && Program::Text(w) == "マージン枠パターン選択" &&
                    (GetDlgItem(w, 1500) != nullptr) == list)
                    found = w;
            }
            return found != nullptr;
        },
        ms);
    return found;
}

}  // namespace

// The pattern list from the settings page "マージン / 用紙枠" over a "margin.dat" with two
// good lines and two it cannot take: one message, the file untouched until "新規", which
// keeps it as "margin.dat.bak" first; "選択" fills the page's margins.
TEST(SmallDialogsEndToEnd, MarginListFromTheSettingsSheet) {
    // The ".bak" file is set aside too, so the one read later can only have been written by this
    // run.
    UserFilesAside aside({"LocalSettings.xml", "margin.dat", "margin.dat.bak"});
    const std::string data = GetUserLocalAppDataDir(true) + "\\margin.dat";
    // "八つ" has seven numbers and "長い" is padded with 1100 spaces; these are the two lines the
    // expected rewrite drops, so the good lines are "標準" and "狭い".
    const std::string original = "Kelvora Margin Data Ver.1.0\r\n標準, 20, 20, 25, 20, 25, 25, 20, 20\r\n"
                                 "八つ, 1, 2, 3, 4, 5, 6, 7\r\n狭い, 5.5, 5, 5, 5, 5, 5, 5, 6\r\n"
                                 "長い, 1, 2, 3, 4, 5, 6, 7, 8" + std::string(1100, ' ') + "\r\n";
    ASSERT_TRUE(testutil::WriteFileBytes(data, original));
    Program p;
    ASSERT_TRUE(p.Start());
    HWND sheet = p.Open(1229, "環境設定");
    ASSERT_NE(nullptr, sheet);
    // Selects the page at index 5 of the sheet; its window then receives the click on 1001.
    Ask(sheet, PSM_SETCURSEL, 5, 0);
    HWND page = reinterpret_cast<HWND>(Ask(sheet, PSM_GETCURRENTPAGEHWND));
    ASSERT_NE(nullptr, page);
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, 1001)));
    // The refusal comes first, before the list exists.
    HWND box = WaitForListOrBox(p, false, 10000);
    ASSERT_NE(nullptr, box);
    Shot("marginlist-refused");
    EXPECT_NE(std::string::npos, Program::Item(box, 0xFFFF).find("2 行を読み込めませんでした"))
        << Program::Item(box, 0xFFFF);
    // Opening the list alone must leave the file exactly as written.
    EXPECT_EQ(original, ReadFileBytes(data)) << "untouched at opening";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    HWND list = WaitForListOrBox(p, true, 10000);
    ASSERT_NE(nullptr, list);
    // Once the list is up, no second refusal may follow.
    EXPECT_EQ(nullptr, WaitForListOrBox(p, false, 500)) << "one message";
    EXPECT_EQ(2, Ask(GetDlgItem(list, 1500), LB_GETCOUNT));
    Shot("marginlist-sheet");

    // Button 1001 of the list opens the "新規登録" box.
    Program::Press(list, 1001);
    HWND add = p.Box("新規登録", 10000);
    ASSERT_NE(nullptr, add);
    SetWindowTextA(GetDlgItem(add, 1300), "追加");
    // Only the first value is filled in; the expected file shows the other seven stored as 0.
    SetWindowTextA(GetDlgItem(add, 1305), "1.5");
    Program::Press(add, IDOK);
    EXPECT_TRUE(WaitUntil([add] { return !IsWindow(add); }, 5000));
    EXPECT_EQ(3, Ask(GetDlgItem(list, 1500), LB_GETCOUNT));
    // The backup holds the original bytes, bad lines included. The rewritten file keeps only the
    // two good lines and appends the new one.
    EXPECT_EQ(original, ReadFileBytes(data + ".bak"));
    EXPECT_EQ("Kelvora Margin Data Ver.1.0\r\n標準, 20, 20, 25, 20, 25, 25, 20, 20\r\n"
              "狭い, 5.5, 5, 5, 5, 5, 5, 5, 6\r\n追加, 1.5, 0, 0, 0, 0, 0, 0, 0\r\n",
              ReadFileBytes(data));

    // Index 1 is "狭い", since the list is in the order 標準, 狭い, 追加.
    Ask(GetDlgItem(list, 1500), LB_SETCURSEL, 1, 0);
    Program::Press(list, IDOK);
    EXPECT_TRUE(WaitUntil([list] { return !IsWindow(list); }, 5000));
    // Field 1305 gets the line's first value, 5.5, and field 1312 its last, 6.
    EXPECT_DOUBLE_EQ(5.5, atof(Program::Item(page, 1305).c_str()));
    EXPECT_DOUBLE_EQ(6, atof(Program::Item(page, 1312).c_str()));
    // The sheet is cancelled, so the filled-in values are not applied.
    PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([sheet] { return !IsWindow(sheet); }, 5000));
    EXPECT_EQ(0, p.Close());
}
