/*
 * Tests the right-click popup against a shared frame window. Commands are pushed onto the stack
 * through AddStackCommand, the popup is opened with ShowRightPopup, and its entries are read back
 * as child windows of g_rightPopupWnd. CloseRightPopup followed by a pump destroys those entries.
 * The window classes, the popup window and the menu buffer are created once per suite and must
 * exist before any Show. Every SetUp resets the shared globals and loads a one-entry menu file, so
 * each test starts from the same popup.
 */
#include "common/MainWindows.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PopupEntry.h"
#include "pbox/PopupMenuDef.h"
#include "pbox/RightPopup.h"
#include "pbox/RightPopupServices.h"
#include "view/MonitorRects.h"

// The right-click popup as a view opens it: the command stack, the entries the popup
// offers for the settings of the command, and what a click on an entry does.

namespace {

// One popup entry as read back: the id from its RPMENU_ID window long, its caption, and its
// top-left corner in the parent's client coordinates.
struct Entry {
    int id;
    std::string text;
    int x, y;
};

// Kind goes in aux and value in aux2. The text is only pointed to, so the string must stay alive
// until the request is consumed.
PBoxRequest StackRequest(int kind, int value, const char* text)
{
    PBoxRequest r = {};
    r.aux = kind;
    r.aux2 = value;
    r.text = const_cast<char*>(text);
    return r;
}

// Passes the request's address as the LPARAM, with no window and a zero message. The tests read
// the result as 1 when the command is accepted and 0 when the stack is full.
LRESULT AddStack(int kind, int value, const char* text)
{
    PBoxRequest r = StackRequest(kind, value, text);
    return AddStackCommand(nullptr, 0, reinterpret_cast<LPARAM>(&r));
}

class RightPopup : public ::testing::Test {
protected:
    // The frame's record is emptied by every SharedFrame call: ask for it once.
    static testutil::StandInFrame& Frame() { return *s_frame; }
    // Set once in SetUpTestSuite and read through Frame() from then on.
    static inline testutil::StandInFrame* s_frame = nullptr;
    // The classes are registered before the popup window is created. CreateRightPopupWindow must
    // report 1, or the whole suite stops here.
    static void SetUpTestSuite()
    {
        s_frame = &testutil::SharedFrame();
        HINSTANCE instance = GetModuleHandleA(nullptr);
        RegisterPushButtonClasses(instance);
        RegisterPBoxClasses(instance);
        RegisterRightPopupClasses(instance);
        ASSERT_EQ(1, CreateRightPopupWindow(Frame().Frame(), instance));
        AllocPopupMenuBuffer();
    }
    // Undoes the suite setup. The global is cleared so that nothing later sees the destroyed
    // window.
    static void TearDownTestSuite()
    {
        DestroyWindow(g_rightPopupWnd);
        g_rightPopupWnd = nullptr;
        FreePopupMenuBuffer();
        UnregisterPushButtonClasses(GetModuleHandleA(nullptr));
    }
    // These defaults give the full layout of the "stack, all entries" case: a running command,
    // Japanese captions, mode 2, no hide flags, no snap, one history entry (5101) and one
    // menu-file entry (5001 a).
    void SetUp() override
    {
        ClearStackCommands(nullptr, 0, 0);
        ResetStackCommands(0);
        g_rightClickEnter = 0;
        g_popupHideFlags = 0;
        g_moduleCmdRunning = 1;
        g_sysParam.LANGUAGE = 0;
        g_sysParam.RMENU_SNAP = 0;
        GetCadSystem().m_configData.Menu.RightMenuMode = 2;
        memset(g_recentCmdIds, 0, sizeof g_recentCmdIds);
        g_recentCmdIds[0] = 5101;
        strcpy(g_recentCmdNames[0], "線分");
        SetMenuFile("a,5001\n");
        Frame().Clear();
    }
    // The pump after closing lets the destruction of the entries finish before the next test's
    // SetUp.
    void TearDown() override
    {
        CloseRightPopup();
        Pump();
        g_moduleCmdRunning = 0;
    }
    // The frame's own pump runs first, then the thread queue is drained so posted messages such as
    // WM_COMMAND reach the frame before they are counted.
    static void Pump()
    {
        Frame().Pump();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    // Menu text is one "caption,id" per line, with groups between "[POPUP]name" and "[END]". The
    // file is deleted right after LoadPopupMenuFile, so the load must have read everything by
    // then.
    static void SetMenuFile(const char* text)
    {
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        const std::string path = std::string(dir) + "kv_popup_menu.ini";
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
        CloseHandle(file);
        LoadPopupMenuFile(path.c_str());
        DeleteFileA(path.c_str());
    }
    // The entries of the panel (or a submenu window) in column order.
    static std::vector<Entry> Entries(HWND parent)
    {
        std::vector<Entry> out;
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = {}, text[100] = {};
            GetClassNameA(c, cls, sizeof cls);
            // Skips children of other classes, such as the NPush2 snap buttons.
            if (strcmp(cls, kPopupEntryClass) != 0)
                continue;
            GetWindowTextA(c, text, sizeof text);
            RECT rc;
            GetWindowRect(c, &rc);
            // Screen to parent-client coordinates, so entries compare by column and row.
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
            out.push_back({GetWindowLongA(c, RPMENU_ID), text, rc.left, rc.top});
        }
        // Sorts by column first, then top to bottom within a column.
        std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        });
        return out;
    }
    // The entries as "id text" joined by '|' (separators "-", submenus ">text").
    static std::string Describe(HWND parent)
    {
        std::string s;
        for (const Entry& e : Entries(parent)) {
            if (!s.empty())
                s += '|';
            if (e.id == RPMENU_SEPARATOR)
                s += "-";
            else if (e.id == RPMENU_SUBMENU_ENTRY)
                s += ">" + e.text;
            else
                s += std::to_string(e.id) + " " + e.text;
        }
        return s;
    }
    // Returns the first match in child order. With several separators or submenu entries, this is
    // whichever was created first.
    static HWND ChildById(HWND parent, int id)
    {
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetWindowLongA(c, RPMENU_ID) == id)
                return c;
        return nullptr;
    }
    static void Show(int force = 0)
    {
        // Opens the popup at client point (200,150) of the frame. The force argument is passed
        // through unchanged.
        ShowRightPopup(Frame().Frame(), MAKELPARAM(200, 150), force);
    }
};

TEST_F(RightPopup, CommandStackTakesThirtyNineEntries)
{
    // Fills all kStackCommandCount slots with values 100 to 138. Slot 38 then pushes value 138,
    // while slots 39 and -1 are refused.
    for (int i = 0; i < kStackCommandCount; ++i)
        ASSERT_EQ(1, AddStack(1, 100 + i, "x"));
    EXPECT_EQ(0, AddStack(1, 200, "x"));
    EXPECT_EQ(1, ChooseStackCommand(38));
    EXPECT_EQ(PEV_PBOX, g_cmdEvent.event);
    EXPECT_EQ(PBOX_EVENT_PUSH, g_cmdEvent.pboxKind);
    EXPECT_EQ(138, g_cmdEvent.pboxId);
    EXPECT_EQ(0, ChooseStackCommand(39));
    EXPECT_EQ(0, ChooseStackCommand(-1));

    // Long captions are cut to 79 bytes on a character boundary.
    ClearStackCommands(nullptr, 0, 0);
    // "a" plus 50 two-byte characters is 101 bytes. The first 79 bytes are "a" plus 39 whole
    // pairs, so this cut ends on a boundary.
    std::string dbcs = "a";
    for (int i = 0; i < 50; ++i)
        dbcs += "\x95\x5c";  // "表", 2 bytes each
    ASSERT_EQ(1, AddStack(1, 7, dbcs.c_str()));
    EXPECT_EQ(dbcs.substr(0, 79), g_stackCommands[0].text);
    std::string even(120, 'b');
    ASSERT_EQ(1, AddStack(1, 8, even.c_str()));
    EXPECT_EQ(79u, strlen(g_stackCommands[1].text));
}

TEST_F(RightPopup, EntriesFollowTheCommandAndItsSettings)
{
    AddStack(1, 71, "スタック一");
    // Kind 2 with empty text becomes the "-" between the two stack entries. The entry ids 1260 and
    // 1262 follow the stack slots 0 and 2.
    AddStack(2, 0, "");
    AddStack(1, 72, "スタック二");
    g_stackEnabled = 1;
    struct Case {
        const char* name;
        int mode, hide, running, language;
        const char* main;
    };
    // Hide flag 3 drops OK (1219) and ESC (1211). Flag 12 drops the history submenu and the
    // menu-file entry but keeps the trailing separator. Mode 1 drops the stack section. With no
    // command running, only history and the menu remain.
    const Case cases[] = {
        {"stack, all entries", 2, 0, 1, 0,
         "1260 スタック一|-|1262 スタック二|>コマンド履歴|-|1219 完了 - [ ENTER ]|1211 [  ESC  ]|1305 コマンド終了|-|5001 a"},
        {"hide OK and ESC", 2, 3, 1, 0, "1260 スタック一|-|1262 スタック二|>コマンド履歴|-|1305 コマンド終了|-|5001 a"},
        {"hide history and menu", 2, 12, 1, 0,
         "1260 スタック一|-|1262 スタック二|1219 完了 - [ ENTER ]|1211 [  ESC  ]|1305 コマンド終了|-"},
        {"mode 1: no command section", 1, 0, 1, 0,
         ">コマンド履歴|-|1219 完了 - [ ENTER ]|1211 [  ESC  ]|1305 コマンド終了|-|5001 a"},
        {"no command running", 2, 0, 0, 0, ">コマンド履歴|-|5001 a"},
        {"English", 1, 0, 1, 1,
         ">Stack Command|-|1219 OK - [ ENTER ]|1211 Cancel - [  ESC  ]|1305 End of COMMAND|-|5001 a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetCadSystem().m_configData.Menu.RightMenuMode = c.mode;
        g_popupHideFlags = c.hide;
        g_moduleCmdRunning = c.running;
        g_sysParam.LANGUAGE = c.language;
        // Set before each Show so every case starts alike.
        g_stackEnabled = 1;
        Show();
        EXPECT_TRUE(IsWindowVisible(g_rightPopupWnd));
        EXPECT_EQ(c.main, Describe(g_rightPopupWnd));
        CloseRightPopup();
        Pump();
        EXPECT_FALSE(IsWindowVisible(g_rightPopupWnd));
        // Closing destroys the entries, not just hides them.
        EXPECT_EQ(nullptr, GetWindow(g_rightPopupWnd, GW_CHILD));
    }
}

TEST_F(RightPopup, HistoryAndGroupsOpenAsSubmenus)
{
    // The inner [POPUP] group is nested inside 表示, and each [END] closes the innermost open group.
    SetMenuFile("a,5001\n[POPUP]表示\n用紙全体,1204\n[POPUP]内\nz,9\n[END]\n[END]\nb,5002\n");
    Show();
    EXPECT_EQ(">コマンド履歴|-|1219 完了 - [ ENTER ]|1211 [  ESC  ]|1305 コマンド終了|-|5001 a|>表示|5002 b",
              Describe(g_rightPopupWnd));
    // The submenu window hangs on its entry's RPMENU_SUBMENU long. History is the first submenu
    // entry, so ChildById finds it.
    HWND history = reinterpret_cast<HWND>(GetWindowLongPtrA(ChildById(g_rightPopupWnd, RPMENU_SUBMENU_ENTRY), RPMENU_SUBMENU));
    ASSERT_NE(nullptr, history);
    EXPECT_EQ("5101 線分", Describe(history));
    HWND group = nullptr;
    for (HWND c = GetWindow(g_rightPopupWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[32] = {};
        GetWindowTextA(c, text, sizeof text);
        if (strcmp(text, "表示") == 0)
            group = reinterpret_cast<HWND>(GetWindowLongPtrA(c, RPMENU_SUBMENU));
    }
    ASSERT_NE(nullptr, group);
    // The nested group lies inline, between separators, in the one submenu.
    EXPECT_EQ("1204 用紙全体|-|9 z|-", Describe(group));
    CloseRightPopup();
    Pump();
    // Closing also destroys both submenu windows.
    EXPECT_FALSE(IsWindow(group));
    EXPECT_FALSE(IsWindow(history));
}

TEST_F(RightPopup, RightClickMeansOkWhenTheCommandSaysSo)
{
    // With this flag and no force, the right click posts OK (1219) and the popup does not open.
    g_rightClickEnter = 1;
    Show(0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(g_rightPopupWnd));
    EXPECT_EQ(1, Frame().Count(WM_COMMAND, 1219));
    Show(1);  // a right drag still opens it
    EXPECT_TRUE(IsWindowVisible(g_rightPopupWnd));
    // Mode 0 keeps even a forced popup closed.
    GetCadSystem().m_configData.Menu.RightMenuMode = 0;
    CloseRightPopup();
    Pump();
    Show(1);
    EXPECT_FALSE(IsWindowVisible(g_rightPopupWnd));
}

TEST_F(RightPopup, ClickingAnEntryClosesThePopupAndPostsItsId)
{
    Show();
    // A separator neither closes the popup nor posts anything.
    HWND separator = ChildById(g_rightPopupWnd, RPMENU_SEPARATOR);
    ASSERT_NE(nullptr, separator);
    SendMessageA(separator, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    Pump();
    EXPECT_TRUE(IsWindowVisible(g_rightPopupWnd));
    EXPECT_EQ(0, Frame().Count(WM_COMMAND));
    // Only a real entry posts its id. The pump is needed because the command is posted, not sent.
    SendMessageA(ChildById(g_rightPopupWnd, 1305), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    Pump();
    EXPECT_FALSE(IsWindowVisible(g_rightPopupWnd));
    EXPECT_EQ(0, g_rightPopupShown);
    EXPECT_EQ(1, Frame().Count(WM_COMMAND, 1305));
}

TEST_F(RightPopup, StackColumnAndSnapToggles)
{
    AddStack(1, 71, "スタック一");
    // Kind 4 starts a new column, whose first entry sits 5 pixels from the top of the popup.
    AddStack(4, 0, "");
    AddStack(1, 72, "スタック二");
    g_stackEnabled = 1;
    Show();
    std::vector<Entry> entries = Entries(g_rightPopupWnd);
    ASSERT_GE(entries.size(), 3u);
    // Kind 4 puts the second entry into a column of its own, the history into a third.
    EXPECT_EQ(1260, entries[0].id);
    EXPECT_EQ(1262, entries[1].id);
    EXPECT_LT(entries[0].x, entries[1].x);
    EXPECT_EQ(5, entries[1].y);
    EXPECT_EQ(RPMENU_SUBMENU_ENTRY, entries[2].id);
    EXPECT_LT(entries[1].x, entries[2].x);

    CloseRightPopup();
    Pump();

    // The snap toggles: six kit buttons in two rows under a separator, pressed as the mask
    // says; a click flips the button's bit unless it is the only one left.
    g_sysParam.RMENU_SNAP = 1;
    // 0x68 sets bits 0x08, 0x20 and 0x40, which latch 3405, 3410 and 3411. The toggle table
    // confirms 3410 as 0x20 and 3411 as 0x40.
    g_sysParam.LMsFg = 0x68;
    Show();
    struct Snap {
        int id, column, row, on;
    };
    const Snap snaps[] = {{3410, 0, 0, 1}, {3411, 1, 0, 1}, {3404, 2, 0, 0},
                          {3405, 0, 1, 1}, {3418, 1, 1, 0}, {3412, 2, 1, 0}};
    HWND first = GetDlgItem(g_rightPopupWnd, 3410);
    ASSERT_NE(nullptr, first);
    RECT origin;
    GetWindowRect(first, &origin);
    for (const Snap& s : snaps) {
        HWND b = GetDlgItem(g_rightPopupWnd, s.id);
        ASSERT_NE(nullptr, b) << s.id;
        char cls[16] = {};
        GetClassNameA(b, cls, sizeof cls);
        EXPECT_STREQ("NPush2", cls);
        RECT rc;
        GetWindowRect(b, &rc);
        // Buttons sit 41 pixels apart in a row and 20 apart between rows. Being 19 high, the rows
        // leave a one-pixel gap.
        EXPECT_EQ(origin.left + 41 * s.column, rc.left) << s.id;
        EXPECT_EQ(origin.top + 20 * s.row, rc.top) << s.id;
        EXPECT_EQ(41, rc.right - rc.left);
        EXPECT_EQ(19, rc.bottom - rc.top);
        EXPECT_EQ(s.on, GetWindowLongA(b, PPUSH_LONG_LATCH)) << s.id;
    }
    struct Toggle {
        int before, id, after;
    };
    // 0x24 with 3410 clears 0x20, giving 0x04. 0x20 alone stays, because it is the last bit set.
    // 0x04 with 3411 sets 0x40, giving 0x44.
    const Toggle toggles[] = {{0x20, 3410, 0x20}, {0x24, 3410, 0x04}, {0x04, 3411, 0x44}, {0x60, 3411, 0x20}};
    for (const Toggle& t : toggles) {
        g_sysParam.LMsFg = t.before;
        HWND b = GetDlgItem(g_rightPopupWnd, t.id);
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(t.after, g_sysParam.LMsFg) << t.id;
        EXPECT_TRUE(IsWindowVisible(g_rightPopupWnd)) << "a toggle leaves the popup open";
    }
}

TEST_F(RightPopup, ColumnTakesTheWidthOfItsLongestEntry)
{
    // 26 letters at 8 pixels each give 208. Every child takes that width, including separators and
    // the history entry. The popup's client area adds 2 on the left and 5 on the right, for 215.
    SetMenuFile("a,5001\nabcdefghijklmnopqrstuvwxyz,5002\n");
    Show();
    // The last entry widens every entry before it in its column, and the popup with them.
    for (HWND c = GetWindow(g_rightPopupWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT rc;
        GetClientRect(c, &rc);
        EXPECT_EQ(8 * 26, rc.right) << GetWindowLongA(c, RPMENU_ID);
    }
    RECT popup;
    GetClientRect(g_rightPopupWnd, &popup);
    EXPECT_EQ(2 + 8 * 26 + 5, popup.right);
}

TEST_F(RightPopup, HoverOpensASubmenuBesideItsEntry)
{
    int monitorRight = 0;
    // Gives the monitor's right edge at (640,400). A cursor there leaves no room, so the submenu
    // opens on the left.
    GetMonitorExtentAt(640, 400, &monitorRight, nullptr);
    struct Case {
        const char* name;
        int x;  // the cursor, in the frame's client area
        bool left;
    };
    const Case cases[] = {{"room on the right", 200, false}, {"at the monitor's right edge", monitorRight, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowRightPopup(Frame().Frame(), MAKELPARAM(c.x, 150), 0);
        HWND entry = ChildById(g_rightPopupWnd, RPMENU_SUBMENU_ENTRY);
        HWND history = reinterpret_cast<HWND>(GetWindowLongPtrA(entry, RPMENU_SUBMENU));
        ASSERT_NE(nullptr, history);
        SendMessageA(entry, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        EXPECT_TRUE(IsWindowVisible(history));
        EXPECT_EQ(history, GetOpenPopupSubmenu());
        RECT er, hr;
        GetWindowRect(entry, &er);
        GetWindowRect(history, &hr);
        // On the right, the submenu starts 5 pixels past the entry. On the left, it starts 117
        // pixels before the entry's left edge. In both cases its top is 2 pixels above the entry.
        EXPECT_EQ(c.left ? er.left - 117 : er.right + 5, hr.left);
        EXPECT_EQ(er.top - 2, hr.top);

        // A separator neither highlights (takes the cursor) nor closes the submenu.
        HWND separator = ChildById(g_rightPopupWnd, RPMENU_SEPARATOR);
        // Clears any earlier capture, so GetCapture shows only what the separator did.
        ReleaseCapture();
        SendMessageA(separator, WM_MOUSEMOVE, 0, MAKELPARAM(5, 3));
        EXPECT_NE(separator, GetCapture());
        EXPECT_TRUE(IsWindowVisible(history));
        // A plain entry of the popup does.
        HWND end = ChildById(g_rightPopupWnd, 1305);
        SendMessageA(end, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(end, GetCapture());
        EXPECT_FALSE(IsWindowVisible(history));
        EXPECT_EQ(nullptr, GetOpenPopupSubmenu());
        ReleaseCapture();
        CloseRightPopup();
        Pump();
    }
}

TEST_F(RightPopup, PlacementKeepsThePopupOnTheMonitor)
{
    const RECT monitor = {0, 0, 1280, 1024};
    struct Case {
        int x, y, w, h, left, top;
    };
    // Centred: x = 400 − 140/2 = 330 and y = 300 − 2 = 298. At x 1250 the popup would reach 1320,
    // so it is pulled to 1280 − 140 = 1140. At x 30 it would start at −40, so it is clamped to 0.
    // At y 900 it would reach 1098, so it is moved to 822 and ends at 1022.
    const Case cases[] = {
        {400, 300, 140, 200, 330, 298},   // centred under the cursor
        {1250, 300, 140, 200, 1140, 298},  // at the right edge
        {30, 300, 140, 200, 0, 298},       // at the left edge
        {400, 900, 140, 200, 330, 822},   // at the bottom
    };
    for (const Case& c : cases) {
        POINT p = PlaceRightPopup(c.x, c.y, c.w, c.h, monitor);
        EXPECT_EQ(c.left, p.x) << c.x << "," << c.y;
        EXPECT_EQ(c.top, p.y) << c.x << "," << c.y;
    }
}

}  // namespace
