// The baseline of bench/startup.sh: a bare Winelib program that shows one window titled
// "BareStart" and runs its message loop, as small a start as Wine allows.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "BareStart";
    if (!RegisterClassA(&wc)) return 1;
    HWND w = CreateWindowA("BareStart", "BareStart", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 400, 300, nullptr,
                           nullptr, instance, nullptr);
    if (!w) return 1;
    ShowWindow(w, show);
    UpdateWindow(w);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
