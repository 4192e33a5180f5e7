/*
 * Forwards the DDE host messages of command modules to the execute-string handler and to the DDE
 * client operations. Each entry passes lParam on as a text where the operation takes one, and
 * returns the operation's result unchanged.
 */
#include "cmdhost/DdeServices.h"

#include "cmdhost/DdeClient.h"
#include "cmdhost/DdeExecute.h"

namespace {

// Only a cast: the operation reads the module's own buffer and makes no copy here.
const char* Text(LPARAM lParam) { return reinterpret_cast<const char*>(lParam); }

}  // namespace

LRESULT ServeDdeExecute(HWND, WPARAM, LPARAM lParam) { return ExecDdeCommand(Text(lParam)); }

LRESULT ServeDdeConnect(HWND, WPARAM, LPARAM) { return DdeClientConnect(); }

LRESULT ServeDdeDisconnect(HWND, WPARAM, LPARAM) { return DdeClientDisconnect(); }

LRESULT ServeDdeTransact(HWND, WPARAM, LPARAM lParam) { return DdeClientTransact(Text(lParam)); }

LRESULT ServeDdeInit(HWND, WPARAM, LPARAM lParam) { return DdeClientInitService(Text(lParam)); }

LRESULT ServeDdeExit(HWND, WPARAM, LPARAM) { return DdeClientExitService(); }

LRESULT ServeDdeConnect2(HWND, WPARAM, LPARAM lParam) { return DdeClientConnectTopic(Text(lParam)); }

LRESULT ServeDdeDisconnect2(HWND, WPARAM, LPARAM) { return DdeClientDisconnectTopic(); }

LRESULT ServeDdeTransact2(HWND, WPARAM, LPARAM lParam) { return DdeClientTransact2(Text(lParam)); }
