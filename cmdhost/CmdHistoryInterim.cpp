// Interim: the recent-command list and the input histories until their own
// source lands: nothing is loaded or kept.
#include "cmdhost/CmdHistory.h"

int LoadRecentCmdList() { return 1; }
int SaveRecentCmdList() { return 1; }
void LoadInputHistory() {}
void SaveInputHistory() {}

// Interim: the input histories of the dialogs keep nothing; the history popup
// shows no entries and an entry reads empty.
int HasInputHistory(const char* key) { return key && key[0] == '~' ? 0 : 1; }
void AddInputHistory(const char*, const char*) {}
int ShowInputHistoryMenu(HWND, LPARAM, const char* key) { return key && key[0] == '~' ? -1 : 0; }
void GetInputHistoryItem(char* buffer, int) {
    if (buffer) buffer[0] = '\0';
}
