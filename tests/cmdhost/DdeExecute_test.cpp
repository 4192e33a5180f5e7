// Execute strings of DDE clients handed to the main window with CWM_DDE_EXECUTE, on a real frame
// with drawing windows: what each handler posts, sends and opens.
#include "cmdhost/WaitFixture.h"

#include <string>
#include <vector>

#include "cmdhost/DdeServer.h"
#include "cmdhost/InterruptCmdRun.h"
#include "common/MainWindows.h"
#include "core/SysParam.h"
#include "core/MsgText.h"
#include "engine/EngineFixture.h"
#include "core/NewDrawingWindow.h"
#include "view/ViewList.h"


namespace {

// One message the handlers post to the main window; text is the argument of CWM_EXEC_COMMAND.
struct Posted {
    UINT msg;
    WPARAM wParam;
    std::string text;
    const char* address;
};

// The wait tests' frame: the program's main window, with one drawing open.
class DdeExecuteTest : public waittest::WaitFixture {
protected:
    void SetUp() override
    {
        WaitFixture::SetUp();
        ASSERT_EQ(m_main, GetMainWnd());
        g_ddePending = 0;
        g_ddeText[0] = '\0';
    }
    void TearDown() override
    {
        Taken();
        g_ddePending = 0;
        g_ddeText[0] = '\0';
        WaitFixture::TearDown();
    }

    HWND Main() const { return m_main; }
    LRESULT Execute(const std::string& text)
    {
        return SendMessageA(m_main, CWM_DDE_EXECUTE, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Delivers what is left after the handlers' own posts were taken.
    void Pump()
    {
        Taken();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    HWND NewDrawing()
    {
        HWND view = CreateNewDrawingWindow(m_main, 0, nullptr, nullptr);
        if (PDBINFO* r = GetViewInfo(view))
            r->modified = 0;
        return view;
    }

    // Takes the messages the handlers post off the frame's queue before they run.
    std::vector<Posted> Taken()
    {
        std::vector<Posted> taken;
        MSG msg;
        for (UINT kind : {CWM_EXEC_COMMAND, CWM_MAXIMIZE_VIEW, CWM_MINIMIZE_MAIN, CWM_VIEW_FIT_PAPER, CWM_MAIN_TO_FRONT})
            while (PeekMessageA(&msg, Main(), kind, kind, PM_REMOVE)) {
                const char* text = reinterpret_cast<const char*>(msg.lParam);
                taken.push_back({msg.message, msg.wParam, kind == CWM_EXEC_COMMAND && text ? text : "", text});
            }
        return taken;
    }

    // A saved, empty drawing under a name with spaces and parentheses.
    std::string SavedDrawing()
    {
        const std::string path = m_dir.File("site (B) 2.tcf");
        enginetest::Db db;
        int flags = 0;
        EXPECT_EQ(1, MZioSaveFileOfCWX(path.c_str(), &db, &flags));
        return path;
    }

    int EnableFlag() { return static_cast<int>(SendMessageA(m_main, CWM_CMD_ENABLE, 1, 0)); }

    testutil::TempDir m_dir;
};

}  // namespace

// Every prefix with what it posts, and the texts refused with nothing posted.
TEST_F(DdeExecuteTest, PrefixesPostTheirMessagesAndRefusalsPostNothing)
{
    const std::string arg259(259, 'a');
    struct Case {
        std::string text;
        LRESULT result;
        UINT msg;   // 0: nothing posted
        WPARAM id;
        std::string argument;
    } cases[] = {
        {"{ExecCmd(4000)}", 1, CWM_EXEC_COMMAND, 4000, ""},
        {"{ExecCmd(39999,a(b,c)d,e)x)}", 1, CWM_EXEC_COMMAND, 39999, "a(b,c)d,e)x"},
        {"{ExecCmd(5101," + arg259 + ")}", 1, CWM_EXEC_COMMAND, 5101, arg259},
        {"{ZWinMaxDsp}", 1, CWM_MAXIMIZE_VIEW, 0, ""},
        {"{ShowIcon}", 1, CWM_MINIMIZE_MAIN, 0, ""},
        {"{ShowQ}xyz", 1, CWM_VIEW_FIT_PAPER, 0, ""},
        {"{ShowWin}", 1, CWM_MAIN_TO_FRONT, 0, ""},
        {"{ExecCmd(3999)}", 0, 0, 0, ""},
        {"{ExecCmd(40000)}", 0, 0, 0, ""},
        {"{ExecCmd(abc)}", 0, 0, 0, ""},
        {"{ExecCmd(99999999999)}", 0, 0, 0, ""},
        {"{ExecCmd(004000)}", 0, 0, 0, ""},
        {"{ExecCmd(5101,abc", 0, 0, 0, ""},
        {"{ExecCmd(5101," + arg259 + "a)}", 0, 0, 0, ""},
        {"{execcmd(4000)}", 0, 0, 0, ""},
        {"{Bogus}", 0, 0, 0, ""},
        {"", 0, 0, 0, ""},
        {"{FM9002()", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, Execute(c.text)) << c.text;
        const std::vector<Posted> posted = Taken();
        if (!c.msg) {
            EXPECT_TRUE(posted.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(1u, posted.size()) << c.text;
        EXPECT_EQ(c.msg, posted[0].msg) << c.text;
        EXPECT_EQ(c.id, posted[0].wParam) << c.text;
        EXPECT_EQ(c.argument, posted[0].text) << c.text;
    }
}

// Two executes handled before either posted command runs: each command keeps its own argument.
TEST_F(DdeExecuteTest, EachPostedCommandKeepsItsOwnArgument)
{
    EXPECT_EQ(1, Execute("{ExecCmd(5101,first)}"));
    EXPECT_EQ(1, Execute("{ExecCmd(5102,second)}"));
    const std::vector<Posted> posted = Taken();
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ("first", posted[0].text);
    EXPECT_EQ("second", posted[1].text);
    EXPECT_NE(posted[0].address, posted[1].address);
}

// "{DDEPUT(" hands the whole text to the waiting command; a text longer than its buffer is
// refused and the previous text stays.
TEST_F(DdeExecuteTest, DdePutRaisesTheEventWithTheWholeText)
{
    EXPECT_EQ(1, Execute("{DDEPUT(abc)}"));
    EXPECT_STREQ("{DDEPUT(abc)}", g_ddeText);
    EXPECT_EQ(1, g_ddePending);
    EXPECT_EQ(PEV_DDEGET, g_cmdEvent.event);

    g_cmdEvent.event = 0;
    g_ddePending = 0;
    EXPECT_EQ(0, Execute("{DDEPUT(" + std::string(300, 'x') + ")}"));
    EXPECT_EQ(0, Execute("{DDEPUT(" + std::string(kDdeTextSize - 8, 'x')));
    EXPECT_STREQ("{DDEPUT(abc)}", g_ddeText);
    EXPECT_EQ(0, g_ddePending);
    EXPECT_EQ(0, g_cmdEvent.event);
    const std::string fits = "{DDEPUT(" + std::string(kDdeTextSize - 9, 'y');
    EXPECT_EQ(1, Execute(fits));
    EXPECT_EQ(fits, g_ddeText);
}

// "{Open(" opens a drawing whose quoted name holds spaces and parentheses; sent again it brings
// that window to the front instead of opening a second one. A name longer than the name buffer
// is refused.
TEST_F(DdeExecuteTest, OpenOpensOnceThenActivates)
{
    const std::string path = SavedDrawing();
    EXPECT_EQ(1, Execute("{Open(\"" + path + "\")}"));
    HWND opened = FindNewestViewOfDrawing(path.c_str(), nullptr);
    ASSERT_NE(nullptr, opened);
    char title[MAX_PATH] = {};
    GetWindowTextA(GetParent(opened), title, sizeof title);
    EXPECT_NE(nullptr, strstr(title, "site (B) 2")) << title;

    HWND other = NewDrawing();
    Pump();
    ASSERT_EQ(other, GetActiveView());
    EXPECT_EQ(1, Execute("{Open(" + path + ")}"));
    Pump();
    EXPECT_EQ(opened, GetActiveView());
    int views = 0;
    for (HWND v = GetActiveView(); v; v = GetNextView(v))
        views += FindNewestViewOfDrawing(path.c_str(), nullptr) == v ? 1 : 0;
    EXPECT_EQ(1, views);

    EXPECT_EQ(0, Execute("{Open(\"" + m_dir.Path() + "\\" + std::string(700, 'n') + ".tcf\")}"));
}

// "{FM9002(" brings the drawing up and posts 9002 with an empty argument; the enable flag is set
// again afterwards, and a running interrupt command's flag is left to it.
TEST_F(DdeExecuteTest, Fm9002OpensTheDrawingAndPostsItsCommand)
{
    const std::string path = SavedDrawing();
    g_interruptActive = 1;
    EXPECT_EQ(1, Execute("{FM9002(" + path + ")}"));
    EXPECT_EQ(1, g_interruptActive);
    g_interruptActive = 0;
    EXPECT_NE(nullptr, FindNewestViewOfDrawing(path.c_str(), nullptr));
    EXPECT_EQ(1, EnableFlag());
    std::vector<Posted> posted = Taken();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(static_cast<UINT>(CWM_EXEC_COMMAND), posted[0].msg);
    EXPECT_EQ(9002u, posted[0].wParam);
    EXPECT_EQ("", posted[0].text);

    // Sent again while it is open: activated, not opened twice.
    HWND opened = FindNewestViewOfDrawing(path.c_str(), nullptr);
    NewDrawing();
    Pump();
    EXPECT_EQ(1, Execute("{FM9002(" + path + ")}"));
    Taken();
    Pump();
    EXPECT_EQ(opened, GetActiveView());
    EXPECT_EQ(0, Execute("{FM9002(" + std::string(700, 'n') + ")}"));
    EXPECT_TRUE(Taken().empty());
}

// A DDEML start that fails shows message 1006 once for each instance; the program runs on
// without DDE and the client's messages fail cleanly.
TEST(DdeStartTest, FailedStartShowsTheMessageOnceForEachInstance)
{
    StopDdeServer(nullptr);
    ExitDdeClient(nullptr);
    testutil::BoxAnswerer answerer(g_sysParam.TT[0] ? g_sysParam.TT : "???");
    g_ddeTestHooks.failInitialize = true;
    EXPECT_EQ(0, StartDdeServer(nullptr));
    EXPECT_EQ(0, InitDdeClient(nullptr));
    g_ddeTestHooks.failInitialize = false;
    const std::vector<std::string> texts = answerer.Texts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(GetMsgText(1006), texts[0]);
    EXPECT_EQ(GetMsgText(1006), texts[1]);
    EXPECT_EQ(nullptr, DdeServerTopic());
    EXPECT_EQ(0u, DdeClientInstance());
    EXPECT_EQ(1, StopDdeServer(nullptr));
    ExitDdeClient(nullptr);

    EXPECT_EQ(1, StartDdeServer(nullptr));
    EXPECT_EQ(1, InitDdeClient(nullptr));
    EXPECT_NE(nullptr, DdeServerTopic());
    EXPECT_NE(0u, DdeClientInstance());
}
