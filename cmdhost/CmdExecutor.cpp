#include "cmdhost/CmdExecutor.h"

int g_moduleCmdRunning = 0;
int g_runningCmdId = 0;
int g_saveFlagCmd = 0;
int g_cmdVerNew = 0;
void* g_placementMark = nullptr;
int g_cmdFlag = 0;

int ExecuteCmd(HWND, WPARAM, const char*)
{
    return 0;  // the executor lands with the command table
}

int RunCmdFromMessage(WPARAM wParam, const char* text)
{
    return ExecuteCmd(nullptr, wParam, text);
}

int RunCmdFromView(HWND window, WPARAM wParam, const char* text)
{
    return ExecuteCmd(window, wParam, text);
}

int IsModuleCmdRunning()
{
    return g_moduleCmdRunning;
}

int GetRunningCmdId()
{
    return g_runningCmdId;
}

void* TakePlacementMark()
{
    void* mark = g_placementMark;
    g_placementMark = nullptr;
    return mark;
}
