// The process entry and the run loop.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "core/AppInstance.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/Run.h"

// Brings up GDI+, COM, the common controls and the window module in that order, and shuts them
// down in reverse once the CAD system is terminated. The run loop runs only when Initialize
// returns kStartRun; otherwise the process returns 0.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int nCmdShow) {
    g_hInstance = hInstance;
    ULONG_PTR gdiplusToken = StartGdiplus();
    CoInitialize(nullptr);
    DefWindowProcA(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX icc = {sizeof icc, 0x404};
    InitCommonControlsEx(&icc);
    g_windowModule.Init(hInstance);

    int result = 0;
    if (GetCadSystem().Initialize(hInstance, hPrevInstance, cmdLine, nCmdShow) == kStartRun)
        result = Run(cmdLine, nCmdShow);

    // Terminate and ReleaseCadSystem run even when Initialize did not ask for the run loop.
    GetCadSystem().Terminate(hInstance);
    ReleaseCadSystem();
    g_windowModule.Term();
    CoUninitialize();
    StopGdiplus(gdiplusToken);
    return result;
}
