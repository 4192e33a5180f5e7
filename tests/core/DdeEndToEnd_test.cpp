// The DDE server and client of the running program, seen from another process: this test
// program connects to "VREX"/"System" with DDEML, and is itself the partner server "KVPARTNER"
// that the program's client talks to.
#include "common/ProgramRun.h"

#include <ddeml.h>

#include <functional>
#include <string>
#include <vector>

#include "cmdhost/DdeErrorNames.h"
#include "cmdhost/DdeServer.h"
#include "cmdhost/HostInterface.h"
#include "engine/EngineFixture.h"

using namespace testutil;

namespace {

// Delivers messages (sent ones included) until done() holds or ms passed.
bool PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (GetTickCount64() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

HDDEDATA CALLBACK QuietCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// A DDE client of this test program with one conversation.
class Client {
public:
    Client() { DdeInitializeA(&m_inst, QuietCallback, APPCMD_CLIENTONLY, 0); }
    ~Client()
    {
        Disconnect();
        DdeUninitialize(m_inst);
    }
    // 0 when connected, else the DDEML error; an empty name stands for any.
    UINT Connect(const char* service, const char* topic)
    {
        HSZ s = *service ? DdeCreateStringHandleA(m_inst, service, CP_WINANSI) : nullptr;
        HSZ t = *topic ? DdeCreateStringHandleA(m_inst, topic, CP_WINANSI) : nullptr;
        m_conv = DdeConnect(m_inst, s, t, nullptr);
        const UINT error = m_conv ? 0 : DdeGetLastError(m_inst);
        if (s)
            DdeFreeStringHandle(m_inst, s);
        if (t)
            DdeFreeStringHandle(m_inst, t);
        return error;
    }
    // 0 when the server processed it, else the DDEML error.
    UINT Execute(const std::string& text)
    {
        return Transact(reinterpret_cast<LPBYTE>(const_cast<char*>(text.c_str())),
                        static_cast<DWORD>(text.size() + 1), nullptr, 0, XTYP_EXECUTE);
    }
    UINT Request(const char* item) { return Transact(nullptr, 0, item, CF_TEXT, XTYP_REQUEST); }
    UINT Poke(const char* item, const char* data)
    {
        return Transact(reinterpret_cast<LPBYTE>(const_cast<char*>(data)), static_cast<DWORD>(strlen(data) + 1), item,
                        CF_TEXT, XTYP_POKE);
    }
    // The process of the server window at the other end.
    DWORD PartnerProcess() const
    {
        CONVINFO info = {};
        info.cb = sizeof info;
        DWORD pid = 0;
        if (m_conv && DdeQueryConvInfo(m_conv, QID_SYNC, &info))
            GetWindowThreadProcessId(info.hwndPartner, &pid);
        return pid;
    }
    void Disconnect()
    {
        if (m_conv)
            DdeDisconnect(m_conv);
        m_conv = nullptr;
    }

private:
    UINT Transact(LPBYTE data, DWORD size, const char* item, UINT format, UINT type)
    {
        HSZ hItem = item ? DdeCreateStringHandleA(m_inst, item, CP_WINANSI) : nullptr;
        DWORD result = 0;
        HDDEDATA done = DdeClientTransaction(data, size, m_conv, hItem, format, type, 20000, &result);
        const UINT error = done ? 0 : DdeGetLastError(m_inst);
        if (done && type == XTYP_REQUEST)
            DdeFreeDataHandle(done);
        if (hItem)
            DdeFreeStringHandle(m_inst, hItem);
        return done && type != XTYP_REQUEST ? 0 : (error ? error : DMLERR_NOTPROCESSED);
    }
    DWORD m_inst = 0;
    HCONV m_conv = nullptr;
};

// What the partner server received.
struct Received {
    UINT type;
    std::string topic;
    std::string item;
    UINT format;
    std::string data;   // all bytes of the data handle
};
std::vector<Received> g_received;
DWORD g_partnerInst = 0;

std::string HszText(HSZ hsz)
{
    char text[256] = {};
    if (hsz)
        DdeQueryStringA(g_partnerInst, hsz, text, sizeof text, CP_WINANSI);
    return text;
}

HDDEDATA CALLBACK PartnerCallback(UINT type, UINT format, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                                  ULONG_PTR)
{
    switch (type) {
    case XTYP_CONNECT:
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(HszText(hsz1) == "System"));
    case XTYP_POKE:
    case XTYP_EXECUTE: {
        std::string bytes(DdeGetData(data, nullptr, 0, 0), '\0');
        DdeGetData(data, reinterpret_cast<LPBYTE>(&bytes[0]), static_cast<DWORD>(bytes.size()), 0);
        g_received.push_back({type, HszText(hsz1), type == XTYP_POKE ? HszText(hsz2) : "", format, bytes});
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
    }
    default:
        return nullptr;
    }
}

// The partner server "KVPARTNER" of the program's client.
class Partner {
public:
    Partner()
    {
        g_received.clear();
        DdeInitializeA(&g_partnerInst, PartnerCallback, APPCLASS_STANDARD, 0);
        m_service = DdeCreateStringHandleA(g_partnerInst, "KVPARTNER", CP_WINANSI);
        DdeNameService(g_partnerInst, m_service, nullptr, DNS_REGISTER);
    }
    ~Partner()
    {
        DdeNameService(g_partnerInst, m_service, nullptr, DNS_UNREGISTER);
        DdeFreeStringHandle(g_partnerInst, m_service);
        DdeUninitialize(g_partnerInst);
        g_partnerInst = 0;
    }

private:
    HSZ m_service = nullptr;
};

// Visible windows of the process whose text is the given one.
struct WindowSearch {
    DWORD pid;
    const char* text;
    int found;
};

BOOL CALLBACK MatchWindow(HWND h, LPARAM l)
{
    auto* search = reinterpret_cast<WindowSearch*>(l);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    char text[256] = {};
    GetWindowTextA(h, text, sizeof text);
    if (pid == search->pid && IsWindowVisible(h) && strcmp(text, search->text) == 0)
        ++search->found;
    return TRUE;
}

BOOL CALLBACK SearchTopWindow(HWND h, LPARAM l)
{
    MatchWindow(h, l);
    EnumChildWindows(h, MatchWindow, l);
    return TRUE;
}

int CountVisibleWindows(DWORD pid, const char* text)
{
    WindowSearch search = {pid, text, 0};
    EnumWindows(SearchTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The MDI children of the frame whose title holds the text.
std::vector<HWND> DrawingWindows(HWND frame, const std::string& text)
{
    std::vector<HWND> found;
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        char title[512] = {};
        GetWindowTextA(child, title, sizeof title);
        if (strstr(title, text.c_str()))
            found.push_back(child);
    }
    return found;
}

// Runs kvddeclient.exe of the program folder a user runs; its exit code, or -1.
int RunCommandLineClient(const std::string& service, const std::string& topic, const std::string& text)
{
    std::string cmd = "\"" + UserProgramFolder() + "\\kvddeclient.exe\" \"" + service + "\" \"" + topic + "\" \"" + text +
                      "\"";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    DWORD code = static_cast<DWORD>(-1);
    if (PumpUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, kProgramBound))
        GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

// The program started with a new drawing open, this test program's own DDE server stopped so
// that "VREX" is the program's alone.
class DdeEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StopDdeServer(nullptr);
        m_log.Clear();
        ASSERT_EQ(nullptr, FindWindowA("Trevik001", nullptr)) << "another Kelvora is running";
        ASSERT_TRUE(StartProgram());
        m_frame = WaitForFrame(kProgramBound);
        ASSERT_NE(nullptr, m_frame) << "no frame window";
        GetWindowThreadProcessId(m_frame, &m_pid);
        m_guard.process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, m_pid);
        ASSERT_NE(nullptr, m_guard.process);
        ASSERT_TRUE(AnswerStartBoxes(m_pid)) << "the start dialog";
        ASSERT_EQ(1, Ask(m_frame, CWM_DB_NEW_WINDOW)) << "a new drawing";
        ASSERT_NE(nullptr, FindDrawingView(m_frame, 5000));
    }

    LRESULT Running() { return Ask(m_frame, CWM_GET_RUNNING_CMD); }
    bool WaitRunning(LRESULT id) { return PumpUntil([&] { return Running() == id; }, kProgramBound); }

    // Leaves the program without saving anything; true when its process ended.
    bool CloseProgram()
    {
        PostMessageA(m_frame, WM_CLOSE, 0, 0);
        return PumpUntil(
            [&] {
                if (HWND box = WaitForBox(m_pid, 0)) PostMessageA(box, WM_COMMAND, IDNO, 0);
                return WaitForSingleObject(m_guard.process, 0) == WAIT_OBJECT_0;
            },
            kProgramBound);
    }

    LogViewerWindow m_log;
    HWND m_frame = nullptr;
    DWORD m_pid = 0;
    ProcessGuard m_guard;
};

}  // namespace

// Another program drives this one through "VREX"/"System": every execute it sends either runs
// (acknowledged) or is refused with nothing done (not processed), and the program answers after
// each. Other services and topics are refused, a connection without names finds the server, and
// once the program ended nobody answers on "VREX".
TEST_F(DdeEndToEndTest, ServerRunsExecutesAndRefusesTheRest)
{
    Client client;
    ASSERT_EQ(0u, client.Connect("VREX", "System"));
    EXPECT_EQ(m_pid, client.PartnerProcess()) << "the program's own server answered";
    EXPECT_TRUE(PumpUntil([&] { return m_log.Holding("[ DDE _SV   ]  XTYP_CONNECT_CONFIRM") == 1; }, kProgramBound));
    EXPECT_EQ(1, m_log.Count("[ DDE _SV   ]  XTYP_CONNECT"));

    // A text after "{ShowQ}" does not matter.
    EXPECT_EQ(0u, client.Execute("{ShowQ}xyz"));
    EXPECT_EQ(0, Running());
    EXPECT_EQ(1, m_log.Count("[ DDE _SV   ]  XTYP_EXECUTE 処理OK"));
    EXPECT_EQ(2, m_log.Count("DDE Execute----"));

    // Refused, each with nothing started.
    const std::string longExecute = "{ExecCmd(5101," + std::string(185, 'a') + ")}";
    ASSERT_EQ(201u, longExecute.size());
    const std::string refused[] = {"{Bogus}", "{ExecCmd(3999)}", "{ExecCmd(40000)}", "{ExecCmd(abc)}",
                                   "{ExecCmd(99999999999)}", "{ExecCmd(5101,abc", longExecute, "{FM9002()",
                                   "{execcmd(5101)}"};
    for (const std::string& text : refused) {
        EXPECT_EQ(static_cast<UINT>(DMLERR_NOTPROCESSED), client.Execute(text)) << text;
        // An accepted execute reaches the program behind anything the refused one posted: once it
        // is answered, a command the refused one started would be running.
        EXPECT_EQ(0u, client.Execute("{ShowQ}")) << text;
        EXPECT_EQ(0, Running()) << text;
    }
    EXPECT_EQ(9, m_log.Count("[ DDE _SV   ]  XTYP_EXECUTE 拒否"));
    EXPECT_EQ(static_cast<UINT>(DMLERR_NOTPROCESSED), client.Request("x"));
    // The server does not take pokes (its answer is "not processed"; Wine's DDEML tells the
    // client it went through all the same).
    client.Poke("x", "y");
    EXPECT_EQ(1, m_log.Count("[ DDE _SV   ]  XTYP_REQUEST"));
    EXPECT_EQ(1, m_log.Count("[ DDE _SV   ]  XTYPF_POKE"));

    // The line command by its id: it runs and shows its box.
    EXPECT_EQ(0u, client.Execute("{ExecCmd(5101)}"));
    EXPECT_TRUE(WaitRunning(5101));
    EXPECT_TRUE(PumpUntil([&] { return CountVisibleWindows(m_pid, "キャンセル") > 0; }, kProgramBound))
        << "the line command's box with its cancel button";

    // A saved drawing whose name holds spaces and parentheses: opened once (the running command
    // ends), then only activated.
    TempDir dir;
    const std::string path = dir.File("plan (A) 1.tcf");
    {
        enginetest::Db db;
        int flags = 0;
        ASSERT_EQ(1, MZioSaveFileOfCWX(path.c_str(), &db, &flags));
    }
    const std::string open = "{Open(\"" + path + "\")}";
    EXPECT_EQ(0u, client.Execute(open));
    EXPECT_TRUE(PumpUntil([&] { return DrawingWindows(m_frame, "plan (A) 1").size() == 1; }, kProgramBound));
    EXPECT_TRUE(WaitRunning(0)) << "the open ends the running command";
    HWND mdiClient = FindWindowExA(m_frame, nullptr, "MDICLIENT", nullptr);
    const std::vector<HWND> opened = DrawingWindows(m_frame, "plan (A) 1");
    ASSERT_EQ(1u, opened.size());
    HWND other = nullptr;
    for (HWND child = GetWindow(mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (child != opened[0] && FindWindowExA(child, nullptr, "CadwinView", nullptr))
            other = child;
    ASSERT_NE(nullptr, other);
    // The other window in front, and kept there: the window manager's activation of the frame
    // may still bring the opened one back once.
    auto otherActive = [&] { return Ask(mdiClient, WM_MDIGETACTIVE) == reinterpret_cast<LRESULT>(other); };
    ASSERT_TRUE(PumpUntil(
        [&] {
            Ask(mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(other));
            if (!otherActive()) return false;
            Sleep(300);
            return otherActive();
        },
        10000));
    EXPECT_EQ(0u, client.Execute(open));
    EXPECT_TRUE(PumpUntil([&] { return Ask(mdiClient, WM_MDIGETACTIVE) == reinterpret_cast<LRESULT>(opened[0]); },
                          5000));
    EXPECT_EQ(1u, DrawingWindows(m_frame, "plan (A) 1").size());

    // A text for the waiting command: the whole execute string reaches it.
    EXPECT_EQ(0u, client.Execute("{ExecCmd(39900,ddeget)}"));
    EXPECT_TRUE(WaitRunning(39900));
    EXPECT_EQ(0u, client.Execute("{DDEPUT(abc)}"));
    EXPECT_TRUE(PumpUntil([&] { return m_log.Count("[◇ event    ] : PEV_DDEGET [{DDEPUT(abc)}]") == 1; }, kProgramBound));
    EXPECT_TRUE(WaitRunning(0));

    // The command-line client as a user runs it from a shell.
    EXPECT_EQ(0, RunCommandLineClient("VREX", "System", "{ShowQ}"));
    EXPECT_EQ(1, RunCommandLineClient("VREX", "System", "{Bogus}"));
    EXPECT_EQ(2, RunCommandLineClient("VREX", "Other", "{ShowQ}"));

    // Connections by other names, and without names.
    for (const auto& names : {std::make_pair("VREX", "Other"), std::make_pair("VREXX", "System")}) {
        Client refusedClient;
        EXPECT_EQ(static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED), refusedClient.Connect(names.first, names.second))
            << names.first << "/" << names.second;
    }
    for (const auto& names : {std::make_pair("", ""), std::make_pair("VREX", ""), std::make_pair("", "System")}) {
        Client wild;
        EXPECT_EQ(0u, wild.Connect(names.first, names.second)) << "'" << names.first << "'/'" << names.second << "'";
        EXPECT_EQ(m_pid, wild.PartnerProcess());
        EXPECT_EQ(0u, wild.Execute("{ShowQ}"));
    }
    EXPECT_GE(m_log.Count("[ DDE _SV   ]  XTYP_WILDCONNECT"), 3);

    client.Disconnect();
    EXPECT_TRUE(PumpUntil([&] { return m_log.Holding("[ DDE _SV   ]  XTYP_DISCONNECT") >= 1; }, kProgramBound));
    EXPECT_EQ(0, Running()) << "the program still answers";

    ASSERT_TRUE(CloseProgram());
    PumpFor(300);
    EXPECT_EQ(3, m_log.Count("[ DDE _SV@  ]  exit -"));
    EXPECT_EQ(1, m_log.Count("[ DDE _SV@  ]  exit 1"));
    EXPECT_EQ(1, m_log.Count("[ DDE ##### ]  exit"));
    Client late;
    EXPECT_EQ(static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED), late.Connect("VREX", "System"));
}

namespace {

// One run of the test module inside the program; the module sends the host messages its words
// name (2479 init, 2476 connect, 2478 transact, 2477 disconnect, 2480 exit, 2593 connect to a
// topic, 2595 transact on it, 2594 disconnect from it).
std::string ModuleRun(const std::string& words) { return "{ExecCmd(39900," + words + ")}"; }

}  // namespace

// A command module uses the program as a DDE client of this test program's server "KVPARTNER":
// it names the partner, connects, pokes or executes, disconnects and lets go of the partner.
TEST_F(DdeEndToEndTest, ModulesTalkToAPartnerThroughTheClient)
{
    Partner partner;
    Client client;
    ASSERT_EQ(0u, client.Connect("VREX", "System"));
    const auto exited = [&](int n) {
        return PumpUntil([&] { return m_log.Count("[ DDE通信 ★ ] : EXIT ===========================================") == n; },
                         30000);
    };

    // The whole road in one command: the partner receives "data" for "item" in CF_TEXT.
    ASSERT_EQ(0u, client.Execute(ModuleRun("text:2479:KVPARTNER msg:2476:0:0 text:2478:XTYP_POKE:item:data "
                                            "msg:2477:0:0 msg:2480:0:0")));
    ASSERT_TRUE(exited(1));
    ASSERT_EQ(1u, g_received.size());
    EXPECT_EQ(static_cast<UINT>(XTYP_POKE), g_received[0].type);
    EXPECT_EQ("System", g_received[0].topic);
    EXPECT_EQ("item", g_received[0].item);
    EXPECT_EQ(static_cast<UINT>(CF_TEXT), g_received[0].format);
    EXPECT_EQ(std::string("data", 5), g_received[0].data);
    EXPECT_EQ(1, m_log.Count("[ DDE通信    ] : INIT ===================================="));
    EXPECT_EQ(1, m_log.Holding("[ DDE通信 ★ ] : CONNECT ID="));
    EXPECT_EQ(1, m_log.Count("[ DDE通信 ★ ] : POKE = data"));
    EXPECT_EQ(1, m_log.Count("[ DDE通信 ★ ] : POKE"));
    EXPECT_EQ(1, m_log.Holding("[ DDE通信 ★ ] : DISCONNECT ID="));

    // How a transaction text is read: type, item and data the partner receives.
    struct Case {
        const char* text;
        UINT type;
        const char* item;
        std::string data;
    };
    const Case cases[] = {
        {"XTYP_POKE:item", XTYP_POKE, "item", std::string(1, '\0')},
        {"XTYP_POKE:a:b:c", XTYP_POKE, "a", std::string("b:c", 4)},
        {"xtyp_poke:item:data", XTYP_EXECUTE, "", std::string("xtyp_poke:item:data", 20)},
        {"{Run(1)}", XTYP_EXECUTE, "", std::string("{Run(1)}", 9)},
    };
    int runs = 1;
    for (const Case& c : cases) {
        g_received.clear();
        ASSERT_EQ(0u, client.Execute(ModuleRun(std::string("text:2479:KVPARTNER msg:2476:0:0 text:2478:") + c.text +
                                               " msg:2477:0:0 msg:2480:0:0")))
            << c.text;
        ASSERT_TRUE(exited(++runs)) << c.text;
        ASSERT_EQ(1u, g_received.size()) << c.text;
        EXPECT_EQ(c.type, g_received[0].type) << c.text;
        EXPECT_EQ(c.item, g_received[0].item) << c.text;
        EXPECT_EQ(c.data, g_received[0].data) << c.text;
    }

    // The topic variant: its own topic, the same conversation kinds.
    g_received.clear();
    ASSERT_EQ(0u, client.Execute(ModuleRun("text:2479:KVPARTNER text:2593:System text:2595:XTYP_POKE:t2:d2 "
                                           "msg:2594:0:0 msg:2480:0:0")));
    ASSERT_TRUE(exited(++runs));
    ASSERT_EQ(1u, g_received.size());
    EXPECT_EQ("t2", g_received[0].item);
    EXPECT_EQ(std::string("d2", 3), g_received[0].data);

    // A text that does not fit the transaction buffer is not sent; after a disconnect there is no
    // conversation left to send on.
    g_received.clear();
    ASSERT_EQ(0u, client.Execute(ModuleRun("text:2479:KVPARTNER msg:2476:0:0 longtext:2478:500 msg:2477:0:0 "
                                           "text:2478:late msg:2480:0:0")));
    ASSERT_TRUE(exited(++runs));
    EXPECT_TRUE(g_received.empty());
    EXPECT_EQ(0, m_log.Holding("EXECUTE = aaaa"));
    EXPECT_EQ(4, m_log.Count("[ DDE通信 ★ ] : EXECUTE = late"));

    // A partner nobody serves: ten attempts, each logged with its error name.
    m_log.Clear();
    ASSERT_EQ(0u, client.Execute(ModuleRun("text:2479:KVNOBODY msg:2476:0:0 msg:2480:0:0")));
    ASSERT_TRUE(exited(1));
    EXPECT_EQ(10, m_log.Count("[ DDE通信 ★ ] : CONNECT FALSE"));
    EXPECT_EQ(10, m_log.Count("[ DDEROORO ] DMLERR_NO_CONV_ESTABLISHED"));
    EXPECT_EQ(1, m_log.Count("[ DDE通信    ] : CONNECT FALSE  30"));
    EXPECT_EQ(0, Running()) << "the program still answers";
    client.Disconnect();
    EXPECT_TRUE(CloseProgram());
}
