/*
 * Starts the program and finds and talks to its windows from the test process. Each wait polls
 * every 100 ms against a GetTickCount64 deadline. WaitForDialog searches once before checking the
 * deadline, so a zero time still looks once. ProgramProcess opens the frame's process by its pid
 * and terminates it in the destructor if it is still running.
 */
#include "common/ProgramDriver.h"

namespace testutil {

bool StartProgram() {
    std::string cmd = "\"" + ProgramFolder() + "\\kelvora.exe\"";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    // Both handles are closed at once; callers reach the process later through its frame window.
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

HWND WaitForFrame(DWORD ms) {
    // With ms 0 the loop never runs, and nullptr comes back without any search.
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        HWND h = FindWindowA("Trevik001", nullptr);
        if (h && IsWindowVisible(h)) return h;
        Sleep(100);
    }
    return nullptr;
}

std::string WindowCaption(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

HWND WaitForDialog(DWORD pid, DWORD ms, const char* caption) {
    const ULONGLONG end = GetTickCount64() + ms;
    do {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w;
             w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            // The first visible dialog of the process in top-level order that matches the caption
            // is returned.
            if (owner == pid && IsWindowVisible(w) && (!caption || WindowCaption(w) == caption)) return w;
        }
        Sleep(100);
    } while (GetTickCount64() < end);
    return nullptr;
}

bool WaitGone(HWND window, DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (IsWindow(window) && GetTickCount64() < end) Sleep(100);
    return !IsWindow(window);
}

LRESULT AskWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, msg, wParam, lParam, SMTO_ABORTIFHUNG, 10000, &result)) return -1;
    return static_cast<LRESULT>(result);
}

ProgramProcess::ProgramProcess(HWND frame) {
    GetWindowThreadProcessId(frame, &m_pid);
    // When OpenProcess fails, m_process stays null: the destructor then does nothing and WaitExit
    // returns -1.
    m_process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, m_pid);
}

ProgramProcess::~ProgramProcess() {
    if (!m_process) return;
    // A process still running is ended with exit code 1 and then given up to 10 s to go.
    if (WaitForSingleObject(m_process, 0) != WAIT_OBJECT_0) TerminateProcess(m_process, 1);
    WaitForSingleObject(m_process, 10000);
    CloseHandle(m_process);
}

long ProgramProcess::WaitExit(DWORD ms) {
    if (!m_process || WaitForSingleObject(m_process, ms) != WAIT_OBJECT_0) return -1;
    // 99 remains only when GetExitCodeProcess fails.
    DWORD code = 99;
    GetExitCodeProcess(m_process, &code);
    return static_cast<long>(code);
}

}  // namespace testutil
