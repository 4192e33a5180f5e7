/*
 * Runs the main frame inside a message loop registered with the window module. GDI+ is started and
 * stopped through declarations of its two flat entry points, with a local copy of the startup
 * input layout. Before the frame is created, FrameStylesForRunMode picks its window styles from
 * the system's run-mode kind.
 */
#include "core/Run.h"

#include "core/CadSystem.h"
#include "core/MainFrame.h"

namespace Gdiplus {
struct GdiplusStartupInput {
    UINT32 GdiplusVersion;
    void* DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};
}  // namespace Gdiplus
extern "C" int WINAPI GdiplusStartup(ULONG_PTR* token, const Gdiplus::GdiplusStartupInput* input, void* output);
extern "C" void WINAPI GdiplusShutdown(ULONG_PTR token);

ULONG_PTR StartGdiplus() {
    // Version 1, no debug callback, and the GDI+ background thread is kept.
    Gdiplus::GdiplusStartupInput input = {1, nullptr, FALSE, FALSE};
    ULONG_PTR token = 0;
    // The result is not checked; the token stays 0 on failure, so StopGdiplus then skips the
    // shutdown.
    GdiplusStartup(&token, &input, nullptr);
    return token;
}

void StopGdiplus(ULONG_PTR token) {
    if (token) GdiplusShutdown(token);
}

void FrameStylesForRunMode(int kind, DWORD& style, DWORD& exStyle) {
    switch (kind) {
    // Kinds 1 and 2 give a frame without caption or sizing border, and kind 2 is also topmost.
    // Kind 3 adds a sizing border and minimize and maximize boxes. Any other kind gives an
    // ordinary overlapped window.
    case 1:
    case 2:
        style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU;
        exStyle = kind == 2 ? WS_EX_TOPMOST : 0;
        break;
    case 3:
        style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        exStyle = 0;
        break;
    default:
        style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        break;
    }
}

int Run(const char* cmdLine, int nCmdShow) {
    CMessageLoop loop;
    {
        // The lock is held only while the loop is added.
        CLock lock(g_windowModule.Lock());
        g_windowModule.AddMessageLoop(&loop);
    }
    int result = 0;
    {
        // The frame lives in an inner scope, so it is destroyed before its loop is removed from
        // the module.
        CMainFrame frame;
        frame.m_strCmdLine = cmdLine ? cmdLine : "";
        DWORD style, exStyle;
        FrameStylesForRunMode(GetCadSystem().GetRunModeKind(), style, exStyle);
        if (frame.CreateEx(nullptr, nullptr, style, exStyle, nullptr)) {
            // Only when creation succeeds does the loop run; otherwise result stays 0.
            frame.m_nCmdShow = nCmdShow;
            result = loop.Run();
        }
    }
    g_windowModule.RemoveMessageLoop();
    return result;
}
