// The recent-command list (last ten commands, most recent first) and the input histories of the
// edit fields (last twenty texts per key, kept in the input-history ini file).
#pragma once

#include <windows.h>

constexpr int kRecentCmdCount = 10;
constexpr int kRecentCmdNameSize = 80;
constexpr int kInputHistoryCount = 20;
constexpr int kInputHistoryTextSize = 300;
// Menu ids of the input-history popup: first id + entry index.
constexpr int kInputHistoryFirstMenuId = 1236;

extern int g_recentCmdIds[kRecentCmdCount];
extern char g_recentCmdNames[kRecentCmdCount][kRecentCmdNameSize];
extern char g_inputHistory[kInputHistoryCount][kInputHistoryTextSize];

int PushRecentCmd(const char* caption, int id);
// Adds the recent commands as entries of the right-click popup being built (its history
// window); 0 when no popup is being built.
int AppendRecentCmdMenu(HWND target);
int LoadRecentCmdList();
int SaveRecentCmdList();

int HasInputHistory(const char* key);
void LoadInputHistory();
void SaveInputHistory();
void AddInputHistory(const char* text, const char* key);
int ShowInputHistoryMenu(HWND window, LPARAM position, const char* key);
void GetInputHistoryItem(char* buffer, int index);
