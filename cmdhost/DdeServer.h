#pragma once
// The DDE server (service "VREX") and client of the main window.
// Interim: neither is started yet.
#include <windows.h>

void StartDdeServer(HWND hWndMain);
void InitDdeClient(HWND hWndMain);
void StopDdeServer(HWND hWndMain);
void ExitDdeClient(HWND hWndMain);
