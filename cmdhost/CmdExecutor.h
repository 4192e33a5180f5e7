// The command executor: system commands 4000-4051, module commands 5000-39999 with their
// StartCmd, the per-command state and its clean-up.
#pragma once

#include <windows.h>

// Runs the command whose id is the low word of wParam; window owns boxes and dialogs.
int ExecuteCmd(HWND window, WPARAM wParam, const char* text);
// Both bracket ExecuteCmd with CWM_CMD_STATE (id, 1) ... (id, 0).
int RunCmdFromView(HWND window, WPARAM wParam, const char* text);
int RunCmdFromMessage(WPARAM wParam, const char* text);     // handler of CWM_EXEC_COMMAND
// Posts CWM_EXEC_COMMAND with a copy of the text that the host owns and frees once the command
// ran, so the caller's buffer may change or go before then. 1 posted, 0 not.
int PostExecCommand(HWND main, WPARAM wParam, const char* text);
// Calls a module's StartCmd; with trap set a fault inside it is caught and -1 returned.
int CallStartCmd(FARPROC startCmd, char* args, int trap);

int IsCmdAllowed(int id);
int IsCmdActive();
int IsModuleCmdRunning();

// The selection mark left for the next command.
void ClearPlacementMark(int how);
void* TakePlacementMark();

// Per-command state of the host (neutral between commands).
extern int g_moduleCmdRunning;
extern int g_runningCmdId;
extern int g_saveFlagCmd;
extern int g_cmdVerNew;
extern void* g_placementMark;
extern int g_cmdFlag;           // the per-command flag of CWM_SET_CMD_FLAG

// The id of the running module command (CCadSystem::m_nRunningCmdId), 0 when none.
int GetRunningCmdId();

// The services the fault road calls after a trapped fault inside a module. Null members call
// the real services (the backup of modified drawings, the closing of every parameter box); a
// test may count the calls instead.
struct CmdFaultServices {
    int (*backupModifiedDrawings)() = nullptr;
    int (*clearAllPBoxes)() = nullptr;
};
extern CmdFaultServices g_cmdFaultServices;
