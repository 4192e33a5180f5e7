#include "common/TestCommon.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "common/CommandBarFrame.h"
#include "platform/MdiCommandBar.h"
#include "platform/MessageLoop.h"
#include "platform/UpdateUI.h"
#include "platform/Window.h"

namespace {

std::vector<std::string> g_seen;

// A chained object: sees what the table in front of it left.
struct CChained {
    BOOL ProcessWindowMessage(HWND, UINT uMsg, WPARAM, LPARAM, LRESULT& lResult) {
        if (uMsg < WM_USER) return FALSE;
        g_seen.push_back("chain " + std::to_string(uMsg - WM_USER));
        lResult = 7;
        return uMsg != WM_USER + 3;
    }
};

class CBaseWindow : public CMsgWindow {
public:
    BEGIN_MESSAGE_TABLE(CBaseWindow)
        MSG_ENTRY(WM_USER + 3, OnBase)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvTestTableWindow"; }
    LRESULT OnBase(UINT, WPARAM, LPARAM, BOOL&) {
        g_seen.push_back("base 3");
        return 9;
    }
};

class CTableWindow : public CBaseWindow {
public:
    CChained m_chained;
    BEGIN_MESSAGE_TABLE(CTableWindow)
        MSG_ENTRY(WM_USER + 1, OnOne)
        MSG_ENTRY(WM_USER + 2, OnDeclines)
        CMD_ENTRY(100, OnCommand100)
        CMD_RANGE_ENTRY(200, 299, OnCommandRange)
        CHAIN_ENTRY(m_chained)
        CHAIN_BASE_ENTRY(CBaseWindow)
    END_MESSAGE_TABLE()

private:
    LRESULT OnOne(UINT, WPARAM, LPARAM, BOOL&) {
        g_seen.push_back("one");
        return 1;
    }
    LRESULT OnDeclines(UINT, WPARAM, LPARAM, BOOL& handled) {
        g_seen.push_back("declines");
        handled = FALSE;
        return 0;
    }
    LRESULT OnCommand100(WORD, WORD id, HWND, BOOL&) {
        g_seen.push_back("cmd " + std::to_string(id));
        return 0;
    }
    LRESULT OnCommandRange(WORD code, WORD id, HWND, BOOL&) {
        g_seen.push_back("range " + std::to_string(id) + "/" + std::to_string(code));
        return 0;
    }
};

}  // namespace

// The table's entries in order: a handler that declines lets the search go on
// to the chained object and then to the base's table; results come back.
TEST(MessageTableTest, EntriesChainsAndResults) {
    CTableWindow w;
    ASSERT_NE(nullptr, w.Create(nullptr, nullptr, "t", WS_OVERLAPPED, 0));
    struct Case {
        UINT msg;
        WPARAM wParam;
        LRESULT result;
        std::vector<std::string> seen;
    } cases[] = {
        {WM_USER + 1, 0, 1, {"one"}},
        {WM_USER + 2, 0, 7, {"declines", "chain 2"}},
        {WM_USER + 3, 0, 9, {"chain 3", "base 3"}},
        {WM_COMMAND, 100, 0, {"cmd 100"}},
        {WM_COMMAND, MAKEWPARAM(250, 4), 0, {"range 250/4"}},
        {WM_COMMAND, 300, 0, {}},
    };
    for (const Case& c : cases) {
        g_seen.clear();
        EXPECT_EQ(c.result, SendMessageA(w, c.msg, c.wParam, 0)) << c.msg;
        EXPECT_EQ(c.seen, g_seen) << c.msg;
    }
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(nullptr, w.m_hWnd) << "unbound after WM_NCDESTROY";
    EXPECT_FALSE(IsWindow(h));
}

namespace {
// A window object that deletes itself at its end and is closed from inside its own
// message, as a drawing window is closed by its own WM_CLOSE.
class CSelfDeletingWindow : public CMsgWindow {
public:
    BEGIN_MESSAGE_TABLE(CSelfDeletingWindow)
        MSG_ENTRY(WM_CLOSE, OnClose)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvTestSelfDeletingWindow"; }
    void OnFinalMessage(HWND) override {
        g_seen.push_back("final");
        delete this;
    }

private:
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&) {
        g_seen.push_back("close");
        DestroyWindow();
        g_seen.push_back(m_hWnd ? "still bound" : "close returns");
        return 0;
    }
};
}  // namespace

// A window destroyed inside one of its own messages: its object stays whole until
// that message's handler has returned, and is then finished once.
TEST(MsgWindowTest, DestroyedInsideItsOwnMessageIsFinishedAfterIt) {
    auto* w = new CSelfDeletingWindow;
    HWND h = w->Create(nullptr, nullptr, "t", WS_OVERLAPPED, 0);
    ASSERT_NE(nullptr, h);
    g_seen.clear();
    SendMessageA(h, WM_CLOSE, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"close", "close returns", "final"}), g_seen);
    EXPECT_FALSE(IsWindow(h));
}

namespace {
// A self-deleting window that refuses its creation in WM_CREATE.
class CRefusingWindow : public CMsgWindow {
public:
    BEGIN_MESSAGE_TABLE(CRefusingWindow)
        MSG_ENTRY(WM_CREATE, OnCreate)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvTestRefusingWindow"; }
    void OnFinalMessage(HWND) override {
        g_seen.push_back("final");
        delete this;
    }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) { return -1; }
};
}  // namespace

// A window whose creation fails is destroyed inside CreateWindowEx: the object is not finished
// (not deleted) then, so the creator that sees the failure deletes it once.
TEST(MsgWindowTest, RefusedCreationLeavesTheObjectToItsCreator) {
    g_seen.clear();
    auto* w = new CRefusingWindow;
    EXPECT_EQ(nullptr, w->Create(nullptr, nullptr, "t", WS_OVERLAPPED, 0));
    EXPECT_TRUE(g_seen.empty()) << "finished inside the failed creation";
    EXPECT_EQ(nullptr, w->m_hWnd);
    delete w;
}

namespace {
// A window object that notes which object a message reached.
class CNamedWindow : public CMsgWindow {
public:
    explicit CNamedWindow(std::string name) : m_name(std::move(name)) {}
    BEGIN_MESSAGE_TABLE(CNamedWindow)
        MSG_ENTRY(WM_USER + 9, OnNote)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvTestNamedWindow"; }

private:
    LRESULT OnNote(UINT, WPARAM, LPARAM, BOOL&) {
        g_seen.push_back(m_name);
        return 1;
    }
    std::string m_name;
};
}  // namespace

// Windows come and go and their handles' slots are taken again: a message reaches the
// object bound to the window now, never one of a window gone or unbound before.
TEST(MsgWindowTest, MessagesReachTheObjectBoundNow) {
    g_seen.clear();
    std::vector<std::string> expected;
    HWND gone = nullptr;
    for (int round = 0; round < 4; ++round) {
        const std::string name = "window " + std::to_string(round);
        CNamedWindow w(name);
        HWND h = w.Create(nullptr, nullptr, "t", WS_OVERLAPPED, 0);
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(&w, CMsgWindow::FromHandle(h));
        EXPECT_EQ(1, SendMessageA(h, WM_USER + 9, 0, 0));
        expected.push_back(name);
        if (gone) { EXPECT_EQ(0, SendMessageA(gone, WM_USER + 9, 0, 0)) << "a destroyed window answers nothing"; }
        w.DestroyWindow();
        EXPECT_EQ(nullptr, CMsgWindow::FromHandle(h));
        gone = h;
    }
    // A subclassed system window: bound, unbound, bound to another object.
    HWND edit = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    {
        CNamedWindow first("first"), second("second");
        ASSERT_TRUE(first.SubclassWindow(edit));
        SendMessageA(edit, WM_USER + 9, 0, 0);
        EXPECT_EQ(edit, first.UnsubclassWindow());
        SendMessageA(edit, WM_USER + 9, 0, 0);   // the static's own procedure: nobody notes it
        ASSERT_TRUE(second.SubclassWindow(edit));
        SendMessageA(edit, WM_USER + 9, 0, 0);
        EXPECT_EQ(edit, second.UnsubclassWindow());
    }
    expected.push_back("first");
    expected.push_back("second");
    EXPECT_EQ(expected, g_seen);
    DestroyWindow(edit);
}

namespace {
struct CRecordingFilter : CMessageFilter {
    const char* name;
    BOOL take;
    explicit CRecordingFilter(const char* n, BOOL t) : name(n), take(t) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_USER + 10) g_seen.push_back(name);
        return msg->message == WM_USER + 10 && take;
    }
};
struct CRecordingIdle : CIdleHandler {
    int count = 0;
    BOOL OnIdle() override {
        ++count;
        PostQuitMessage(count);
        return FALSE;
    }
};
}  // namespace

// Filters see each message before dispatch, the latest added first, and one
// that takes it stops the rest; idle handlers run when the queue empties; the
// loop ends with the quit code.
TEST(MessageLoopTest, FiltersIdleAndQuit) {
    CMessageLoop loop;
    CRecordingFilter first("first", FALSE), second("second", TRUE);
    CRecordingIdle idle;
    loop.AddMessageFilter(&first);
    loop.AddMessageFilter(&second);
    loop.AddIdleHandler(&idle);
    g_seen.clear();
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 10, 0, 0);
    EXPECT_EQ(1, loop.Run());
    EXPECT_EQ(std::vector<std::string>{"second"}, g_seen);
    EXPECT_EQ(1, idle.count);
    loop.RemoveMessageFilter(&second);
    g_seen.clear();
    MSG msg = {nullptr, WM_USER + 10, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(loop.PreTranslateMessage(&msg));
    EXPECT_EQ(std::vector<std::string>{"first"}, g_seen);
}

// The update-UI table marks and greys the items of a menu and its submenus,
// also when a popup opens.
TEST(UpdateUITest, MenuStates) {
    HMENU bar = CreateMenu(), sub = CreatePopupMenu(), subsub = CreatePopupMenu();
    AppendMenuA(subsub, MF_STRING, 40001, "deep");
    AppendMenuA(sub, MF_STRING, 59393, "status");
    AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(subsub), "more");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "view");
    CUpdateUI ui;
    ui.UIAddId(59393);
    ui.UIAddId(40001);
    ui.UISetCheck(59393, TRUE);
    ui.UIEnable(40001, FALSE);
    ui.UIUpdateMenu(bar);
    EXPECT_TRUE(GetMenuState(sub, 59393, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(subsub, 40001, MF_BYCOMMAND) & MF_GRAYED);
    ui.UISetCheck(59393, FALSE);
    LRESULT r = 0;
    EXPECT_FALSE(ui.ProcessWindowMessage(nullptr, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 0, r));
    EXPECT_FALSE(GetMenuState(sub, 59393, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(bar);
}

namespace {
class CChild : public CMdiChildWindow {
public:
    BEGIN_MESSAGE_TABLE(CChild)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvTestMdiChild"; }
};

HMENU MakeMenu(std::initializer_list<const char*> items) {
    HMENU bar = CreateMenu();
    UINT id = 4000;
    for (const char* item : items) {
        HMENU sub = CreatePopupMenu();
        AppendMenuA(sub, MF_STRING, id++, "item");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item);
    }
    return bar;
}

std::string ButtonText(HWND bar, int index) {
    TBBUTTON b = {};
    SendMessageA(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b));
    char text[128] = {};
    SendMessageA(bar, TB_GETBUTTONTEXTA, b.idCommand, reinterpret_cast<LPARAM>(text));
    return text;
}
}  // namespace

// The command bar shows one button per menu item (without the mnemonic mark),
// takes over the menu a drawing window installs through the MDI client, and
// puts the tool-bar images beside the items they belong to.
TEST(CommandBarTest, MenuButtonsAndInstalledMenus) {
    testutil::CommandBarFrame frame;
    ASSERT_NE(nullptr, frame.Create(nullptr, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0));
    HMENU first = MakeMenu({"ファイル(&F)", "表示(&V)"});
    HMENU second = MakeMenu({"ファイル(&F)", "編集(&E)", "ｳｨﾝﾄﾞｳ(&W)"});
    frame.m_bar.AttachMenu(first);
    ASSERT_EQ(2, SendMessageA(frame.m_bar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ("表示(V)", ButtonText(frame.m_bar, 1));

    LRESULT old = SendMessageA(frame.m_hWndClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(second), 0);
    EXPECT_EQ(reinterpret_cast<LRESULT>(first), old);
    EXPECT_EQ(second, frame.m_bar.GetMenu());
    EXPECT_EQ(3, SendMessageA(frame.m_bar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(nullptr, GetMenu(frame)) << "the frame itself keeps no menu";

    ASSERT_TRUE(frame.m_bar.LoadImages(128));
    MENUITEMINFOA mii = {sizeof mii};
    mii.fMask = MIIM_BITMAP;
    ASSERT_TRUE(GetMenuItemInfoA(second, 4000, FALSE, &mii));
    EXPECT_NE(nullptr, mii.hbmpItem) << "command 4000 has an image in tool bar 128";
    mii.hbmpItem = nullptr;
    GetMenuItemInfoA(second, 4002, FALSE, &mii);
    EXPECT_EQ(nullptr, mii.hbmpItem);
    frame.DestroyWindow();
    DestroyMenu(first);
    DestroyMenu(second);
}

// A child that installs its menu with a window submenu finds itself listed there
// under its caption, while the command bar carries the menu.
TEST(CommandBarTest, TheWindowSubmenuListsTheChildren) {
    testutil::CommandBarFrame frame;
    ASSERT_NE(nullptr, frame.Create(nullptr, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0));
    HMENU menu = MakeMenu({"ファイル(&F)", "ｳｨﾝﾄﾞｳ(&W)", "ヘルプ(&H)"});
    HMENU windows = GetSubMenu(menu, 1);
    CChild a, b;
    for (CChild* child : {&a, &b}) {
        child->m_hMenu = menu;
        child->m_hWindowMenu = windows;
    }
    ASSERT_NE(nullptr, a.CreateInClient(frame.m_hWndClient, nullptr, "図面A"));
    ASSERT_NE(nullptr, b.CreateInClient(frame.m_hWndClient, nullptr, "図面B"));
    EXPECT_EQ(menu, frame.m_bar.GetMenu());
    std::string listed;
    for (int i = 0; i < GetMenuItemCount(windows); ++i) {
        char text[128] = {};
        GetMenuStringA(windows, i, text, sizeof text, MF_BYPOSITION);
        listed += std::string(text) + "|";
    }
    EXPECT_NE(std::string::npos, listed.find("図面A")) << listed;
    EXPECT_NE(std::string::npos, listed.find("図面B")) << listed;
    frame.DestroyWindow();
    DestroyMenu(menu);
}

namespace {

// The command bar in a band of a rebar, as the main frame holds it: the band is as high as the
// bar's buttons were when it was made.
class CRebarBarFrame : public CMdiFrameWindow {
public:
    BEGIN_MESSAGE_TABLE(CRebarBarFrame)
        MSG_ENTRY(WM_CREATE, OnCreate)
    END_MESSAGE_TABLE()
    CMdiCommandBar m_bar;
    HWND m_rebar = nullptr;
    CMenuHandle m_menu{MakeMenu({"ファイル(&F)", "表示(&V)"})};

protected:
    const char* GetWndClassName() const override { return "KvTestRebarBarFrame"; }
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
        m_rebar = CreateWindowExA(0, REBARCLASSNAMEA, nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | RBS_VARHEIGHT |
                                      RBS_BANDBORDERS | RBS_AUTOSIZE | CCS_NODIVIDER,
                                  0, 0, 600, 30, m_hWnd, nullptr, GetWindowModuleInstance(), nullptr);
        if (!m_rebar || !m_bar.Create(m_rebar)) return -1;
        m_bar.AttachMenu(m_menu);
        const SIZE min = m_bar.GetMinSize();
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
        band.hwndChild = m_bar;
        band.cxMinChild = min.cx;
        band.cyMinChild = min.cy;
        band.cx = min.cx;
        ::SendMessageA(m_rebar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
        CreateMDIClient(nullptr, 0xFF00, 0xE900);
        m_bar.SetMDIClient(m_hWndClient);
        return 0;
    }
};

// The buttons of the bar that it cuts at its bottom: the bar hides them.
std::vector<int> CutButtons(HWND bar) {
    RECT client = {};
    GetClientRect(bar, &client);
    std::vector<int> cut;
    const int count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT rc = {};
        if (SendMessageA(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc)) && rc.bottom > client.bottom)
            cut.push_back(i);
    }
    return cut;
}

// The pixels of the button text's colour that the bar paints inside the edge of one of its
// buttons: the symbol on a caption button.
int SymbolPixels(HWND bar, UINT id) {
    RECT client = {}, button = {};
    const LRESULT index = SendMessageA(bar, TB_COMMANDTOINDEX, id, 0);
    if (index < 0 || !SendMessageA(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&button)) ||
        !GetClientRect(bar, &client))
        return -1;
    HDC screen = GetDC(nullptr);
    CBitmapHandle bitmap(CreateCompatibleBitmap(screen, client.right, client.bottom));
    CMemoryDC dc(screen);
    ReleaseDC(nullptr, screen);
    CSelectObject select(dc, bitmap);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SendMessageA(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), PRF_CLIENT);
    int pixels = 0;
    for (int y = button.top + 2; y < button.bottom - 2; ++y)
        for (int x = button.left + 2; x < button.right - 2; ++x) pixels += GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT);
    return pixels;
}

}  // namespace

// A maximised child puts its buttons, with their images, into the bar: each shows its symbol,
// neither they nor the menu's buttons are cut (and hidden), and the bar keeps its height, maximised
// and restored, so that nothing below it moves.
TEST(CommandBarTest, AMaximizedChildsButtonsShowInFull) {
    CRebarBarFrame frame;
    ASSERT_NE(nullptr, frame.Create(nullptr, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0));
    frame.ShowWindow(SW_SHOW);
    HMENU menu = MakeMenu({"ファイル(&F)", "編集(&E)", "ｳｨﾝﾄﾞｳ(&W)"});
    CChild child;
    child.m_hMenu = menu;
    ASSERT_NE(nullptr, child.CreateInClient(frame.m_hWndClient, nullptr, "図面A"));
    RECT restored = {};
    GetClientRect(frame.m_bar, &restored);
    EXPECT_TRUE(CutButtons(frame.m_bar).empty());

    SendMessageA(frame.m_hWndClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child.m_hWnd), 0);
    frame.m_bar.SyncMdiChild();  // as the program's frame does when it goes idle
    ASSERT_EQ(child.m_hWnd, frame.m_bar.GetMaximizedChild());
    ASSERT_EQ(8, SendMessageA(frame.m_bar, TB_BUTTONCOUNT, 0, 0))
        << "system menu, 3 menus, the stretch before the 3 child buttons";
    const std::vector<int> cut = CutButtons(frame.m_bar);
    EXPECT_TRUE(cut.empty()) << cut.size() << " of the buttons cut";
    RECT maximized = {};
    GetClientRect(frame.m_bar, &maximized);
    EXPECT_EQ(restored.bottom, maximized.bottom) << "the bar's height with the child maximised";
    for (UINT id : {CMdiCommandBar::kChildMinimizeId, CMdiCommandBar::kChildRestoreId, CMdiCommandBar::kChildCloseId})
        EXPECT_GT(SymbolPixels(frame.m_bar, id), 0) << "the symbol of button " << id << " (minimise, restore, close)";

    SendMessageA(frame.m_hWndClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child.m_hWnd), 0);
    frame.m_bar.SyncMdiChild();
    ASSERT_EQ(nullptr, frame.m_bar.GetMaximizedChild());
    RECT again = {};
    GetClientRect(frame.m_bar, &again);
    EXPECT_EQ(restored.bottom, again.bottom) << "the bar's height once the child is restored";
    frame.DestroyWindow();
    DestroyMenu(menu);
}
