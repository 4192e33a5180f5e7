/*
 * Keeps the one DDE client conversation that command modules drive, in a file-wide state that
 * DdeClientAttach fills with the DDEML instance and DdeClientDetach frees. DdeClientInitService
 * must name the partner service before either connect call. DdeClientConnect retries on the
 * server's topic, while DdeClientConnectTopic makes a fresh topic handle and tries once. Both
 * connect kinds store their conversation in the same slot, which Transact uses for POKE or EXECUTE
 * and Disconnect ends. Failures are logged with the DDEML error name through LogDdeError.
 */
#include "cmdhost/DdeClient.h"

#include <cstring>

#include "cmdhost/DdeErrorNames.h"
#include "cmdhost/DdeServer.h"
#include "core/Log.h"

namespace {

constexpr int kExitAttempts = 5;
constexpr int kConnectAttempts = 10;
constexpr int kTransactAttempts = 4;
constexpr int kDisconnectAttempts = 50;
// The pause between disconnect attempts, so fifty failed tries wait about five seconds in all.
constexpr DWORD kDisconnectPause = 100;
// Ten minutes in milliseconds, used when the test hook gives no timeout.
constexpr DWORD kTransactionTimeout = 600000;
// The copy needs room for its terminator, so at most 499 characters are sent.
constexpr size_t kTransactTextSize = 500;
constexpr size_t kServiceNameSize = 256;
const char kPokePrefix[] = "XTYP_POKE:";

struct DdeClientState {
    DWORD instance = 0;
    char serviceName[kServiceNameSize] = {};
    HSZ service = nullptr;      // the partner's service
    HSZ topic = nullptr;        // the topic of CWM_DDE_CONNECT2
    HCONV conv = nullptr;       // one conversation for both connection kinds
    // Transact's working copy, which it edits in place (the item's colon becomes a terminator), so
    // the caller's text is never changed.
    char text[kTransactTextSize] = {};
};
DdeClientState g_client;

HSZ MakeHandle(const char* text) { return DdeCreateStringHandleA(g_client.instance, text, CP_WINANSI); }

void FreeHandle(HSZ* hsz)
{
    // The handle is cleared even without an instance, so a second call frees nothing.
    if (*hsz && g_client.instance)
        DdeFreeStringHandle(g_client.instance, *hsz);
    *hsz = nullptr;
}

// One DdeConnect to the partner's service on the topic: the conversation is stored on success.
bool TryConnect(HSZ topic)
{
    // A success overwrites the stored conversation without disconnecting any earlier one.
    HCONV conv = DdeConnect(g_client.instance, g_client.service, topic, nullptr);
    if (conv) {
        g_client.conv = conv;
        WriteLog(3, "[ DDE通信 ★ ] : CONNECT ID=%ld", static_cast<long>(reinterpret_cast<INT_PTR>(conv)));
        return true;
    }
    WriteLog(3, "[ DDE通信 ★ ] : CONNECT FALSE");
    LogDdeError(g_client.instance);
    return false;
}

// "XTYP_POKE:item:data" pokes data to item, "XTYP_POKE:item" pokes empty data; any other text is
// an EXECUTE of the whole text. A text that does not fit the buffer is refused unsent.
int Transact(const char* text)
{
    // A length of 500 means no terminator was found in the first 500 bytes.
    const size_t length = strnlen(text, kTransactTextSize);
    if (length >= kTransactTextSize) {
        WriteLog(3, "[ DDE通信 ★ ] : EXECUTE FALSE");
        return 0;
    }
    memcpy(g_client.text, text, length + 1);
    // Subtracting 1 drops the terminator from sizeof, so only the ten prefix characters are
    // compared.
    const bool poke = strncmp(g_client.text, kPokePrefix, sizeof kPokePrefix - 1) == 0;
    const char* data = g_client.text;
    HSZ item = nullptr;
    if (poke) {
        char* name = g_client.text + sizeof kPokePrefix - 1;
        // For "XTYP_POKE:Cell:42" the item is "Cell" and the data is "42". For "XTYP_POKE:Cell"
        // the data points at the terminator, so one byte is sent.
        char* colon = strchr(name, ':');
        if (colon) {
            *colon = '\0';
            data = colon + 1;
        } else {
            data = name + strlen(name);
        }
        // The item handle is freed on both the success and the failure exits.
        item = MakeHandle(name);
    }
    const DWORD timeout = g_ddeTestHooks.transactionTimeout ? g_ddeTestHooks.transactionTimeout : kTransactionTimeout;
    // The size counts the terminator.
    const DWORD size = static_cast<DWORD>(strlen(data) + 1);
    // Up to four attempts are made with the same data and no pause between them.
    for (int attempt = 0; attempt < kTransactAttempts; ++attempt) {
        WriteLog(3, poke ? "[ DDE通信 ★ ] : POKE = %s" : "[ DDE通信 ★ ] : EXECUTE = %s", data);
        DWORD result = 0;
        HDDEDATA done = DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(data)), size, g_client.conv,
                                             item, poke ? CF_TEXT : 0, poke ? XTYP_POKE : XTYP_EXECUTE, timeout,
                                             &result);
        if (done) {
            WriteLog(2, poke ? "[ DDE通信 ★ ] : POKE" : "[ DDE通信 ★ ] : EXECUTE");
            FreeHandle(&item);
            return 1;
        }
        WriteLog(2, poke ? "[ DDE通信 ★ ] : POKE FALSE" : "[ DDE通信 ★ ] : EXECUTE FALSE");
        LogDdeError(g_client.instance);
    }
    WriteLog(2, "[ DDE通信 ★ ] : EXECUTE FALSE");
    LogDdeError(g_client.instance);
    FreeHandle(&item);
    return 0;
}

// Ends the conversation; the topic variant also frees its topic handle, whatever the outcome.
int Disconnect(bool topicVariant)
{
    for (int attempt = 0; attempt < kDisconnectAttempts; ++attempt) {
        if (DdeDisconnect(g_client.conv)) {
            WriteLog(2, "[ DDE通信 ★ ] : DISCONNECT ID=%d", static_cast<int>(reinterpret_cast<INT_PTR>(g_client.conv)));
            g_client.conv = nullptr;
            if (topicVariant)
                FreeHandle(&g_client.topic);
            return 1;
        }
        Sleep(kDisconnectPause);
        WriteLog(2, "[ DDE     ★ ] : DISCONNECT FALSE");
        LogDdeError(g_client.instance);
    }
    WriteLog(2, "[ DDE     ★ ] : DISCONNECT FALSE");
    LogDdeError(g_client.instance);
    // The topic handle is freed even when the conversation could not be ended, and the
    // conversation stays stored.
    if (topicVariant)
        FreeHandle(&g_client.topic);
    return 0;
}

}  // namespace

void LogDdeError(DWORD instance)
{
    // DdeGetLastError also resets the instance's error code, so each error is logged once.
    if (const char* name = DdeErrorName(DdeGetLastError(instance)))
        WriteLog(3, "[ DDEROORO ] %s", name);
}

void DdeClientAttach(DWORD instance)
{
    // Every field is reset before the instance is stored, so handles from an earlier attach are
    // dropped unfreed.
    g_client = DdeClientState();
    g_client.instance = instance;
}

void DdeClientDetach()
{
    // The handles are freed before the reset, while the instance they need is still set. The
    // conversation is not ended here.
    FreeHandle(&g_client.service);
    FreeHandle(&g_client.topic);
    g_client = DdeClientState();
}

HCONV DdeClientConversation() { return g_client.conv; }

int DdeClientDropConversation()
{
    if (!g_client.conv)
        return 0;
    // The slot is cleared whatever DdeDisconnect returns.
    DdeDisconnect(g_client.conv);
    g_client.conv = nullptr;
    return 1;
}

int DdeClientInitService(const char* name)
{
    // A null name counts as too long, so it is refused.
    const size_t length = name ? strnlen(name, kServiceNameSize) : kServiceNameSize;
    HSZ service = nullptr;
    if (g_client.instance && length < kServiceNameSize)
        service = MakeHandle(name);
    if (!service) {
        WriteLog(2, "[ DDE通信    ] : INIT FALSE");
        return 0;
    }
    // The old service handle is freed only once the new one exists, so a failed call keeps the
    // previous service.
    FreeHandle(&g_client.service);
    memcpy(g_client.serviceName, name, length + 1);
    g_client.service = service;
    WriteLog(2, "[ DDE通信    ] : INIT ====================================");
    return 1;
}

int DdeClientExitService()
{
    for (int attempt = 0; attempt < kExitAttempts; ++attempt) {
        // Without an instance or a service, all five attempts fail at once.
        if (g_client.instance && g_client.service && DdeFreeStringHandle(g_client.instance, g_client.service)) {
            g_client.service = nullptr;
            g_client.serviceName[0] = '\0';
            WriteLog(2, "[ DDE通信 ★ ] : EXIT ===========================================");
            return 1;
        }
        WriteLog(2, "[ DDE通信 ★ ] : EXIT FALSE");
    }
    return 0;
}

int DdeClientConnect()
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt)
        if (TryConnect(DdeServerTopic()))
            return 1;
    WriteLog(3, "[ DDE通信    ] : CONNECT FALSE  30");
    return 0;
}

int DdeClientConnectTopic(const char* topic)
{
    // If the new handle cannot be made, 0 is returned without a connect attempt.
    FreeHandle(&g_client.topic);
    g_client.topic = MakeHandle(topic);
    return g_client.topic && TryConnect(g_client.topic) ? 1 : 0;
}

int DdeClientTransact(const char* text) { return Transact(text); }

int DdeClientTransact2(const char* text) { return Transact(text); }

int DdeClientDisconnect() { return Disconnect(false); }

int DdeClientDisconnectTopic() { return Disconnect(true); }
