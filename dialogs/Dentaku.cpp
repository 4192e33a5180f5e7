#include "dialogs/Dentaku.h"

#include "core/SysParam.h"

// Interim: see the header.
int RegisterDentaku(HINSTANCE hInstance) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "DENTAKU";
    return RegisterClassA(&wc) ? 1 : 0;
}

int UnregisterDentaku(HINSTANCE hInstance) { return UnregisterClassA("DENTAKU", hInstance) ? 1 : 0; }

int RunDentaku(HWND, int, const char*, char*) { return 0; }

int IsDentakuActive() { return 0; }

int GetDspNumDlgFg() { return g_sysParam.bDspNumDlgFg; }
