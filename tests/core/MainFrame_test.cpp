#include "common/TestCommon.h"
#include "common/CommandBarLayout.h"
#include "common/ScreenCapture.h"

#include <shlobj.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/CommandLine.h"
#include "core/FrameDeps.h"
#include "core/MainFrame.h"
#include "core/StgXML.h"

namespace {

// What reached the stand-ins, in order: "exec 4000", "int 1200", "basic 3000",
// "child 1000", "abort", "open <path>".
std::vector<std::string> g_log;
LRESULT g_execResult = 1;
int g_interruptResult = 1;
int g_basicResult = 1;
HWND g_fakeView = nullptr;
int g_commandView = 0;
int g_childRefuses = 0;
int g_childSaves = 0;
WNDPROC g_frameProc = nullptr;

void Log(const std::string& what, UINT id) { g_log.push_back(what + " " + std::to_string(id)); }

HWND FakeActiveView() { return g_fakeView; }
int RecordInterrupt(HWND, WPARAM w, LPARAM) {
    Log("int", LOWORD(w));
    return g_interruptResult;
}
int RecordBasic(HWND, WPARAM w, LPARAM) {
    Log("basic", LOWORD(w));
    return g_basicResult;
}
int FakeIsCommandView(HWND) { return g_commandView; }

// The executor's stand-in in front of the frame's own procedure.
LRESULT CALLBACK FrameHook(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == CWM_EXEC_COMMAND) {
        std::string text = LOWORD(w) >= 5000 && l ? std::string(" ") + reinterpret_cast<const char*>(l) : "";
        g_log.push_back("exec " + std::to_string(LOWORD(w)) + text);
        return g_execResult;
    }
    if (m == CWM_CMD_ABORT) {
        g_log.push_back("abort");
        return 1;
    }
    if (m == CWM_DB_OPEN_FILE) {
        g_log.push_back(std::string("open ") + reinterpret_cast<const char*>(l));
        return 1;
    }
    return CallWindowProcA(g_frameProc, h, m, w, l);
}

// A drawing window's stand-in: records the commands it is sent; answers the
// close of all drawings as told.
LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) Log("child", LOWORD(w));
    if (m == WM_CLOSE && w == 100) {
        if (g_childRefuses) {
            *reinterpret_cast<int*>(l) = 1;
            return 0;
        }
        if (g_childSaves) g_savedThisSession = 1;  // saved at its close question
        SendMessageA(GetParent(h), WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
        return 0;
    }
    return DefMDIChildProcA(h, m, w, l);
}

void PumpFor(DWORD ms) {
    ULONGLONG end = GetTickCount64() + ms;
    MSG msg;
    while (GetTickCount64() < end) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        strcpy(g_mainWndClassName, "KvFrameUnderTest");
        g_cadSystemTestHooks.quietMessageBoxes = true;
        g_log.clear();
        g_execResult = 1;
        g_interruptResult = 1;
        g_basicResult = 1;
        g_fakeView = nullptr;
        g_commandView = 0;
        g_childRefuses = 0;
        g_childSaves = 0;
        g_savedThisSession = 0;
        g_moduleCmdRunning = 0;
        m_savedRouter = CMainFrame::s_router;
        CMainFrame::s_router = {FakeActiveView, RecordInterrupt, RecordBasic, FakeIsCommandView};
        m_frame = new CMainFrame();
        RECT rc = {0, 0, 1000, 800};
        ASSERT_NE(nullptr, m_frame->CreateEx(nullptr, &rc));
        m_hWnd = m_frame->m_hWnd;
        MSG msg;
        while (PeekMessageA(&msg, m_hWnd, CWM_RESTORE_LAYOUT, CWM_RESTORE_LAYOUT, PM_REMOVE)) {
        }
        g_frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameHook)));
    }
    void TearDown() override {
        if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
        delete m_frame;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        CMainFrame::s_router = m_savedRouter;
        g_cadSystemTestHooks = CadSystemTestHooks();
        g_moduleCmdRunning = 0;
        g_appClosing = 0;
        g_bootSwitchText[0] = g_bootKey[0] = '\0';
        g_mainWndClassName[0] = '\0';
    }
    HWND AddChild() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ChildProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KvRecordingChild";
        RegisterClassA(&wc);
        return CreateWindowExA(WS_EX_MDICHILD, "KvRecordingChild", "child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               0, 0, 200, 200, m_frame->m_hWndClient, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    bool TakeClosePosted() {
        MSG msg;
        return PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
    }
    CMainFrame* m_frame = nullptr;
    HWND m_hWnd = nullptr;
    CMainFrame::RouterTargets m_savedRouter;
};

}  // namespace

// The router sends each id range to its place: the executor for 4000-39999
// (while the host interface is enabled), the interrupt commands for 1200-1500
// (1229 only while it is enabled), the basic operations for 3000-3999, the active drawing window for
// everything else; with no drawing open, ids of 5000 and above are consumed
// except the pane toggles, the version and the status bar.
TEST_F(MainFrameTest, RouterSendsEachRangeToItsPlace) {
    HWND child = AddChild();
    ASSERT_NE(nullptr, child);
    struct Case {
        UINT id;
        bool drawing;
        int enabled;
        std::vector<std::string> expected;
    } cases[] = {
        {4000, false, 1, {"exec 4000"}},
        {4001, false, 1, {"exec 4001"}},
        {4999, false, 1, {"exec 4999"}},
        {5000, false, 1, {}},
        {39999, false, 1, {}},
        {59392, false, 1, {}},
        {5000, true, 1, {"exec 5000"}},
        {39999, true, 1, {"exec 39999"}},
        {4000, false, 0, {}},
        {39999, true, 0, {}},
        {1229, false, 1, {"int 1229"}},
        {1229, false, 0, {}},
        {1200, false, 1, {"int 1200"}},
        {1500, false, 1, {"int 1500"}},
        {3000, false, 1, {"basic 3000"}},
        {3999, false, 1, {"basic 3999"}},
        {1000, false, 1, {"child 1000"}},
        {1501, false, 1, {"child 1501"}},
        {2999, false, 1, {"child 2999"}},
        {40000, false, 1, {"child 40000"}},
        {40000, false, 1, {"child 40000"}},
        {41000, true, 1, {"child 41000"}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        g_fakeView = c.drawing ? child : nullptr;
        m_frame->m_sysCmd.m_bEnabled = c.enabled;
        SendMessageA(m_hWnd, WM_COMMAND, c.id, 0);
        EXPECT_EQ(c.expected, g_log) << "id " << c.id << (c.drawing ? " with" : " without") << " a drawing";
    }
    m_frame->m_sysCmd.m_bEnabled = 1;
}

// Unhandled results go on to the frame's own handlers; an executor that does
// not take an id while the frame is hidden closes the frame.
TEST_F(MainFrameTest, RouterFallsBackToFrameHandlers) {
    struct Case {
        UINT id;
        LRESULT execResult;
        int interruptResult;
        int basicResult;
        bool visible;
        bool closePosted;
    } cases[] = {
        {4050, 1, 1, 1, false, false},
        {4050, 0, 1, 1, false, true},   // hidden frame: closed
        {4050, 0, 1, 1, true, false},   // shown: the handlers see it
        {4006, 0, 1, 1, true, true},    // OnExit
        {1200, 1, 0, 1, true, false},
    };
    for (const Case& c : cases) {
        g_execResult = c.execResult;
        g_interruptResult = c.interruptResult;
        g_basicResult = c.basicResult;
        ShowWindow(m_hWnd, c.visible ? SW_SHOWNOACTIVATE : SW_HIDE);
        TakeClosePosted();
        SendMessageA(m_hWnd, WM_COMMAND, c.id, 0);
        EXPECT_EQ(c.closePosted, TakeClosePosted()) << c.id;
    }
}

// The pane toggles pass without a drawing and hide and show their pane.
TEST_F(MainFrameTest, PaneTogglesWithoutDrawing) {
    struct Case {
        UINT id;
        CDockPane* pane;
    } cases[] = {{40000, &m_frame->m_cmdPane1},
                 {40001, &m_frame->m_toolPane},
                 {40002, &m_frame->m_appPane},
                 {40003, &m_frame->m_cmdPane2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.pane->IsPaneVisible()) << c.id;
        SendMessageA(m_hWnd, WM_COMMAND, c.id, 0);
        EXPECT_FALSE(c.pane->IsPaneVisible()) << c.id;
        EXPECT_FALSE(IsWindowVisible(*c.pane)) << c.id;
        SendMessageA(m_hWnd, WM_COMMAND, c.id, 0);
        EXPECT_TRUE(c.pane->IsPaneVisible()) << c.id;
        EXPECT_TRUE(c.pane->IsDocked()) << c.id << " shown again where it was docked";
    }
}

// The program's start command ("AUTOCMD" or a viewer command) passes once
// although no drawing is open yet.
TEST_F(MainFrameTest, StartCommandPassesOnceWithoutDrawing) {
    GetCadSystem().m_nPendingStartCmd = 20027;
    SendMessageA(m_hWnd, WM_COMMAND, 20027, 0);
    SendMessageA(m_hWnd, WM_COMMAND, 20027, 0);
    EXPECT_EQ(std::vector<std::string>{"exec 20027"}, g_log);
}

// The exit command of the start switches ("DESTROY") reaches the executor
// once every drawing has closed, with the switches and "/Save1" when a drawing
// was saved (also at the close's own question), else "/Save0"; no drawing is
// left open then, yet the router lets it pass. A close that a drawing refuses
// sends nothing.
TEST_F(MainFrameTest, ExitCommandFollowsTheClosedDrawings) {
    char exe[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string ini(exe, n);
    ini = ini.substr(0, ini.find_last_of('.')) + ".ini";
    ASSERT_TRUE(WritePrivateProfileStringA("DESTROY", "/A/NUM", "7001", ini.c_str()));
    struct Case {
        const char* name;
        bool drawing, saves;
        const char* expected;
    } cases[] = {
        {"no drawing", false, false, "exec 7001 -a12/Save0"},
        {"drawing closed unsaved", true, false, "exec 7001 -a12/Save0"},
        {"drawing saved at its close", true, true, "exec 7001 -a12/Save1"},
    };
    for (const Case& c : cases) {
        if (!IsWindow(m_hWnd)) {
            TearDown();
            SetUp();
        }
        strcpy(g_bootKey, "/A/NUM");
        strcpy(g_bootSwitchText, "-a12");
        g_savedThisSession = 0;
        g_childSaves = c.saves;
        if (c.drawing) {
            ASSERT_NE(nullptr, AddChild()) << c.name;
            // A drawing kept open: the program stays and nothing is sent.
            g_childRefuses = 1;
            SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
            EXPECT_TRUE(IsWindow(m_hWnd)) << c.name;
            EXPECT_TRUE(g_log.empty()) << c.name;
            EXPECT_STREQ("-a12", g_bootSwitchText) << c.name;
            g_childRefuses = 0;
        }
        SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(std::vector<std::string>{c.expected}, g_log) << c.name;
        EXPECT_FALSE(IsWindow(m_hWnd)) << c.name;
    }
    DeleteFileA(ini.c_str());
}

// A close while a module command runs asks it to end, and closes once it has;
// a command that never ends does not keep the close going for ever.
TEST_F(MainFrameTest, CloseWaitsForRunningCommandWithinBounds) {
    g_moduleCmdRunning = 1;
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(m_hWnd));
    EXPECT_EQ("abort", g_log.front());
    g_moduleCmdRunning = 0;  // the command ended
    PumpFor(400);
    EXPECT_FALSE(IsWindow(m_hWnd));
}

TEST_F(MainFrameTest, CloseRetriesAreBounded) {
    g_moduleCmdRunning = 1;
    g_cadSystemTestHooks.quietAnswer = IDNO;
    for (int i = 0; i <= kMaxCloseRetries; ++i) SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    // The last request asked the user instead of retrying: no retry is pending.
    PumpFor(300);
    EXPECT_TRUE(IsWindow(m_hWnd));
    g_log.clear();
    PumpFor(300);
    EXPECT_TRUE(g_log.empty()) << "still retrying";
    // Asked again and answered yes: the frame closes without the command.
    g_cadSystemTestHooks.quietAnswer = IDYES;
    for (int i = 0; i <= kMaxCloseRetries; ++i) SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    PumpFor(300);
    EXPECT_FALSE(IsWindow(m_hWnd));
}

// At the end of the session the normal close road runs: a drawing that is kept
// open refuses the end of the session; otherwise the frame goes.
TEST_F(MainFrameTest, QueryEndSessionRunsTheCloseRoad) {
    AddChild();
    g_childRefuses = 1;
    EXPECT_EQ(FALSE, SendMessageA(m_hWnd, WM_QUERYENDSESSION, 0, 0));
    EXPECT_TRUE(IsWindow(m_hWnd));
    EXPECT_EQ(0, g_appClosing);
    g_childRefuses = 0;
    EXPECT_EQ(TRUE, SendMessageA(m_hWnd, WM_QUERYENDSESSION, 0, 0));
    EXPECT_FALSE(IsWindow(m_hWnd));
}

namespace {
HDROP MakeDrop(const std::vector<std::string>& files) {
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& f : files) size += f.size() + 1;
    HGLOBAL mem = GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(mem));
    drop->pFiles = sizeof(DROPFILES);
    char* p = reinterpret_cast<char*>(drop + 1);
    for (const std::string& f : files) {
        memcpy(p, f.c_str(), f.size() + 1);
        p += f.size() + 1;
    }
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}
}  // namespace

// Dropped files are opened in order; the drop is finished on every road, also
// when the locked command view refuses it.
TEST_F(MainFrameTest, DroppedFilesAreOpenedAndTheDropFinished) {
    HWND child = AddChild();
    struct Case {
        bool locked;
        std::vector<std::string> expected;
    } cases[] = {
        {false, {"open C:\\a.tcf", "open C:\\b.tcf", "abort"}},  // the abort is posted
        {true, {}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        g_fakeView = child;
        g_commandView = c.locked;
        HDROP drop = MakeDrop({"C:\\a.tcf", "C:\\b.tcf"});
        SendMessageA(m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        PumpFor(50);
        EXPECT_EQ(c.expected, g_log);
        EXPECT_EQ(static_cast<UINT>(GMEM_INVALID_HANDLE), GlobalFlags(drop)) << "the drop was not finished";
    }
}

// A second instance hands a command line too long for a global atom over by
// WM_COPYDATA: the running frame ends the waiting command and opens every
// drawing the line names, paths with blanks included.
TEST_F(MainFrameTest, LongHandedOverLineReachesTheOpenRoad) {
    testutil::TempDir dir;
    const std::string folder = dir.File("my drawings " + std::string(120, 'f'));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string a = folder + "\\floor 1.tcf", b = folder + "\\floor 2.tcf";
    ASSERT_TRUE(testutil::WriteFileBytes(a, "x"));
    ASSERT_TRUE(testutil::WriteFileBytes(b, "x"));
    const std::string line = "\"" + a + "\" \"" + b + "\"";
    ASSERT_GT(line.size(), 255u);

    COPYDATASTRUCT cds = {};
    cds.dwData = kCopyDataCmdLine;
    cds.cbData = static_cast<DWORD>(line.size() + 1);
    cds.lpData = const_cast<char*>(line.c_str());
    EXPECT_EQ(TRUE, SendMessageA(m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
    EXPECT_EQ((std::vector<std::string>{"abort", "open " + a, "open " + b}), g_log);

    // Data of another kind is not a command line.
    g_log.clear();
    cds.dwData = kCopyDataCmdLine + 1;
    EXPECT_EQ(FALSE, SendMessageA(m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
    EXPECT_TRUE(g_log.empty());
    DeleteFileA(a.c_str());
    DeleteFileA(b.c_str());
    RemoveDirectoryA(folder.c_str());
}

// The frame's parts: the menu bar carries menu 128, the four panes are docked
// at their first places, and the pane windows answer CWM_GET_PANE_WINDOW.
TEST_F(MainFrameTest, FramePartsAndFirstLayout) {
    HMENU menu = m_frame->m_cmdBar.GetMenu();
    ASSERT_NE(nullptr, menu);
    HMENU resource = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
    ASSERT_EQ(GetMenuItemCount(resource), GetMenuItemCount(menu));
    EXPECT_EQ(GetMenuItemCount(resource), SendMessageA(m_frame->m_cmdBar, TB_BUTTONCOUNT, 0, 0));
    DestroyMenu(resource);
    EXPECT_EQ(nullptr, GetMenu(m_hWnd)) << "the menu lives on the command bar";

    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    m_frame->UpdateLayout();
    RECT cmd1 = m_frame->m_cmdPane1.GetWindowRect(), cmd2 = m_frame->m_cmdPane2.GetWindowRect();
    RECT tool = m_frame->m_toolPane.GetWindowRect(), app = m_frame->m_appPane.GetWindowRect();
    RECT client = m_frame->GetWindowRect();
    EXPECT_LT(cmd1.bottom, cmd2.top) << "command panes on opposite edges";
    EXPECT_EQ(tool.left, app.left) << "tool and application panes share one bar";
    EXPECT_LT(tool.top, app.top);
    EXPECT_EQ(200, tool.right - tool.left);
    EXPECT_LT(tool.right, client.right);

    struct Pane {
        WPARAM which;
        HWND expected;
    } panes[] = {{0, m_frame->m_cmdPane1.GetPanelWnd()},
                 {1, m_frame->m_toolPane.GetPanelWnd()},
                 {2, m_frame->m_appPane.GetPanelWnd()},
                 {3, nullptr}};
    for (const Pane& p : panes)
        EXPECT_EQ(p.expected, reinterpret_cast<HWND>(SendMessageA(m_hWnd, CWM_GET_PANE_WINDOW, p.which, 0)));
}

namespace {

// The user's layout file, put back as it was after a test.
class LayoutFileGuard {
public:
    LayoutFileGuard() : m_path(CMainFrame::GetLayoutFilePath(1)) {
        m_had = GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (m_had) m_bytes = testutil::ReadFileBytes(m_path);
        DeleteFileA(m_path.c_str());
        m_windowSz = GetCadSystem().m_setup.bWindowSz;
    }
    ~LayoutFileGuard() {
        if (m_had) testutil::WriteFileBytes(m_path, m_bytes);
        else DeleteFileA(m_path.c_str());
        GetCadSystem().m_setup.bWindowSz = m_windowSz;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path, m_bytes;
    bool m_had = false;
    int m_windowSz = 0;
};

}  // namespace

// With "bWindowSz" on, the close writes the layout file; the next frame starts
// from it: a pane hidden at the close stays hidden and keeps where it was
// docked, a pane's width comes back, and the frame's placement too.
TEST_F(MainFrameTest, LayoutSavedAtCloseAndRestored) {
    LayoutFileGuard guard;
    GetCadSystem().m_setup.bWindowSz = 1;
    SetWindowPos(m_hWnd, nullptr, 10, 20, 900, 700, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_frame->BuildLayoutState();
    m_frame->m_appPane.m_cx = 250;
    m_frame->UpdateLayout();
    SendMessageA(m_hWnd, WM_COMMAND, 40001, 0);  // hide the tool pane
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(m_hWnd));
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(guard.Path().c_str())) << "no layout file";
    std::string text = testutil::ReadFileBytes(guard.Path());
    for (const char* name : {"DfdockPos0", "DfdockPos3", "MDIWinMaximized", "SM_CXSCREEN", "placement",
                             "Wnd-0xffffffff", "Wnd-0xfffffffe", "band0"})
        EXPECT_NE(std::string::npos, text.find(name)) << name;

    CMainFrame next;
    RECT rc = {0, 0, 800, 600};
    ASSERT_NE(nullptr, next.CreateEx(nullptr, &rc));
    MSG msg;
    while (PeekMessageA(&msg, next.m_hWnd, CWM_RESTORE_LAYOUT, CWM_RESTORE_LAYOUT, PM_REMOVE)) {
    }
    EXPECT_EQ(250, next.m_appPane.GetWindowRect().right - next.m_appPane.GetWindowRect().left)
        << "the recorded width is the first width";
    ASSERT_TRUE(next.RestoreLayout());
    EXPECT_FALSE(next.m_toolPane.IsPaneVisible());
    EXPECT_TRUE(next.m_appPane.IsDocked());
    EXPECT_TRUE(next.m_cmdPane1.IsDocked());
    EXPECT_EQ(static_cast<uint32_t>(kDockLeft), next.m_toolPane.m_lastDocked.Side())
        << "the hidden pane keeps where it was docked";
    SendMessageA(next.m_hWnd, WM_COMMAND, 40001, 0);
    EXPECT_TRUE(next.m_toolPane.IsDocked());
    EXPECT_EQ(static_cast<uint32_t>(kDockLeft), next.m_toolPane.m_side);
    WINDOWPLACEMENT wp = {sizeof wp};
    GetWindowPlacement(next.m_hWnd, &wp);
    EXPECT_EQ(10, wp.rcNormalPosition.left);
    EXPECT_EQ(900, wp.rcNormalPosition.right - wp.rcNormalPosition.left);
    DestroyWindow(next.m_hWnd);
}

// A frame closed maximized comes back maximized from the layout file with the whole of its client
// area on screen (nothing of it left showing the desktop), and restoring it gives back the normal
// placement it had before it was maximized.
TEST_F(MainFrameTest, MaximizedLayoutComesBackWhollyOnScreen) {
    LayoutFileGuard guard;
    GetCadSystem().m_setup.bWindowSz = 1;
    SetWindowPos(m_hWnd, nullptr, 10, 20, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    m_frame->BuildLayoutState();
    CWindowStateManager::ShowMaximized(m_hWnd);
    EXPECT_TRUE(IsZoomed(m_hWnd));
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(m_hWnd));

    ASSERT_TRUE(testutil::MarkDesktop()) << "the screen keeps no painting outside windows";
    CMainFrame next;
    RECT rc = {0, 0, 800, 600};
    ASSERT_NE(nullptr, next.CreateEx(nullptr, &rc));  // hidden, as at start-up
    MSG msg;
    while (PeekMessageA(&msg, next.m_hWnd, CWM_RESTORE_LAYOUT, CWM_RESTORE_LAYOUT, PM_REMOVE)) {
    }
    ASSERT_TRUE(next.RestoreLayout());
    EXPECT_TRUE(IsZoomed(next.m_hWnd));
    RECT client = {};
    GetClientRect(next.m_hWnd, &client);
    MapWindowPoints(next.m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    int marked = -1;
    for (ULONGLONG end = GetTickCount64() + 10000; marked != 0 && GetTickCount64() < end;) {
        PumpFor(50);
        marked = testutil::ScreenCapture().MarkedPixels(client);
    }
    EXPECT_EQ(0, marked) << "pixels of the client area show the desktop";

    ShowWindow(next.m_hWnd, SW_RESTORE);
    WINDOWPLACEMENT wp = {sizeof wp};
    GetWindowPlacement(next.m_hWnd, &wp);
    EXPECT_EQ(10, wp.rcNormalPosition.left);
    EXPECT_EQ(20, wp.rcNormalPosition.top);
    EXPECT_EQ(700, wp.rcNormalPosition.right - wp.rcNormalPosition.left);
    EXPECT_EQ(500, wp.rcNormalPosition.bottom - wp.rcNormalPosition.top);
    DestroyWindow(next.m_hWnd);
}

// A layout saved on a screen of another size comes back scaled by the ratio of
// the work areas; a saved screen width of 0 or below (an edited or damaged
// file) counts as missing and leaves the width as it was saved.
TEST_F(MainFrameTest, LayoutScaledToOtherScreen) {
    LayoutFileGuard guard;
    GetCadSystem().m_setup.bWindowSz = 1;
    SetWindowPos(m_hWnd, nullptr, 10, 20, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_frame->BuildLayoutState();
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    const int work = CWindowStateManager::WorkAreaSize().cx;
    struct Case {
        int savedCx;
        double width;
    } cases[] = {
        {work / 2, 400.0 * work / (work / 2)},
        {0, 400.0},
        {-1280, 400.0},
    };
    for (const Case& c : cases) {
        {
            CStgXML stg;
            ASSERT_TRUE(SUCCEEDED(stg.Load(guard.Path().c_str(), "config", "Msxml2.FreeThreadedDOMDocument")));
            CStgXML general;
            ASSERT_EQ(0, general.OpenSection(stg, "General", IStorge::kModeWrite));
            general.SetBytes("SM_CXSCREEN", &c.savedCx, sizeof c.savedCx);
            ASSERT_TRUE(SUCCEEDED(stg.Save(guard.Path().c_str())));
        }
        CMainFrame next;
        RECT rc = {0, 0, 800, 600};
        ASSERT_NE(nullptr, next.CreateEx(nullptr, &rc));
        ASSERT_TRUE(next.RestoreLayout());
        WINDOWPLACEMENT wp = {sizeof wp};
        GetWindowPlacement(next.m_hWnd, &wp);
        EXPECT_NEAR(c.width, wp.rcNormalPosition.right - wp.rcNormalPosition.left, 2) << c.savedCx;
        EXPECT_EQ(300, wp.rcNormalPosition.bottom - wp.rcNormalPosition.top) << c.savedCx;
        DestroyWindow(next.m_hWnd);
    }
}

// With "bWindowSz" off nothing is written.
TEST_F(MainFrameTest, NoLayoutWrittenWhenOff) {
    LayoutFileGuard guard;
    GetCadSystem().m_setup.bWindowSz = 0;
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    m_frame->BuildLayoutState();
    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(guard.Path().c_str()));
}

namespace {

// The frame's command bar as it stands now, once the frame has gone idle (it brings the bar up to
// date with the maximised drawing window then).
testutil::CommandBarLayout IdleBar(CMainFrame& frame) {
    frame.OnIdle();
    PumpFor(20);
    return testutil::ReadCommandBar(GetCurrentProcess(), frame.m_cmdBar);
}

// What the open system menu showed: its menu and where it stood; the menu is closed then.
HMENU g_openedMenu = nullptr;
RECT g_openedMenuRect = {};
void CALLBACK NoteOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    static int ticks = 0;
    HWND menu = FindWindowA("#32768", nullptr);
    if ((!menu || !IsWindowVisible(menu)) && ++ticks < 100) return;
    ticks = 0;
    KillTimer(nullptr, timer);
    if (menu) {
        g_openedMenu = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
        GetWindowRect(menu, &g_openedMenuRect);
    }
    EndMenu();
}

}  // namespace

// While a drawing window is maximised, its minimise, restore and close buttons stand at the right
// end of the command bar, under the frame's own caption buttons, its icon at the left end, and
// the menu titles keep their widths and gaps, moved right by the icon alone: when it is
// maximised, when the frame gets narrower, when a second drawing is maximised, when the first is
// chosen again from the window menu, and when the maximised one is closed. Restored, the bar is
// as it was.
TEST_F(MainFrameTest, AMaximizedDrawingsButtonsStandAtTheBarsRightEnd) {
    SetWindowPos(m_hWnd, nullptr, 0, 0, 1200, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    const HWND client = m_frame->m_hWndClient;
    const HWND first = AddChild();
    ASSERT_NE(nullptr, first);
    g_fakeView = first;  // a drawing is open: the router passes the window menu's commands on
    const testutil::CommandBarLayout restored = IdleBar(*m_frame);
    ASSERT_LT(2u, restored.titles.size());
    ASSERT_TRUE(IsRectEmpty(&restored.close)) << "no drawing is maximised";

    HWND second = nullptr;
    const struct Step {
        const char* what;
        std::function<HWND()> act;  // the drawing maximised afterwards
    } steps[] = {
        {"the first drawing maximised",
         [&] {
             SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(first), 0);
             return first;
         }},
        {"the frame made narrower",
         [&] {
             SetWindowPos(m_hWnd, nullptr, 0, 0, 850, 700, SWP_NOZORDER | SWP_NOMOVE);
             return first;
         }},
        {"a second drawing maximised",
         [&] {
             second = AddChild();
             SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second), 0);
             return second;
         }},
        {"the first chosen from the window menu",
         [&] {
             SendMessageA(m_hWnd, WM_COMMAND, GetDlgCtrlID(first), 0);
             return first;
         }},
        {"the maximised drawing closed",
         [&] {
             SendMessageA(first, WM_CLOSE, 0, 0);
             return second;
         }},
    };
    for (const Step& step : steps) {
        const HWND maximized = step.act();
        const testutil::CommandBarLayout bar = IdleBar(*m_frame);
        ASSERT_EQ(maximized, m_frame->m_cmdBar.GetMaximizedChild()) << step.what;
        ASSERT_TRUE(IsZoomed(maximized)) << step.what;
        EXPECT_EQ("", testutil::MaximizedBarFaults(restored, bar)) << step.what;
    }

    SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(second), 0);
    const testutil::CommandBarLayout again = IdleBar(*m_frame);
    EXPECT_TRUE(IsRectEmpty(&again.icon) && IsRectEmpty(&again.close)) << "the drawing's buttons are gone";
    ASSERT_EQ(restored.titles.size(), again.titles.size());
    for (size_t i = 0; i < again.titles.size(); ++i)
        EXPECT_TRUE(EqualRect(&restored.titles[i], &again.titles[i])) << "title " << i << " is back in place";
}

// The buttons of a maximised drawing work as those of its caption: the icon opens the drawing's
// system menu below itself, restore restores the drawing, minimise minimises it, close closes it.
TEST_F(MainFrameTest, AMaximizedDrawingsButtonsOnTheBarWork) {
    SetWindowPos(m_hWnd, nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
    const HWND client = m_frame->m_hWndClient;
    const HWND bar = m_frame->m_cmdBar;
    auto click = [bar](const RECT& button) {
        const LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(bar, WM_LBUTTONUP, 0, at);
        PumpFor(50);
    };
    const struct Case {
        const char* button;
        RECT testutil::CommandBarLayout::*rect;
        std::function<bool(HWND)> done;
    } cases[] = {
        {"restore", &testutil::CommandBarLayout::restore, [](HWND d) { return !IsZoomed(d) && !IsIconic(d); }},
        {"minimise", &testutil::CommandBarLayout::minimize, [](HWND d) { return IsIconic(d) != FALSE; }},
        {"close", &testutil::CommandBarLayout::close, [](HWND d) { return !IsWindow(d); }},
    };
    for (const Case& c : cases) {
        const HWND drawing = AddChild();
        ASSERT_NE(nullptr, drawing);
        SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(drawing), 0);
        const testutil::CommandBarLayout before = IdleBar(*m_frame);
        ASSERT_FALSE(IsRectEmpty(&(before.*c.rect))) << c.button;
        click(before.*c.rect);
        EXPECT_TRUE(c.done(drawing)) << c.button;
        if (IsWindow(drawing)) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(drawing), 0);
    }

    const HWND drawing = AddChild();
    ASSERT_NE(nullptr, drawing);
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(drawing), 0);
    const testutil::CommandBarLayout bar1 = IdleBar(*m_frame);
    ASSERT_FALSE(IsRectEmpty(&bar1.icon));
    g_openedMenu = nullptr;
    SetTimer(nullptr, 0, 50, NoteOpenMenu);
    click(bar1.icon);
    EXPECT_EQ(GetSystemMenu(drawing, FALSE), g_openedMenu) << "the icon opens the drawing's system menu";
    POINT below = {bar1.icon.left, bar1.icon.bottom};
    ClientToScreen(bar, &below);
    EXPECT_EQ(below.x, g_openedMenuRect.left);
    EXPECT_EQ(below.y, g_openedMenuRect.top);
    EXPECT_TRUE(IsZoomed(drawing)) << "a closed menu leaves the drawing as it was";
}
