#pragma once
// The windows a benchmark works in: a top-level window of its own class, and a
// drawing view with its own database inside it.
#include <windows.h>

#include <cstdio>

#include "view/CadwinView.h"
#include "view/ViewList.h"

// Registers the class (proc, this module) and creates a visible top-level window
// of it at (0, 0). Null, with the reason printed, without an X display.
inline HWND CreateBenchWindow(const char* className, const char* title, WNDPROC proc, DWORD style, int width,
                              int height) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    HWND host = CreateWindowA(className, title, style | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                              wc.hInstance, nullptr);
    if (!host) std::printf("no window (run under an X display)\n");
    return host;
}

// Creates the view over the database as a child of host at rc. Its record with the drawing,
// or null with the reason printed.
inline PDBINFO* CreateBenchView(HWND host, CCadDatabase& database, CCadwinView& view, RECT rc, DWORD style) {
    view.m_pDatabase = &database;
    if (!view.Create(host, &rc, nullptr, style, 0)) {
        std::printf("no view window\n");
        return nullptr;
    }
    PDBINFO* r = GetViewInfo(view.m_hWnd);
    if (!r || !r->pDb) {
        std::printf("no drawing database\n");
        return nullptr;
    }
    return r;
}
