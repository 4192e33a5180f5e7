#pragma once
// The DDE server (service "VREX") and client of the main window.
// Interim: neither is started yet.
#include <windows.h>

void StartDdeServer(HWND hWndMain);
void InitDdeClient(HWND hWndMain);
void StopDdeServer(HWND hWndMain);
void ExitDdeClient(HWND hWndMain);

// A text put by a DDE client for the waiting command ("{DDEPUT("): the pending flag and the text.
extern int g_ddePending;
extern char g_ddeText[];
constexpr int kDdeTextSize = 1024;
