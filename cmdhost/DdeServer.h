#pragma once
// The DDE server of the main window (service "VREX", topic "System") and the client instance
// that command modules drive through the DDE host messages. Both run on the user-interface
// thread: DDEML calls the callbacks from the message loop.
#include <windows.h>
#include <ddeml.h>

// Start-up: the server first, then the client instance. 1 started; 0 when DDEML refused (message
// 1006 shown once for the instance, the program runs on without it).
int StartDdeServer(HWND hWndMain);
int InitDdeClient(HWND hWndMain);
// Shutdown, in this order: the server (and an open client conversation), then the client.
int StopDdeServer(HWND hWndMain);
void ExitDdeClient(HWND hWndMain);

HDDEDATA CALLBACK DdeServerCallback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                    ULONG_PTR data1, ULONG_PTR data2);
HDDEDATA CALLBACK DdeClientCallback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                    ULONG_PTR data1, ULONG_PTR data2);

// The server's topic handle ("System"), 0 while the server is not running.
HSZ DdeServerTopic();
// The client instance, 0 while it is not initialised.
DWORD DdeClientInstance();

// A text put by a DDE client for the waiting command ("{DDEPUT("): the pending flag and the text.
extern int g_ddePending;
constexpr int kDdeTextSize = 264;
extern char g_ddeText[kDdeTextSize];

// Seams for tests: a DDEML start that fails, and a shorter transaction timeout than the
// program's 600,000 ms.
struct DdeTestHooks {
    bool failInitialize = false;
    DWORD transactionTimeout = 0;
};
extern DdeTestHooks g_ddeTestHooks;
