#include "core/CommandLine.h"

#include "cmdhost/HostInterface.h"

char g_bootKey[kBootTextSize] = "";
char g_bootSwitchText[kBootTextSize] = "";
int g_cmdLineFileGiven = 0;
int g_startCmdPosted = 0;

// Interim: the switches, the "BOOT" section and the file tokens come with the
// command-line issue. Here the whole line is one drawing file when it names an
// existing file; otherwise a new empty drawing is asked for.
int ProcessCommandLine(HWND hWndMain, const char* cmdLine, int nCmdShow) {
    if (nCmdShow >= 0) {
        ShowWindow(hWndMain, nCmdShow);
        UpdateWindow(hWndMain);
    }
    if (!cmdLine || !*cmdLine) return 1;
    char path[MAX_PATH] = {};
    const char* p = cmdLine;
    while (*p == ' ') ++p;
    size_t n = 0;
    for (; *p && n + 1 < sizeof path; ++p)
        if (*p != '"') path[n++] = *p;
    while (n && path[n - 1] == ' ') path[--n] = '\0';
    DWORD attr = GetFileAttributesA(path);
    if (attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY)) {
        g_cmdLineFileGiven = 1;
        if (SendMessageA(hWndMain, CWM_DB_OPEN_FILE, 0, reinterpret_cast<LPARAM>(path))) return 1;
    }
    PostMessageA(hWndMain, CWM_DB_NEW_WINDOW, 0, 0);
    return 1;
}
