// Interim: the recent-command list and the input histories until their own
// source lands: nothing is loaded or kept.
#include "cmdhost/CmdHistory.h"

int LoadRecentCmdList() { return 1; }
int SaveRecentCmdList() { return 1; }
void LoadInputHistory() {}
void SaveInputHistory() {}
