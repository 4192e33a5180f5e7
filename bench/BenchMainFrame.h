#pragma once
// A real main frame for a benchmark that talks to the host as a command module does:
// the frame of its own class, the system's main window set up on it, no drawing yet.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "document/CadDatabase.h"
#include "view/ViewList.h"

// Creates the frame with the class name and sets the system up on it; false, with the
// reason printed, without an X display.
inline bool StartBenchMainFrame(CMainFrame& frame, const char* className) {
    strcpy(g_mainWndClassName, className);
    g_cadSystemTestHooks.quietMessageBoxes = true;
    RECT rc = {0, 0, 1000, 800};
    if (!frame.CreateEx(nullptr, &rc)) {
        std::printf("no main frame (run under an X display)\n");
        return false;
    }
    MSG msg;
    while (PeekMessageA(&msg, frame.m_hWnd, CWM_RESTORE_LAYOUT, CWM_RESTORE_LAYOUT, PM_REMOVE)) {
    }
    g_cadSystemTestHooks.loadRecentCmdList = [] { return 0; };
    GetCadSystem().InitMainWindow(frame.m_hWnd, frame.m_statusBar, "");
    SetMDIClientWnd(frame.m_hWndClient);
    ClearViewList();
    return true;
}

// Dispatches every waiting message of this thread.
inline void PumpBenchMessages() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Closes every drawing window of the frame without questions (their modified marks
// taken off first) and empties the view list.
inline void CloseBenchDrawings(CMainFrame& frame) {
    for (HWND v : g_viewList) {
        PDBINFO* r = v ? GetViewInfo(v) : nullptr;
        if (r) r->modified = 0;
    }
    for (int guard = 0; guard < 300; ++guard) {
        HWND child = GetWindow(frame.m_hWndClient, GW_CHILD);
        if (!child) break;
        SendMessageA(child, WM_CLOSE, 0, 0);
        if (IsWindow(child)) SendMessageA(frame.m_hWndClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    }
    PumpBenchMessages();
    ClearViewList();
}
