#include "cmdhost/DdeServer.h"

// Interim: see the header.
void StartDdeServer(HWND) {}
void InitDdeClient(HWND) {}
void StopDdeServer(HWND) {}
void ExitDdeClient(HWND) {}

int g_ddePending = 0;
char g_ddeText[kDdeTextSize] = {};
