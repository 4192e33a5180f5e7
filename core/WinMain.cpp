// Interim entry point: registers the main window class and shows an empty frame
// until the system object and the main frame take over start-up.
#include <windows.h>

#include "resources/resource.h"

namespace {

LRESULT CALLBACK InterimFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = InterimFrameProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "Trevik001";
    if (!RegisterClassA(&wc)) return 0;
    char title[256] = {};
    LoadStringA(hInstance, IDR_MAINFRAME, title, sizeof title);
    HWND hWnd = CreateWindowA("Trevik001", title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                              LoadMenuA(hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME)), hInstance, nullptr);
    if (!hWnd) return 0;
    ShowWindow(hWnd, nCmdShow);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return static_cast<int>(m.wParam);
}
