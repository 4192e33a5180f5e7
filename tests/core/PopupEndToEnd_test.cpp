#include "common/TestCommon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"
#include "core/BoxSession.h"
#include "core/SettingsFolders.h"

// The right-click popup of a drawing view, in a separate program driven from outside: its
// entries during the line command, the box copy and command stack of the test command, the
// snap toggles, and a start without the popup menu file.

using namespace boxe2e;

namespace {

// The user's settings files for one run: ConfigData.xml made from the program folder's copy
// with some values changed; what was there before comes back afterwards.
class RunSettings {
public:
    explicit RunSettings(const std::vector<std::pair<std::string, std::string>>& changes)
    {
        for (const char* name : {"ConfigData.xml", "LocalSettings.xml"}) {
            const std::string path = User(name);
            m_saved.push_back({path, GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES,
                               testutil::ReadFileBytes(path)});
        }
        std::string config = testutil::ReadFileBytes(testutil::ProgramFolder() + "\\ConfigData.xml");
        for (const auto& [from, to] : changes) {
            const size_t at = config.find(from);
            EXPECT_NE(std::string::npos, at) << from;
            if (at != std::string::npos)
                config.replace(at, from.size(), to);
        }
        GetUserLocalAppDataDir(true);
        EXPECT_TRUE(testutil::WriteFileBytes(User("ConfigData.xml"), config));
        DeleteFileA(User("LocalSettings.xml").c_str());
    }
    ~RunSettings()
    {
        for (const Saved& s : m_saved) {
            if (s.existed)
                EXPECT_TRUE(testutil::WriteFileBytes(s.path, s.bytes)) << s.path;
            else
                EXPECT_TRUE(DeleteFileA(s.path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) << s.path;
        }
    }

private:
    struct Saved {
        std::string path;
        bool existed;
        std::string bytes;
    };
    static std::string User(const char* name) { return GetUserLocalAppDataDir(false) + "\\" + name; }
    std::vector<Saved> m_saved;
};

// The visible popup panel of the program (its submenu windows are of the same class).
std::vector<HWND> VisiblePanels(DWORD pid)
{
    std::vector<HWND> out;
    for (HWND w = FindWindowExA(nullptr, nullptr, "MyRPitem", nullptr); w;
         w = FindWindowExA(nullptr, w, "MyRPitem", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w))
            out.push_back(w);
    }
    return out;
}

HWND WaitForPopup(DWORD pid)
{
    HWND popup = nullptr;
    testutil::WaitUntil(
        [&] {
            for (HWND w : VisiblePanels(pid))
                if (GetWindow(w, GW_OWNER) && ClassOf(GetWindow(w, GW_OWNER)) == "Trevik001")
                    popup = w;
            return popup != nullptr;
        },
        testutil::kProgramBound);
    return popup;
}

// A right click in the view at a client point, the cursor placed there first, once the view
// holds still (the popup opens where the click was, and the tests measure it from the view).
HWND RightClick(const BoxSession& s, POINT at)
{
    testutil::StillRect(s.view);
    POINT screen = at;
    ClientToScreen(s.view, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(s.view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    PostMessageA(s.view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(s.view, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    return WaitForPopup(s.pid);
}

// The popup's entries top to bottom, column by column: "-" a separator, others their text.
std::vector<std::string> Entries(HWND panel)
{
    struct Entry {
        RECT rc;
        std::string text;
    };
    std::vector<Entry> entries;
    for (HWND c : Children(panel)) {
        if (ClassOf(c) != "RPMENU")
            continue;
        RECT rc;
        GetWindowRect(c, &rc);
        entries.push_back({rc, GetWindowLongA(c, 12) == -1 ? "-" : TextOf(c)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.rc.left != b.rc.left ? a.rc.left < b.rc.left : a.rc.top < b.rc.top;
    });
    std::vector<std::string> out;
    for (const Entry& e : entries)
        out.push_back(e.text);
    return out;
}

HWND EntryByText(HWND panel, const char* text)
{
    for (HWND c : Children(panel))
        if (ClassOf(c) == "RPMENU" && TextOf(c) == text)
            return c;
    return nullptr;
}

void ClickEntry(HWND panel, const char* text)
{
    HWND entry = EntryByText(panel, text);
    ASSERT_NE(nullptr, entry) << text;
    Click(entry, 10, 5);
}

HWND Pane(const BoxSession& s) { return reinterpret_cast<HWND>(Ask(s.frame, CWM_GET_PANE_WINDOW, 2)); }

bool PaneEmpties(const BoxSession& s)
{
    return testutil::WaitUntil([&] { return Children(Pane(s)).empty(); }, testutil::kProgramBound);
}

bool LineCommandWaits(const BoxSession& s)
{
    return testutil::WaitUntil(
        [&] {
            const std::vector<HWND> items = Children(Pane(s));
            return items.size() == 1 && TextOf(items[0]) == "キャンセル";
        },
        testutil::kProgramBound);
}

POINT ViewMiddle(const BoxSession& s)
{
    RECT rc;
    GetClientRect(s.view, &rc);
    return {rc.right / 2, rc.bottom / 2};
}

// The snap toggles of the popup as "id:on" in their order.
std::string SnapToggles(HWND popup)
{
    std::string s;
    for (int id : {3410, 3411, 3404, 3405, 3418, 3412}) {
        HWND b = GetDlgItem(popup, id);
        if (!s.empty())
            s += ' ';
        s += std::to_string(id) + ":" + (b ? std::to_string(GetWindowLongA(b, 4)) : "none");
        if (b && ClassOf(b) != "NPush2")
            s += "(" + ClassOf(b) + ")";
    }
    return s;
}

// A click on a kit button: the cursor over it, a real press and release; whether it was made.
bool PressButton(HWND button)
{
    RECT rc;
    GetWindowRect(button, &rc);
    return testutil::PointerClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

// Whether the snap toggles come to be as expected, within the bound.
bool TogglesBecome(HWND popup, const std::string& expected)
{
    return testutil::WaitUntil([&] { return SnapToggles(popup) == expected; }, testutil::kProgramBound);
}

// Whether the button's face on the screen comes to be amber (pressed) or not, within a bound.
bool ShowsAmber(HWND button, bool amber)
{
    return testutil::WaitUntil(
        [&] {
            RECT rc;
            GetWindowRect(button, &rc);
            HDC dc = GetDC(nullptr);
            const COLORREF c = GetPixel(dc, rc.left + 5, (rc.top + rc.bottom) / 2);
            ReleaseDC(nullptr, dc);
            return (c == RGB(255, 222, 0)) == amber;
        },
        testutil::kProgramBound);
}

}  // namespace

// With the shipped settings ("RightMenuMode" 1): the entries while the line command waits, the
// history submenu, and the entries that end the command or start one.
TEST(PopupEndToEnd, LineCommandPopupEntries)
{
    RunSettings settings({});
    BoxSession s;
    ASSERT_TRUE(s.Start());
    PostMessageA(s.frame, WM_COMMAND, 5101, 0);
    ASSERT_TRUE(LineCommandWaits(s));

    const POINT at = ViewMiddle(s);
    HWND popup = RightClick(s, at);
    ASSERT_NE(nullptr, popup);
    const std::vector<std::string> expected = {"コマンド履歴", "-", "完了 - [ ENTER ]", "[  ESC  ]", "コマンド終了", "-",
                                               "線分", "元に戻す", "やり直し", "-", "表示"};
    EXPECT_EQ(expected, Entries(popup));
    for (HWND c : Children(popup))
        EXPECT_TRUE(ClassOf(c) == "RPMENU" || ClassOf(c) == "MyRTPitem") << "no box copy: " << ClassOf(c);
    // At the cursor: centred on it, its top 2 pixels above it.
    POINT cursor = at;
    ClientToScreen(s.view, &cursor);
    RECT rc;
    GetWindowRect(popup, &rc);
    EXPECT_LE(std::abs((rc.left + rc.right) / 2 - cursor.x), 1);
    EXPECT_EQ(cursor.y - 2, rc.top);
    BoxSession::PauseToLook();

    // The history opens beside its entry with the line command in it.
    HWND history = EntryByText(popup, "コマンド履歴");
    ASSERT_NE(nullptr, history);
    RECT hr;
    GetWindowRect(history, &hr);
    SetCursorPos(hr.left + 10, hr.top + 5);
    PostMessageA(history, WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
    HWND submenu = nullptr;
    testutil::WaitUntil(
        [&] {
            for (HWND w : VisiblePanels(s.pid))
                if (w != popup)
                    submenu = w;
            return submenu != nullptr;
        },
        testutil::kProgramBound);
    ASSERT_NE(nullptr, submenu);
    const std::vector<std::string> recent = Entries(submenu);
    EXPECT_NE(recent.end(), std::find(recent.begin(), recent.end(), "線分"));

    // "コマンド終了" hides the popup and ends the command.
    ClickEntry(popup, "コマンド終了");
    EXPECT_TRUE(testutil::WaitUntil([&] { return !IsWindowVisible(popup); }, testutil::kProgramBound));
    EXPECT_TRUE(PaneEmpties(s));

    // Without a command the popup has no command section; the file's "線分" starts it again.
    popup = RightClick(s, at);
    ASSERT_NE(nullptr, popup);
    const std::vector<std::string> idle = {"コマンド履歴", "-", "線分", "元に戻す", "やり直し", "-", "表示"};
    EXPECT_EQ(idle, Entries(popup));
    ClickEntry(popup, "線分");
    EXPECT_TRUE(LineCommandWaits(s));

    // "[  ESC  ]" ends it as Esc does.
    popup = RightClick(s, at);
    ASSERT_NE(nullptr, popup);
    ClickEntry(popup, "[  ESC  ]");
    EXPECT_TRUE(PaneEmpties(s));
}

// "RightMenuMode" 2 with the snap buttons: the test command's box copy, its stack entries, and
// the snap toggles.
TEST(PopupEndToEnd, BoxCopyStackAndSnapToggles)
{
    RunSettings settings({{"<RightMenuMode>1<", "<RightMenuMode>2<"}, {"<RMENU_SNAP>0<", "<RMENU_SNAP>1<"}});
    BoxSession s;
    ASSERT_TRUE(s.Start());
    HWND pane = Pane(s);
    PostMessageA(s.frame, WM_COMMAND, 39903, 0);
    ASSERT_TRUE(testutil::WaitUntil([&] { return IsWindow(Item(pane, 9)); }, testutil::kProgramBound));

    const POINT at = {ViewMiddle(s).x - 200, 60};
    HWND popup = RightClick(s, at);
    ASSERT_NE(nullptr, popup);
    // The box copy: every docked item again in the popup, 15 pixels higher.
    const RECT paneRc = testutil::StillRect(pane);
    RECT popupRc;
    GetWindowRect(popup, &popupRc);
    int copies = 0;
    for (int id = 1; id <= 9; ++id) {
        HWND docked = Item(pane, id), copy = Item(popup, id);
        if (!docked)
            continue;
        ASSERT_NE(nullptr, copy) << id;
        ++copies;
        RECT d, c;
        GetWindowRect(docked, &d);
        GetWindowRect(copy, &c);
        EXPECT_EQ(d.left - paneRc.left, c.left - popupRc.left) << id;
        EXPECT_EQ(d.top - paneRc.top - 15, c.top - popupRc.top) << id;
    }
    EXPECT_GE(copies, 5);
    EXPECT_GE(popupRc.bottom - popupRc.top, 215 + 4) << "a popup with a box copy is at least 215 pixels deep";
    const std::vector<std::string> entries = Entries(popup);
    const std::vector<std::string> head = {"スタック一", "-", "スタック二", "コマンド履歴", "-", "完了 - [ ENTER ]",
                                           "[  ESC  ]", "コマンド終了", "-", "線分"};
    ASSERT_GE(entries.size(), head.size());
    EXPECT_EQ(head, std::vector<std::string>(entries.begin(), entries.begin() + head.size()));
    // The shipped mask 0x68: 端点, 交点 and 任意 pressed.
    EXPECT_EQ("3410:1 3411:1 3404:0 3405:1 3418:0 3412:0", SnapToggles(popup));
    BoxSession::PauseToLook();

    // "端点" flips its bit; the button (and the tool panel's) follow.
    HWND endPoint = GetDlgItem(popup, 3410);
    ASSERT_TRUE(ShowsAmber(endPoint, true));
    ASSERT_TRUE(PressButton(endPoint));
    EXPECT_TRUE(TogglesBecome(popup, "3410:0 3411:1 3404:0 3405:1 3418:0 3412:0")) << SnapToggles(popup);
    EXPECT_TRUE(IsWindowVisible(popup)) << "a toggle leaves the popup open";
    EXPECT_TRUE(ShowsAmber(endPoint, false));
    ASSERT_TRUE(PressButton(endPoint));
    EXPECT_TRUE(TogglesBecome(popup, "3410:1 3411:1 3404:0 3405:1 3418:0 3412:0")) << SnapToggles(popup);
    EXPECT_TRUE(ShowsAmber(endPoint, true));
    // Left alone, "端点" cannot be switched off.
    ASSERT_TRUE(PressButton(GetDlgItem(popup, 3411)));
    ASSERT_TRUE(PressButton(GetDlgItem(popup, 3405)));
    EXPECT_TRUE(TogglesBecome(popup, "3410:1 3411:0 3404:0 3405:0 3418:0 3412:0")) << SnapToggles(popup);
    ASSERT_TRUE(PressButton(endPoint));
    // The press is handled once the one after it is: "交点" goes on, "端点" stayed on.
    ASSERT_TRUE(PressButton(GetDlgItem(popup, 3411)));
    EXPECT_TRUE(TogglesBecome(popup, "3410:1 3411:1 3404:0 3405:0 3418:0 3412:0")) << SnapToggles(popup);
    EXPECT_TRUE(ShowsAmber(endPoint, true));

    // A stack entry reaches the command as a push of its value.
    ClickEntry(popup, "スタック一");
    EXPECT_EQ("1:71", Report(pane, TextOf(Item(pane, 9))));
    EXPECT_TRUE(testutil::WaitUntil([&] { return !IsWindowVisible(popup); }, testutil::kProgramBound));

    // Text typed into the copy's edit reaches the command and the docked edit.
    popup = RightClick(s, at);
    ASSERT_NE(nullptr, popup);
    HWND copyEdit = Item(popup, 2);
    ASSERT_NE(nullptr, copyEdit);
    Click(copyEdit, 5, 5);
    HWND edit = WaitFor([&] { return GetDlgItem(copyEdit, 5000); });
    ASSERT_TRUE(IsWindow(edit));
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7.25"));
    Key(edit, VK_RETURN);
    EXPECT_EQ("65536:2:7.25", Report(pane, "1:71"));
    EXPECT_TRUE(testutil::WaitUntil([&] { return TextOf(Item(pane, 2)) == "7.25"; }, testutil::kProgramBound));

    // A click in the view closes the popup and destroys the copy; the docked box stays.
    popup = RightClick(s, at);
    ASSERT_NE(nullptr, popup);
    std::vector<HWND> copy;
    for (int id = 1; id <= 9; ++id)
        if (HWND c = Item(popup, id))
            copy.push_back(c);
    ASSERT_FALSE(copy.empty());
    const std::vector<HWND> docked = Children(pane);
    testutil::ClickAt(s.view, {at.x + 300, at.y + 300});
    EXPECT_TRUE(testutil::WaitUntil([&] { return !IsWindowVisible(popup); }, testutil::kProgramBound));
    EXPECT_TRUE(testutil::WaitUntil(
        [&] {
            for (HWND c : copy)
                if (IsWindow(c))
                    return false;
            return true;
        },
        testutil::kProgramBound));
    EXPECT_EQ(docked, Children(pane));
    EXPECT_EQ("7.25", TextOf(Item(pane, 2)));
}

// Without the popup menu file the start says so and goes on; the popup keeps its own entries.
TEST(PopupEndToEnd, MissingMenuFile)
{
    RunSettings settings({{"<RMENU>rightmenu.ini<", "<RMENU>nosuch.ini<"}, {"<RMENU_SNAP>0<", "<RMENU_SNAP>1<"}});
    ASSERT_FALSE(FindWindowA("Trevik001", nullptr));
    // A program the test leaves before its session takes it (no message, say) is ended, so that
    // the next test starts alone.
    struct EndLeftOver {
        ~EndLeftOver()
        {
            testutil::RunningProgram leftover;   // its guard ends the process it takes
            if (HWND frame = FindWindowA("Trevik001", nullptr)) leftover.Attach(frame);
        }
    } endLeftOver;
    ASSERT_TRUE(testutil::StartProgram());
    HWND box = nullptr;
    testutil::WaitUntil([&] { return (box = FindWindowA("#32770", "エラー")) != nullptr; }, 30000);
    ASSERT_NE(nullptr, box);
    const std::string expected = testutil::ProgramFolder() + "\\SETTEI\\nosuch.ini ファイルが無いか異常です。";
    // The box is found while it is still being made: its text is waited for.
    EXPECT_TRUE(testutil::WaitUntil([&] { return TextOf(GetDlgItem(box, 0xFFFF)) == expected; }, testutil::kProgramBound))
        << TextOf(GetDlgItem(box, 0xFFFF));
    ASSERT_TRUE(testutil::AnswerBox(box, IDOK));

    BoxSession s;
    ASSERT_TRUE(s.Start(true));
    PostMessageA(s.frame, WM_COMMAND, 5101, 0);
    ASSERT_TRUE(LineCommandWaits(s));
    HWND popup = RightClick(s, ViewMiddle(s));
    ASSERT_NE(nullptr, popup);
    const std::vector<std::string> expectedEntries = {"コマンド履歴", "-", "完了 - [ ENTER ]", "[  ESC  ]",
                                                      "コマンド終了", "-", "-"};
    EXPECT_EQ(expectedEntries, Entries(popup));
    EXPECT_EQ("3410:1 3411:1 3404:0 3405:1 3418:0 3412:0", SnapToggles(popup));
    ClickEntry(popup, "コマンド終了");
    EXPECT_TRUE(PaneEmpties(s));
}
