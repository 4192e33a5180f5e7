#include "cmdhost/InterruptCmdRun.h"

#include "cmdhost/HostInterface.h"
#include "core/CommandLine.h"

// Interim: see the header.
int RunInterruptCmd(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case 1227: {
        SendMessageA(hWnd, CWM_CMD_ABORT, 0, 0);
        char text[1024] = {};
        if (GlobalGetAtomNameA(static_cast<ATOM>(lParam), text, sizeof text))
            ProcessCommandLine(hWnd, text, SW_SHOW);
        return 1;
    }
    case 1228:
        SendMessageA(hWnd, CWM_CMD_ABORT, 0, 0);
        PostMessageA(hWnd, CWM_DB_NEW_WINDOW, 0, 0);
        return 1;
    default:
        return 0;
    }
}
