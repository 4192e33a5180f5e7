#pragma once
// The interrupt commands: the small commands with ids 1200-1500 that run while a
// module command waits for input (window arrangement, views, undo and redo,
// snap modes, help, settings, memo data, the command stack and the hand-over of
// a second start).
#include <windows.h>

// 1 while an input-collecting interrupt command runs (zoom, pan, box, points,
// grid centre, attribute pick-up...); the keyboard cursor is ignored meanwhile.
extern int g_interruptActive;

// Runs the command whose id is the low word of wParam inside the CWM_CMD_STATE
// bracket (id, 1) ... (id, 0); lParam is the WM_COMMAND's. 1 when handled; any
// other result lets the router pass the WM_COMMAND on.
int RunInterruptCmd(HWND hWnd, WPARAM wParam, LPARAM lParam);

// The dispatcher: 1 handled, 0 no interrupt command (ids without a command and
// ids above 1351).
int ExecuteInterruptCmd(HWND window, LPARAM lParam, int id);

// Entries 0..38 of the right-click command stack are chosen by ids 1260..1298.
constexpr int kStackCmdFirstId = 1260;
constexpr int kStackCmdEntries = 39;

// Sends the help command (1212) for a given help file. Only a file handed over
// here is taken from the command's lParam: a WM_COMMAND from a control carries
// the control's window there, and any other lParam opens the configured file.
int SendHelpFileCommand(HWND main, const char* file);
