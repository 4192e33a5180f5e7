#pragma once
// The execute strings of DDE clients ("{Open(", "{ExecCmd(" ...): a prefix table chooses the
// handler, which works on the main window.

// The handler's result, 0 when no prefix matches or the handler refuses the text.
int ExecDdeCommand(const char* text);

// One row of the prefix table; the last row is empty.
struct DdeCmdEntry {
    const char* prefix;
    int (*handler)(const char* text);
};
extern const DdeCmdEntry g_ddeCmdTable[];

int DdeCmdOpen(const char* text);
int DdeCmdZWinMaxDsp(const char* text);
int DdeCmdExecCmd(const char* text);
int DdeCmdShowIcon(const char* text);
int DdeCmdShowQ(const char* text);
int DdeCmdShowWin(const char* text);
int DdeCmdDdePut(const char* text);
int DdeCmdFm9002(const char* text);
