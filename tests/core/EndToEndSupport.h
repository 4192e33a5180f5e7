#pragma once
// Driving the program from outside, as a user does: start it, find its windows, click, ask the
// main window through host messages, and end it when a test leaves early.
#include "common/TestCommon.h"

#include <string>
#include <vector>

namespace e2e {

// Starts the program as a user does; false when it could not be started. The launcher's
// handles are closed at once: the program is found by its window.
inline bool StartProgram() {
    std::string cmd = "\"" + testutil::ProgramFolder() + "\\kelvora.exe\"";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

inline HWND WaitForFrame(DWORD ms) {
    ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        HWND h = FindWindowA("Trevik001", "Kelvora");
        if (h && IsWindowVisible(h)) return h;
        Sleep(100);
    }
    return nullptr;
}

inline HWND FindDrawingView(HWND frame, DWORD ms)
{
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    ULONGLONG end = GetTickCount64() + ms;
    while (client && GetTickCount64() < end) {
        for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (HWND view = FindWindowExA(child, nullptr, "CadwinView", nullptr))
                return view;
        }
        Sleep(100);
    }
    return nullptr;
}

inline LRESULT Ask(HWND frame, UINT msg, WPARAM w = 0, LPARAM l = 0)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(frame, msg, w, l, SMTO_ABORTIFHUNG, 10000, &result)) return -1;
    return static_cast<LRESULT>(result);
}

// A click as a user makes it: the cursor placed at the pixel first, then the button.
inline void ClickAt(HWND view, POINT client)
{
    POINT screen = client;
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
    Sleep(100);
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    Sleep(400);
}

// The screen pixels of a small square around a client point.
inline std::vector<COLORREF> PixelsAround(HWND view, POINT client)
{
    POINT screen = client;
    ClientToScreen(view, &screen);
    HDC dc = GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) pixels.push_back(GetPixel(dc, screen.x + dx, screen.y + dy));
    ReleaseDC(nullptr, dc);
    return pixels;
}

// Ends the program when a test leaves early, so that the next test starts alone.
struct ProcessGuard {
    HANDLE process = nullptr;
    ~ProcessGuard()
    {
        if (process && WaitForSingleObject(process, 0) != WAIT_OBJECT_0) TerminateProcess(process, 1);
        if (process) {
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
};

inline HWND WaitForBox(DWORD pid, DWORD ms)
{
    ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w)) return w;
        }
        Sleep(100);
    }
    return nullptr;
}

}  // namespace e2e
