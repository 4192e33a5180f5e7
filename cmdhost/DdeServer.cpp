/*
 * Runs the host's DDE server and sets up a separate DDEML instance for the client. StartDdeServer
 * initializes the server instance, creates its service and topic handles and registers the
 * service. DdeServerCallback accepts connections only for that service and topic pair, answers
 * wild connects, and hands execute strings to the main window as CWM_DDE_EXECUTE. InitDdeClient
 * opens a client-only instance and attaches DdeClient to it. StopDdeServer drops the client
 * conversation before it unregisters and uninitializes the server, and ExitDdeClient detaches the
 * client before uninitializing its instance.
 */
#include "cmdhost/DdeServer.h"

#include <cstring>

#include "cmdhost/DdeClient.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"

// Set to 1, together with g_ddeText, by the DDEPUT execute handler.
int g_ddePending = 0;
char g_ddeText[kDdeTextSize] = {};
// failInitialize forces the initialization failure path, and a nonzero transactionTimeout
// overrides the client's timeout.
DdeTestHooks g_ddeTestHooks;

namespace {

constexpr int kMsgDdeInitFailed = 1006;   // "DDE初期化に失敗しました"
constexpr DWORD kServerFlags = MF_CONV | MF_ERRORS;
constexpr size_t kExecuteBufferSize = 250;
// DdeGetData is asked for 201 bytes, so the 201st byte tells an over-long string apart from one of
// exactly 200 characters.
constexpr size_t kExecuteTextMax = 200;   // longer execute strings are refused, never run in part

struct DdeServerState {
    DWORD instance = 0;
    HSZ service = nullptr;
    HSZ topic = nullptr;
    long conversations = 0;   // logged only
    HWND main = nullptr;
};
DdeServerState g_server;

DWORD g_clientInstance = 0;
long g_clientConversations = 0;

// Null handles never compare equal, so a missing handle never matches.
bool Same(HSZ a, HSZ b) { return a && b && DdeCmpStringHandles(a, b) == 0; }

// One DDEML instance; the error box shows once for each instance that cannot start.
bool InitializeInstance(DWORD* instance, PFNCALLBACK callback, DWORD flags)
{
    *instance = 0;
    // Starting from an error code lets the failInitialize hook take the error path without calling
    // DdeInitializeA.
    UINT rc = DMLERR_DLL_NOT_INITIALIZED;
    if (!g_ddeTestHooks.failInitialize)
        rc = DdeInitializeA(instance, callback, flags, 0);
    if (rc == DMLERR_NO_ERROR)
        return true;
    *instance = 0;
    ShowErrorBox(GetMsgText(kMsgDdeInitFailed));
    return false;
}

// The transactions both callbacks only log, with the text after the tag.
struct DdeLogRow {
    UINT type;
    const char* server;
    const char* client;
};
// A null name means that callback has no name for the type, so LogTransaction logs it by number
// instead.
const DdeLogRow kLogRows[] = {
    {XTYP_REQUEST, "XTYP_REQUEST", "XTYP_REQUEST"},
    {XTYP_ADVDATA, "XTYP_ADVDATA", "XTYP_ADVDATA"},
    {XTYP_XACT_COMPLETE, "XTYP_XACT_COMPLETE", "XTYP_XACT_COMPLETE"},
    {XTYP_REGISTER, "XTYP_REGISTER", "XTYP_REGISTER"},
    {XTYP_UNREGISTER, "XTYP_UNREGISTER", "XTYP_UNREGISTER"},
    {XTYPF_NOBLOCK, "XTYPF_NOBLOCK", "XTYPF_NOBLOCK"},
    {XTYP_ADVREQ, "XTYPF_ADVREQ", nullptr},
    {XTYP_POKE, "XTYPF_POKE", nullptr},
    {XTYP_ERROR, "XTYPF_ERROR", nullptr},
    {XTYP_CONNECT, nullptr, "XTYP_CONNECT"},
    {XTYP_WILDCONNECT, nullptr, "XTYP_WILDCONNECT"},
    {XTYP_EXECUTE, nullptr, "XTYP_EXECUTE ??"},
};

// Logs a transaction by its row ("[ DDE _SV   ]  XTYP_REQUEST"), or by its number when no row names it.
void LogTransaction(const char* tag, UINT type, bool server)
{
    // The first row whose type matches and that has a name for this side wins.
    for (const DdeLogRow& row : kLogRows) {
        const char* text = server ? row.server : row.client;
        if (row.type == type && text) {
            WriteLog(3, "%s  %s", tag, text);
            return;
        }
    }
    WriteLog(3, "%s  %ld", tag, static_cast<long>(type));
}

// The answer to a connection without service or topic: the pairs this server offers, closed by
// a zero pair.
HDDEDATA WildConnect(HSZ topic, HSZ service)
{
    // A wild connect that names another service gets no data, so no conversation starts.
    if (service && !Same(service, g_server.service))
        return nullptr;
    // The array has room for one offered pair plus the closing zero pair.
    HSZPAIR pairs[2] = {};
    int count = 0;
    // If the topic is null or equal to the server's topic, count ends at 2 (one pair plus the zero
    // pair). Any other topic leaves only the zero pair, an empty offer.
    if (!topic || Same(topic, g_server.topic))
        pairs[count++] = {g_server.service, g_server.topic};
    pairs[count++] = {nullptr, nullptr};
    return DdeCreateDataHandle(g_server.instance, reinterpret_cast<LPBYTE>(pairs),
                               static_cast<DWORD>(sizeof(HSZPAIR) * count), 0, nullptr, 0, 0);
}

// Copies the execute string of the data (up to its first zero) and hands it to the main window.
// A string of more than 200 bytes is refused whole.
HDDEDATA Execute(HSZ topic, HDDEDATA data)
{
    if (!Same(topic, g_server.topic)) {
        WriteLog(3, "[ DDE _SV   ]  XTYP_EXECUTE ??");
        return nullptr;
    }
    char buffer[kExecuteBufferSize] = {};
    // Example: a 180-character string with its terminator gives 181 bytes, a zero is found, and
    // the string is sent. A 300-character string gives 201 bytes with no zero and is refused.
    const DWORD got = DdeGetData(data, reinterpret_cast<LPBYTE>(buffer), kExecuteTextMax + 1, 0);
    LRESULT answer = 0;
    if (memchr(buffer, 0, got) || got <= kExecuteTextMax) {
        // A string that already ended earlier is unchanged; otherwise the 201st byte never reaches
        // the main window.
        buffer[kExecuteTextMax] = '\0';
        // The main window passed to StartDdeServer is used, or GetMainWnd when none was given.
        HWND main = g_server.main ? g_server.main : GetMainWnd();
        answer = SendMessageA(main, CWM_DDE_EXECUTE, 0, reinterpret_cast<LPARAM>(buffer));
    }
    if (answer) {
        WriteLog(3, "[ DDE _SV   ]  XTYP_EXECUTE 処理OK");
        // DDE_FACK acknowledges the execute; a null return reports that it was not processed.
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
    }
    WriteLog(3, "[ DDE _SV   ]  XTYP_EXECUTE 拒否");
    return nullptr;
}

}  // namespace

HDDEDATA CALLBACK DdeServerCallback(UINT type, UINT, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                                    ULONG_PTR data2)
{
    switch (type) {
    case XTYP_CONNECT:
        WriteLog(3, "[ DDE _SV   ]  XTYP_CONNECT");
        // For XTYP_CONNECT, hsz1 is the topic and hsz2 is the service; 1 accepts the conversation
        // and 0 refuses it.
        return reinterpret_cast<HDDEDATA>(
            static_cast<ULONG_PTR>(Same(hsz2, g_server.service) && Same(hsz1, g_server.topic) ? 1 : 0));
    case XTYP_WILDCONNECT:
        WriteLog(3, "[ DDE _SV   ]  XTYP_WILDCONNECT");
        return WildConnect(hsz1, hsz2);
    case XTYP_EXECUTE:
        return Execute(hsz1, data);
    case XTYP_ADVDATA:
        LogTransaction("[ DDE _SV   ]", type, true);
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
    case XTYP_CONNECT_CONFIRM:
        ++g_server.conversations;
        WriteLog(3, "[ DDE _SV   ]  XTYP_CONNECT_CONFIRM %ld , %d", static_cast<long>(reinterpret_cast<INT_PTR>(conv)),
                 static_cast<int>(g_server.conversations));
        return nullptr;
    case XTYP_DISCONNECT:
        --g_server.conversations;
        WriteLog(3, "[ DDE _SV   ]  XTYP_DISCONNECT %ld , %d", static_cast<long>(reinterpret_cast<INT_PTR>(conv)),
                 static_cast<int>(g_server.conversations));
        return nullptr;
    case XTYP_MONITOR:
        if (data2 == MF_CONV)
            WriteLog(3, "[ DDE _SV   ]  XTYPF_MONITOR MF_CONV");
        else
            WriteLog(3, "[ DDE _SV   ]  XTYPF_MONITOR  %ld ", static_cast<long>(data2));
        return nullptr;
    case XTYPF_NOBLOCK:
        LogTransaction("[ DDE _SV   ]", type, true);
        return reinterpret_cast<HDDEDATA>(-1);
    default:
        LogTransaction("[ DDE _SV   ]", type, true);
        return nullptr;
    }
}

HDDEDATA CALLBACK DdeClientCallback(UINT type, UINT, HCONV conv, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    switch (type) {
    case XTYP_CONNECT_CONFIRM:
        ++g_clientConversations;
        WriteLog(3, "[ DDE ##### ]  XTYP_CONNECT_CONFIRM %ld , %d", static_cast<long>(reinterpret_cast<INT_PTR>(conv)),
                 static_cast<int>(g_clientConversations));
        break;
    case XTYP_DISCONNECT:
        --g_clientConversations;
        WriteLog(3, "[ DDE ##### ]  XTYP_DISCONNECT %ld , %d", static_cast<long>(reinterpret_cast<INT_PTR>(conv)),
                 static_cast<int>(g_clientConversations));
        break;
    default:
        LogTransaction("[ DDE ##### ]", type, false);
        break;
    }
    // The client callback answers null to every transaction; it only counts conversations and
    // logs.
    return nullptr;
}

int StartDdeServer(HWND hWndMain)
{
    // State is cleared before initialization, so after a failed start it holds only the main
    // window.
    g_server = DdeServerState();
    g_server.main = hWndMain;
    if (!InitializeInstance(&g_server.instance, DdeServerCallback, kServerFlags))
        return 0;
    g_server.service = DdeCreateStringHandleA(g_server.instance, "VREX", CP_WINANSI);
    g_server.topic = DdeCreateStringHandleA(g_server.instance, "System", CP_WINANSI);
    // A failed registration is only logged, and the start still reports 1.
    if (!DdeNameService(g_server.instance, g_server.service, nullptr, DNS_REGISTER))
        LogDdeError(g_server.instance);
    return 1;
}

int InitDdeClient(HWND)
{
    g_clientConversations = 0;
    // A client-only instance receives no connect or execute transactions, so the server's callback
    // stays the only one that serves them.
    if (!InitializeInstance(&g_clientInstance, DdeClientCallback, APPCMD_CLIENTONLY))
        return 0;
    // The client is attached only when its instance started.
    DdeClientAttach(g_clientInstance);
    return 1;
}

int StopDdeServer(HWND)
{
    WriteLog(3, "[ DDE _SV@  ]  exit -");
    // The client's conversation is ended before any of the server's handles are released.
    DdeClientDropConversation();
    WriteLog(3, "[ DDE _SV@  ]  exit -");
    if (g_server.instance && g_server.topic)
        DdeFreeStringHandle(g_server.instance, g_server.topic);
    g_server.topic = nullptr;
    WriteLog(3, "[ DDE _SV@  ]  exit -");
    HDDEDATA unregistered = nullptr;
    if (g_server.instance)
        unregistered = DdeNameService(g_server.instance, g_server.service, nullptr, DNS_UNREGISTER);
    WriteLog(3, "[ DDE _SV@  ]  exit %ld", static_cast<long>(reinterpret_cast<INT_PTR>(unregistered)));
    if (g_server.instance) {
        if (g_server.service)
            DdeFreeStringHandle(g_server.instance, g_server.service);
        DdeUninitialize(g_server.instance);
    }
    // After the reset a second call does nothing but log, because the instance is 0.
    g_server = DdeServerState();
    return 1;
}

void ExitDdeClient(HWND)
{
    WriteLog(3, "[ DDE ##### ]  exit");
    // Detaching frees the client's string handles while its instance is still live, which is why
    // it comes before DdeUninitialize.
    DdeClientDetach();
    if (g_clientInstance)
        DdeUninitialize(g_clientInstance);
    g_clientInstance = 0;
}

// The handle belongs to the server instance and is null before StartDdeServer and after
// StopDdeServer.
HSZ DdeServerTopic() { return g_server.topic; }

DWORD DdeClientInstance() { return g_clientInstance; }
