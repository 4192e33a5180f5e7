#pragma once
// The command line: drawing files to open and switches that select a start
// command ("BOOT") and an exit command ("DESTROY").
#include <windows.h>

#include <cstddef>

constexpr size_t kBootTextSize = 260;
extern char g_bootKey[kBootTextSize];
extern char g_bootSwitchText[kBootTextSize];
extern int g_cmdLineFileGiven;
extern int g_startCmdPosted;

// Runs the command line in the main window; show command -1 leaves the window
// as it is. Returns 1.
int ProcessCommandLine(HWND hWndMain, const char* cmdLine, int nCmdShow);
