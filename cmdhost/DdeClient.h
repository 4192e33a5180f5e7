#pragma once
// The DDE client that command modules drive through host messages: one partner service, one
// conversation (shared by the plain and the topic connection), POKE and EXECUTE transactions.
#include <windows.h>
#include <ddeml.h>

int DdeClientInitService(const char* name);      // CWM_DDE_INIT
int DdeClientExitService();                      // CWM_DDE_EXIT
int DdeClientConnect();                          // CWM_DDE_CONNECT
int DdeClientConnectTopic(const char* topic);    // CWM_DDE_CONNECT2
int DdeClientTransact(const char* text);         // CWM_DDE_TRANSACT
int DdeClientTransact2(const char* text);        // CWM_DDE_TRANSACT2
int DdeClientDisconnect();                       // CWM_DDE_DISCONNECT
int DdeClientDisconnectTopic();                  // CWM_DDE_DISCONNECT2

// The open conversation, 0 when none.
HCONV DdeClientConversation();
// Ends the open conversation at shutdown (the server stops first); 1 when one was ended.
int DdeClientDropConversation();
// Sets up and forgets the client's state with its instance.
void DdeClientAttach(DWORD instance);
void DdeClientDetach();

// Logs the instance's last DDEML error by name ("[ DDEROORO ] DMLERR_..."); nothing for other codes.
void LogDdeError(DWORD instance);
