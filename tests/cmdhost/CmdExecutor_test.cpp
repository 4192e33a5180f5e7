#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CadSysCmd.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "view/Redraw.h"
#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/SettingsFolders.h"
#include "core/SysParam.h"
#include "view/ViewFixture.h"
#include "view/ViewList.h"

namespace {

// These are the signatures of the test module's exports: one returns its log text, one resets log
// and answers, and one sets the save flag and version the module will answer with.
typedef const char*(WINAPI* LogProc)();
typedef void(WINAPI* ResetProc)();
typedef void(WINAPI* AnswersProc)(int, int);

// Copied into g_sysParam.TT; each BoxAnswerer below waits for and answers message boxes of this
// title.
const char kTitle[] = "KvExecTest";

// The command table of these tests: every road of the executor through the real test module.
std::string TableXml()
{
    // T3 names a module that does not exist and T4 a system DLL without StartCmd. T5 makes the
    // module return -1, T6 makes it wait, and T7 passes no arguments.
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><CadAppCmd>"
           "<CmdGroup><Test><dir>%EXECDIR%</dir><data>"
           "<item>T1;テスト一,39901,KvTestCmd.dll mark running,</item>"
           "<item>T2;フォルト,39902,KvTestCmd.dll fault,</item>"
           "<item>T3;なし,39903,KvNoSuchModule.dll x,</item>"
           "<item>T5;失敗,39905,KvTestCmd.dll ret:-1,</item>"
           "<item>T6;待ち,39906,KvTestCmd.dll mark wait,</item>"
           "<item>T7;引数なし,39907,KvTestCmd.dll,</item>"
           "</data></Test>"
           "<Sys><dir>C:\\windows\\system32</dir><data>"
           "<item>T4;入口なし,39904,shlwapi.dll,</item>"
           "</data></Sys></CmdGroup></CadAppCmd>";
}

class CmdExecutorTest : public viewtest::MdiFixture {
protected:
    void SetUp() override
    {
        viewtest::MdiFixture::SetUp();
        m_main = &testutil::SharedFrame();
        m_savedParams = g_sysParam;
        strcpy(g_sysParam.TT, kTitle);
        g_sysParam.SAFE = 1;
        LoadTable(TableXml());
        // The fixture's own reference keeps the module, and so its log, loaded between commands
        // that free their handle. The NonSlot test drops this reference to watch the executor's
        // own load and free.
        m_module = LoadLibraryA((testutil::ProgramFolder() + "\\KvTestCmd.dll").c_str());
        ASSERT_NE(nullptr, m_module);
        m_log = reinterpret_cast<LogProc>(GetProcAddress(m_module, "KvTestLog"));
        m_answers = reinterpret_cast<AnswersProc>(GetProcAddress(m_module, "KvTestSetAnswers"));
        reinterpret_cast<ResetProc>(GetProcAddress(m_module, "KvTestReset"))();
        CCadSysCmd* sys = &m_sysCmd;
        m_main->handler = [this, sys](UINT msg, WPARAM w, LPARAM l, LRESULT& r) {
            if (msg == CWM_NOOP1) {
                m_seenVerNew = g_cmdVerNew;
                m_seenSaveFlag = g_saveFlagCmd;
                m_seenRunning = g_moduleCmdRunning;
            }
            // A handled message is one for which the system-command object answers TRUE.
            return sys->ProcessWindowMessage(m_main->Frame(), msg, w, l, r, 0) != FALSE;
        };
        // The recent lists are cleared so that index 0 shows only this test's latest command.
        memset(g_recentCmdIds, 0, sizeof g_recentCmdIds);
        memset(g_recentCmdNames, 0, sizeof g_recentCmdNames);
    }

    void TearDown() override
    {
        m_main->handler = nullptr;
        if (m_module)
            FreeLibrary(m_module);
        // Restoring default services drops the counting lambdas that the fault test installs.
        g_cmdFaultServices = CmdFaultServices();
        g_sysParam = m_savedParams;
        CCadAppCmd& table = GetCadSystem().m_appCmd;
        table.m_groups.clear();
        table.m_readOnlyIds.clear();
        viewtest::MdiFixture::TearDown();
    }

    void LoadTable(const std::string& xml)
    {
        ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File("CadAppCmd.def"), xml));
        CCadAppCmd& table = GetCadSystem().m_appCmd;
        table.m_groups.clear();
        table.m_readOnlyIds.clear();
        ASSERT_EQ(0, table.LoadDefFileFrom(m_dir.File("CadAppCmd.def"), false));
    }

    LRESULT Exec(int id, const char* text = nullptr)
    {
        // Sends rather than posts, so the command has run to its end before Exec returns. text
        // travels as lParam and may be null.
        return SendMessageA(m_main->Frame(), CWM_EXEC_COMMAND, id, reinterpret_cast<LPARAM>(text));
    }

    // The CWM_CMD_STATE notifications and the module's marks, in order.
    std::vector<std::string> Bracket() const
    {
        std::vector<std::string> out;
        for (const testutil::FrameMessage& m : m_main->Seen()) {
            // A state entry renders as "state <id> <lParam>", with 1 on entry and 0 on exit.
            if (m.msg == CWM_CMD_STATE)
                out.push_back("state " + std::to_string(m.wParam) + " " + std::to_string(m.lParam));
            else if (m.msg == CWM_NOOP1)
                out.push_back("start");
        }
        return out;
    }

    std::string Log() const { return m_log(); }

    testutil::StandInFrame* m_main = nullptr;
    testutil::TempDir m_dir;
    CCadSysCmd m_sysCmd;
    SysParam m_savedParams;
    HMODULE m_module = nullptr;
    LogProc m_log = nullptr;
    AnswersProc m_answers = nullptr;
    // -1 means "not seen yet"; a CWM_NOOP1 during a command overwrites all three.
    int m_seenVerNew = -1, m_seenSaveFlag = -1, m_seenRunning = -1;
};

TEST_F(CmdExecutorTest, ModuleCommandRunsBetweenStateNotificationsAndLandsInRecentList)
{
    NewWindow();
    EXPECT_EQ(1, Exec(39901));
    EXPECT_EQ((std::vector<std::string>{"state 39901 1", "start", "state 39901 0"}), Bracket());
    // The command line's arguments reach StartCmd; the running id is answered while it runs.
    EXPECT_EQ("args[mark running];2592=1;2634=39901;end;", Log());
    EXPECT_EQ(1, m_seenRunning);
    EXPECT_EQ(39901, g_recentCmdIds[0]);
    EXPECT_STREQ("テスト一", g_recentCmdNames[0]);
    // The per-command state is neutral again.
    CCadAppCmd& table = GetCadSystem().m_appCmd;
    // After the command, the current-module handle, the running flag and the running id are
    // cleared, and the system-command object is enabled again.
    EXPECT_EQ(nullptr, table.m_hCurModule);
    EXPECT_EQ(0, g_moduleCmdRunning);
    EXPECT_EQ(0, GetCadSystem().m_nRunningCmdId);
    EXPECT_EQ(1, m_sysCmd.m_bEnabled);
}

TEST_F(CmdExecutorTest, ArgumentTextIsJoinedToTheCommandLineArguments)
{
    NewWindow();
    struct Case {
        int id;
        const char* text;
        const char* args;
    };
    // The text goes after the row's arguments with one space. A row without arguments still gets
    // that leading space (args[ mark]), and a null text adds nothing.
    const Case cases[] = {
        {39901, "C:\\a b.tcf", "args[mark running C:\\a b.tcf];"},
        {39907, "mark", "args[ mark];"},
        {39907, nullptr, "args[];"},
    };
    for (const Case& c : cases) {
        reinterpret_cast<ResetProc>(GetProcAddress(m_module, "KvTestReset"))();
        EXPECT_EQ(1, Exec(c.id, c.text));
        // find returning 0 checks that the log begins with this args record.
        EXPECT_EQ(0u, Log().find(c.args)) << Log();
    }
    // An argument text too long for the module's buffer is refused, not cut.
    reinterpret_cast<ResetProc>(GetProcAddress(m_module, "KvTestReset"))();
    testutil::BoxAnswerer boxes(kTitle);
    const std::string huge(5000, 'x');
    // 5000 characters exceed the module's buffer, so Exec answers 0, StartCmd never runs and the
    // error box is answered.
    EXPECT_EQ(0, Exec(39907, huge.c_str()));
    EXPECT_EQ("", Log());
}

TEST_F(CmdExecutorTest, NonSlotModuleIsFreedAndSlotModuleStays)
{
    NewWindow();
    // Once the fixture's reference is gone the module is unloaded, so any handle seen after a
    // command would have to be the executor's own.
    FreeLibrary(m_module);
    m_module = nullptr;
    const std::string path = testutil::ProgramFolder() + "\\KvTestCmd.dll";
    ASSERT_EQ(nullptr, GetModuleHandleA(path.c_str()));
    {
        // The freed module loads again for the next command (an error box would say it did not).
        testutil::BoxAnswerer boxes(kTitle);
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(1, Exec(39907)) << "run " << run;
            EXPECT_EQ(nullptr, GetModuleHandleA(path.c_str()));
        }
        EXPECT_TRUE(boxes.Texts().empty());
    }

    // The same file as a slot module: loaded from the program folder, " /C:" and the name
    // appended, kept loaded after the command.
    CCadAppCmd& table = GetCadSystem().m_appCmd;
    // Naming slot 13 after the module turns the T7 row into a slot row. The table has to be loaded
    // again because each row's slot is recorded while loading.
    table.m_moduleSlots[13].name = "KvTestCmd.dll";
    LoadTable(TableXml());
    EXPECT_EQ(1, Exec(39907));
    HMODULE kept = GetModuleHandleA(path.c_str());
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(kept, table.m_moduleSlots[13].module);
    auto log = reinterpret_cast<LogProc>(GetProcAddress(kept, "KvTestLog"));
    EXPECT_NE(std::string::npos, std::string(log()).find("args[/C:T7];"));
    // A slot module keeps its handle after the command, so the test frees it and empties the slot
    // itself.
    FreeLibrary(table.m_moduleSlots[13].module);
    table.m_moduleSlots[13] = ModuleSlot();
}

TEST_F(CmdExecutorTest, VersionAndSaveFlagAnswersOfTheModule)
{
    NewWindow();
    struct Case {
        int saveFg, ver, saveFlag, verNew;
    };
    // The save flag is set only when the module answers 1; 2 gives 0. The new-version flag is set
    // for 151 but not for 150 or -5. Both globals read 0 again once each command ends.
    const Case cases[] = {{1, 150, 1, 0}, {0, 151, 0, 1}, {2, -5, 0, 0}};
    for (const Case& c : cases) {
        m_answers(c.saveFg, c.ver);
        EXPECT_EQ(1, Exec(39901));
        EXPECT_EQ(c.saveFlag, m_seenSaveFlag) << c.saveFg;
        EXPECT_EQ(c.verNew, m_seenVerNew) << c.ver;
        EXPECT_EQ(0, g_cmdVerNew);
        EXPECT_EQ(0, g_saveFlagCmd);
    }
}

TEST_F(CmdExecutorTest, FailuresGiveTheCatalogueTextAndTheProgramGoesOn)
{
    NewWindow();
    struct Case {
        int id;
        LRESULT result;
        int textId;
    };
    // 39904 answers 1 although its box reports no StartCmd, while a failed load or an unknown id
    // answers 0.
    const Case cases[] = {
        {39903, 0, 5119},  // the module does not load
        {39904, 1, 5120},  // the module has no StartCmd
        {39999, 0, 5118},  // the id is not in the table
    };
    for (const Case& c : cases) {
        testutil::BoxAnswerer boxes(kTitle);
        EXPECT_EQ(c.result, Exec(c.id)) << c.id;
        std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(1u, texts.size()) << c.id;
        EXPECT_EQ(GetMsgText(c.textId), texts[0]);
        EXPECT_EQ(nullptr, GetCadSystem().m_appCmd.m_hCurModule);
    }
    // A module's -1 is reported as a failed command.
    EXPECT_EQ(0, Exec(39905));
    EXPECT_EQ(1, Exec(39901));
}

TEST_F(CmdExecutorTest, FaultInsideStartCmdIsTrappedAndStateReset)
{
    NewWindow();
    // The counters are static because the lambdas capture nothing and can reach only variables
    // with static storage.
    static int backups = 0, clears = 0;
    backups = clears = 0;
    g_cmdFaultServices.backupModifiedDrawings = [] { return ++backups; };
    g_cmdFaultServices.clearAllPBoxes = [] { return ++clears; };
    // Rubber-band drawing is switched on so that the fault path can be seen switching it off.
    g_rubberActive = 1;
    {
        testutil::BoxAnswerer boxes(kTitle);
        EXPECT_EQ(0, Exec(39902));
        std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(0u, texts[0].find("コマンドの動作中にエラーを検出した為"));
    }
    EXPECT_EQ("args[fault];fault;", Log());
    EXPECT_EQ(1, backups);
    EXPECT_EQ(1, clears);
    EXPECT_EQ(0, g_rubberActive);
    EXPECT_EQ(0, g_moduleCmdRunning);
    EXPECT_EQ(nullptr, GetCadSystem().m_appCmd.m_hCurModule);
    // There is no start mark, because the fault comes before the module's mark. The closing
    // notification is still sent.
    EXPECT_EQ((std::vector<std::string>{"state 39902 1", "state 39902 0"}), Bracket());
    // The next command runs normally.
    m_main->Clear();
    EXPECT_EQ(1, Exec(39901));
    EXPECT_EQ((std::vector<std::string>{"state 39901 1", "start", "state 39901 0"}), Bracket());
}

TEST_F(CmdExecutorTest, SecondCommandEndsTheWaitingOneAndRunsAfterIt)
{
    NewWindow();
    std::string text = "mark ret:7";
    // The second command is posted first, so it waits in the queue. 39906 makes the module wait,
    // and the posted command arrives during that wait.
    PostMessageA(m_main->Frame(), CWM_EXEC_COMMAND, 39907, reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_EQ(1, Exec(39906));
    // The caller's text is gone before the re-posted command runs: the host kept its own copy.
    text.assign("fault fault");
    m_main->Pump();
    // The posted 39907 first gets a state pair with no start while 39906 waits, and that ends the
    // wait. After 39906 closes, 39907 runs again in full.
    EXPECT_EQ((std::vector<std::string>{"state 39906 1", "start", "state 39907 1", "state 39907 0",
                                        "state 39906 0", "state 39907 1", "start", "state 39907 0"}),
              Bracket());
    EXPECT_EQ("args[mark wait];2592=1;waited;end;args[ mark ret:7];2592=1;end;", Log());
    // The recent list is ordered newest first.
    EXPECT_EQ(39907, g_recentCmdIds[0]);
    EXPECT_EQ(39906, g_recentCmdIds[1]);
}

TEST_F(CmdExecutorTest, ReadOnlyDrawingRefusesCommandsNotListed)
{
    LoadTable(
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><CadAppCmd><ReadOnlyCmd><id>39907</id></ReadOnlyCmd>"
        "<CmdGroup><Test><dir>%EXECDIR%</dir><data>"
        "<item>T1,39901,KvTestCmd.dll mark,</item><item>T7,39907,KvTestCmd.dll,</item>"
        "</data></Test></CmdGroup></CadAppCmd>");
    HWND view = NewWindow();
    ASSERT_NE(nullptr, GetViewInfo(view));
    // openMode 1 makes the executor treat the drawing as read-only, so only ids in ReadOnlyCmd
    // run. A refused id still answers 1, with one box.
    GetViewInfo(view)->openMode = 1;
    {
        testutil::BoxAnswerer boxes(kTitle);
        EXPECT_EQ(1, Exec(39901));
        std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ("この図面は参照モードで開かれています。", texts[0]);
    }
    EXPECT_EQ("", Log());
    EXPECT_EQ(1, Exec(39907));
    EXPECT_EQ("args[];end;", Log());
    GetViewInfo(view)->openMode = 0;
}

TEST_F(CmdExecutorTest, HostileRecordsFromTheModuleAreRefused)
{
    NewWindow();
    // Each message dereferences lParam in its service; the host must refuse, not follow.
    const char* words =
        "null:2331 low:2331 short:2331 null:2508 short:2508 low:2569 short:2569 null:2051 short:2051 "
        "null:2049 short:2535 longtext:2650:300 longtext:2425:260 msg:2657:3:0 msg:2657:29:0 "
        "msg:2423:0:0";
    // Each word tells the module to send one message with a record that is null, short, misaligned
    // or too long. Every one is answered 0, and the command still ends normally.
    EXPECT_EQ(1, Exec(39907, words));
    std::string expected = std::string("args[ ") + words + "];";
    for (const char* r : {"2331=0;", "2331=0;", "2331=0;", "2508=0;", "2508=0;", "2569=0;", "2569=0;", "2051=0;",
                          "2051=0;", "2049=0;", "2535=0;", "2650=0;", "2425=0;", "2657=0;", "2657=0;",
                          "2423=0;"})
        expected += r;
    EXPECT_EQ(expected + "end;", Log());
}

TEST_F(CmdExecutorTest, IgnoredIdsAndRangesOfTheExecutor)
{
    NewWindow();
    struct Case {
        int id;
        LRESULT result;
    };
    // 6203 and 5005 do nothing at all; ids outside the two ranges are not commands.
    const Case cases[] = {{6203, 1}, {5005, 1}, {3999, 0}, {4052, 0}, {4003, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, Exec(c.id)) << c.id;
        EXPECT_EQ("", Log());
    }
    // None of these ids reached the recent list.
    EXPECT_EQ(0, g_recentCmdIds[0]);
}

}  // namespace

namespace {

// The roads outside the executor pass the module's own answer on and bound their argument text.
TEST_F(CmdExecutorTest, RunModuleCmdAndLoadingRoads)
{
    NewWindow();
    // RunModuleLoadingDB passes the module's own answer through: 1 for good.tcf and 0 for bad.tcf.
    // The module handle is cleared after each call.
    EXPECT_EQ(1, RunModuleLoadingDB(39907, "C:\\good.tcf", nullptr, nullptr, nullptr));
    EXPECT_EQ(0, RunModuleLoadingDB(39907, "C:\\bad.tcf", nullptr, nullptr, nullptr));
    EXPECT_EQ("load[C:\\good.tcf];load[C:\\bad.tcf];", Log());
    EXPECT_EQ(nullptr, GetCadSystem().m_appCmd.m_hCurModule);

    reinterpret_cast<ResetProc>(GetProcAddress(m_module, "KvTestReset"))();
    EXPECT_EQ(1, RunModuleCmd(39901, "C:\\x.tcf"));
    // Unlike the run through Exec, this road answers the running-id query with 0.
    EXPECT_EQ("args[mark running C:\\x.tcf];2592=1;2634=0;end;", Log());

    reinterpret_cast<ResetProc>(GetProcAddress(m_module, "KvTestReset"))();
    testutil::BoxAnswerer boxes(kTitle);
    const std::string longPath(300, 'p');
    // A 300-character path is refused before the module runs, and the refusal shows one box.
    EXPECT_EQ(0, RunModuleCmd(39901, longPath.c_str()));
    EXPECT_EQ("", Log());
    // An unloadable module: one message, the one that says so.
    EXPECT_EQ(0, RunModuleCmd(39903, nullptr));
    std::vector<std::string> texts = boxes.Texts();
    // Two boxes are expected: the long-path refusal, then catalogue text 5119 for the module that
    // would not load.
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(GetMsgText(5119), texts[1]);
}

}  // namespace

namespace {

// Cancels the file dialog of the delete command once it shows.
DWORD WINAPI CancelDeleteDialog(void*) {
    // Polls 200 times at 50 ms, about 10 seconds in all, for a dialog of class #32770 with the
    // delete command's caption. IDCANCEL is posted from this thread because Exec is blocked inside
    // the modal dialog.
    for (int i = 0; i < 200; ++i) {
        if (HWND box = FindWindowA("#32770", "ﾌｧｲﾙ削除")) {
            PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            return 1;
        }
        Sleep(50);
    }
    return 0;
}

TEST_F(CmdExecutorTest, SystemCommandsWithoutWhatTheyNeed)
{
    NewWindow();
    // Nothing copied: the paste command says so.
    const std::string paste = ExpandPathMacros("%USER_LOCAL_APPDATA%$CopyPaste", false);
    DeleteFileA((paste + ".tcf").c_str());
    DeleteFileA((paste + ".otcf").c_str());
    {
        testutil::BoxAnswerer boxes("確認");
        EXPECT_EQ(1, Exec(4051));
        std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(0u, texts[0].find("貼り付ける図形が選択されていません。"));
    }
    // Every drawing-window slot taken: new drawing and start menu refuse before anything else.
    HWND saved[kMaxViews];
    // Every empty slot of g_viewList is filled with the frame so the list looks full. The saved
    // copy is put back afterwards, so later code sees the real views.
    memcpy(saved, g_viewList, sizeof saved);
    for (HWND& slot : g_viewList)
        if (!slot)
            slot = m_main->Frame();
    for (int id : {4000, 4050}) {
        testutil::BoxAnswerer boxes(GetMsgText(5150));
        EXPECT_EQ(1, Exec(id));
        std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(1u, texts.size()) << id;
        EXPECT_EQ(GetMsgText(7237), texts[0]);
    }
    memcpy(g_viewList, saved, sizeof saved);
    EXPECT_EQ(0, g_recentCmdIds[0]);
    // The file-delete command lands in the recent list with its caption by language
    // (its file dialog is cancelled).
    HANDLE canceller = CreateThread(nullptr, 0, CancelDeleteDialog, nullptr, 0, nullptr);
    EXPECT_EQ(1, Exec(4013));
    WaitForSingleObject(canceller, 10000);
    CloseHandle(canceller);
    EXPECT_EQ(4013, g_recentCmdIds[0]);
    EXPECT_STREQ("ﾌｧｲﾙ削除", g_recentCmdNames[0]);
}

}  // namespace

namespace {

TEST_F(CmdExecutorTest, SplitViewSharesTheDrawing)
{
    HWND view = NewWindow();
    PDBINFO* old = GetViewInfo(view);
    ASSERT_NE(nullptr, old);
    DrawingDb* db = old->pDb;
    // 4025 opens a second view of the same drawing and makes it the active one.
    EXPECT_EQ(1, Exec(4025));
    HWND added = GetActiveView();
    ASSERT_NE(view, added);
    PDBINFO* r = GetViewInfo(added);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(db, r->pDb);
    EXPECT_EQ(old->drawingId, r->drawingId);
    EXPECT_EQ(1, old->shared);
    EXPECT_EQ(1, r->shared);
    // The new view is numbered one higher and its frame caption ends in " : 2".
    EXPECT_EQ(old->viewNo + 1, r->viewNo);
    char caption[256] = {};
    GetWindowTextA(GetParent(added), caption, sizeof caption);
    EXPECT_NE(nullptr, strstr(caption, " : 2")) << caption;
    // Closing the new window leaves the drawing to the old one.
    SendMessageA(GetParent(added), WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(old, GetViewInfo(view));
    EXPECT_EQ(db, old->pDb);
    EXPECT_EQ(0, old->shared);
    // With the shared view closed, the old view owns the drawing alone again; the element count of
    // 0 confirms it still reads the fixture's empty drawing.
    EXPECT_EQ(0, GetViewElementCount(view));
}

}  // namespace

// Every command module, freed when its command ends, loads again for the next command; so does
// the TIFF reader, which the host loads for each raster file.
TEST(CmdModuleReload, EveryModuleLoadsAgainAfterItWasFreed)
{
    for (const char* name : {"KvTestCmd.dll", "KvLine.dll", "KvDxfImport.dll", "KvRaster.dll", "s_rasread.dll"}) {
        const std::string path = testutil::ProgramFolder() + "\\" + name;
        // No other holder may keep the module loaded, or FreeLibrary would leave it resident and
        // the check below could not tell.
        ASSERT_EQ(nullptr, GetModuleHandleA(path.c_str())) << name << " is held by another test";
        for (int load = 0; load < 3; ++load) {
            HMODULE module = LoadLibraryA(path.c_str());
            ASSERT_NE(nullptr, module) << name << " load " << load << " error " << GetLastError();
            FreeLibrary(module);
            EXPECT_EQ(nullptr, GetModuleHandleA(path.c_str())) << name;
        }
    }
}
