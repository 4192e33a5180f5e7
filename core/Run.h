#pragma once
// The run loop: the main frame in the thread's message loop.
#include <windows.h>

// Runs the main frame until WM_QUIT; the quit code, or 0 when the frame
// cannot be created.
int Run(const char* cmdLine, int nCmdShow);
// The frame's styles for the run-mode kind (0..3).
void FrameStylesForRunMode(int kind, DWORD& style, DWORD& exStyle);
ULONG_PTR StartGdiplus();
void StopGdiplus(ULONG_PTR token);
// Destroys the system object (made on first use by GetCadSystem) while Wine still runs the
// process. Left to exit time, its clean-up would run after ExitProcess, when Wine has shut the
// process down: a call to the Wine server there ends the process with status 0 whatever main
// returned, and Wine kills a process whose exit takes over a second.
void ReleaseCadSystem();
