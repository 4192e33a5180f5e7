#include "cmdhost/DdeExecute.h"

#include <windows.h>

#include <cstring>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/DdeServer.h"
#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "document/OpenDrawing.h"
#include "view/ViewList.h"

const DdeCmdEntry g_ddeCmdTable[] = {
    {"{Open(", DdeCmdOpen},
    {"{ZWinMaxDsp}", DdeCmdZWinMaxDsp},
    {"{ExecCmd(", DdeCmdExecCmd},
    {"{ShowIcon}", DdeCmdShowIcon},
    {"{ShowQ}", DdeCmdShowQ},
    {"{ShowWin}", DdeCmdShowWin},
    {"{DDEPUT(", DdeCmdDdePut},
    {"{FM9002(", DdeCmdFm9002},
    {nullptr, nullptr},
};

namespace {

constexpr size_t kFileNameSize = 640;
constexpr size_t kArgumentSize = 260;
constexpr int kFirstCmd = 4000;
constexpr int kLastCmd = 39999;
constexpr int kMaxIdDigits = 5;
constexpr WPARAM kFm9002Cmd = 9002;
constexpr DWORD kFm9002Pause = 100;
constexpr WPARAM kEnableSet = 0;

HWND Main() { return GetMainWnd(); }

// Brings the newest view of the drawing to the front (main window shown, the view's window
// activated); false when no view shows it.
bool ActivateDrawing(const char* path)
{
    HWND view = FindNewestViewOfDrawing(path, nullptr);
    if (!view)
        return false;
    SetWindowPos(Main(), nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (HWND client = GetMDIClientWnd())
        PostMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(view)), 0);
    return true;
}

// The file name of "{Open(": one opening double quote skipped, up to a double quote or ")}",
// double-byte characters stepped over. False when it does not fit the name buffer.
bool OpenFileName(const char* text, char (&name)[kFileNameSize])
{
    const char* p = text;
    if (*p == '"')
        ++p;
    size_t length = 0;
    while (p[length] && p[length] != '"' && !(p[length] == ')' && p[length + 1] == '}')) {
        if (IsDBCSLeadByte(static_cast<BYTE>(p[length])) && p[length + 1])
            ++length;
        ++length;
    }
    if (length >= kFileNameSize)
        return false;
    memcpy(name, p, length);
    name[length] = '\0';
    return true;
}

// The command id of "{ExecCmd(": at most five decimal digits; -1 when there are none or more.
int CommandId(const char* p)
{
    int id = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (++digits > kMaxIdDigits)
            return -1;
        id = id * 10 + (*p - '0');
    }
    return digits ? id : -1;
}

}  // namespace

int ExecDdeCommand(const char* text)
{
    if (!text)
        return 0;
    WriteLog(2, "DDE Execute----");
    WriteLog(2, "%s", text);
    WriteLog(2, "DDE Execute----");
    for (const DdeCmdEntry* row = g_ddeCmdTable; row->prefix; ++row)
        if (strncmp(text, row->prefix, strlen(row->prefix)) == 0)
            return row->handler(text);
    return 0;
}

int DdeCmdOpen(const char* text)
{
    char name[kFileNameSize];
    if (!OpenFileName(text + strlen("{Open("), name))
        return 0;
    SendMessageA(Main(), CWM_CMD_ABORT, 0, 0);
    if (!ActivateDrawing(name))
        SendMessageA(Main(), CWM_DB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(name));
    return 1;
}

int DdeCmdZWinMaxDsp(const char*)
{
    PostMessageA(Main(), CWM_MAXIMIZE_VIEW, 0, 0);
    return 1;
}

// "{ExecCmd(n)}" or "{ExecCmd(n,argument)}": the argument runs from the first comma to the last
// ')'. Each post carries its own copy of the argument.
int DdeCmdExecCmd(const char* text)
{
    const char* p = text + strlen("{ExecCmd(");
    const int id = CommandId(p);
    if (id < kFirstCmd || id > kLastCmd)
        return 0;
    char argument[kArgumentSize] = {};
    if (const char* comma = strchr(p, ',')) {
        const char* close = strrchr(comma, ')');
        if (!close)
            return 0;
        const size_t length = static_cast<size_t>(close - comma - 1);
        if (length >= kArgumentSize)
            return 0;
        memcpy(argument, comma + 1, length);
    }
    return PostExecCommand(Main(), static_cast<WPARAM>(id), argument);
}

int DdeCmdShowIcon(const char*)
{
    PostMessageA(Main(), CWM_MINIMIZE_MAIN, 0, 0);
    return 1;
}

int DdeCmdShowQ(const char*)
{
    PostMessageA(Main(), CWM_VIEW_FIT_PAPER, 0, 0);
    return 1;
}

int DdeCmdShowWin(const char*)
{
    PostMessageA(Main(), CWM_MAIN_TO_FRONT, 0, 0);
    return 1;
}

// The whole text goes to the waiting command.
int DdeCmdDdePut(const char* text)
{
    const size_t length = strnlen(text, kDdeTextSize);
    if (length >= static_cast<size_t>(kDdeTextSize))
        return 0;
    memcpy(g_ddeText, text, length + 1);
    g_cmdEvent.event = PEV_DDEGET;
    g_ddePending = 1;
    return 1;
}

// "{FM9002(name)}": the drawing between the prefix and the last two characters is brought up,
// then command 9002 runs on it. The interrupt flag is left to a running interrupt command: the
// executor ends that command before 9002 starts.
int DdeCmdFm9002(const char* text)
{
    const size_t prefix = strlen("{FM9002(");
    const size_t length = strlen(text);
    if (length < prefix + 2)
        return 0;
    const size_t nameLength = length - prefix - 2;
    if (nameLength >= kFileNameSize)
        return 0;
    char name[kFileNameSize];
    memcpy(name, text + prefix, nameLength);
    name[nameLength] = '\0';
    SendMessageA(Main(), CWM_CMD_ENABLE, kEnableSet, 0);
    if (name[0] && !ActivateDrawing(name))
        OpenDrawingFile(Main(), name);
    if (HWND view = GetActiveView()) {
        ShowWindow(Main(), SW_RESTORE);
        ShowWindow(GetParent(view), SW_SHOWMAXIMIZED);
    }
    Sleep(kFm9002Pause);
    PostExecCommand(Main(), kFm9002Cmd, "");
    SendMessageA(Main(), CWM_CMD_ENABLE, kEnableSet, 1);
    return 1;
}
