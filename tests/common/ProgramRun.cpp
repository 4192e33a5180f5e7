#include "common/ProgramRun.h"

#include <cstring>

#include "core/Log.h"
#include "core/SettingsFolders.h"

namespace testutil {

bool StartProgram() { return StartProgram(""); }

bool StartProgram(const std::string& arguments)
{
    std::string cmd = "\"" + ProgramFolder() + "\\kelvora.exe\"";
    if (!arguments.empty())
        cmd += " " + arguments;
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

HWND WaitForFrame(DWORD ms)
{
    ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        HWND h = FindWindowA("Trevik001", "Kelvora");
        if (h && IsWindowVisible(h))
            return h;
        Sleep(100);
    }
    return nullptr;
}

HWND WaitForBox(DWORD pid, DWORD ms)
{
    ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w;
             w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w))
                return w;
        }
        Sleep(100);
    }
    return nullptr;
}

HWND FindDrawingView(HWND frame, DWORD ms)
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

LRESULT Ask(HWND frame, UINT msg, WPARAM w, LPARAM l)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(frame, msg, w, l, SMTO_ABORTIFHUNG, 10000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

void AnswerStartBoxes(DWORD pid)
{
    for (HWND box = WaitForBox(pid, 3000); box; box = WaitForBox(pid, 500)) {
        char caption[64] = {};
        GetWindowTextA(box, caption, sizeof caption);
        AnswerBox(box, strcmp(caption, "スタート") == 0 ? IDOK : IDCANCEL);
    }
}

void AnswerBox(HWND box, WPARAM button)
{
    PostMessageA(box, WM_COMMAND, button, 0);
    WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
}

ProcessGuard::~ProcessGuard()
{
    if (process && WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
        TerminateProcess(process, 1);
    if (process) {
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
}

bool RunningProgram::Launch(const std::string& arguments)
{
    if (FindWindowA("Trevik001", nullptr) || !StartProgram(arguments))
        return false;
    HWND found = WaitForFrame(30000);
    if (!found)
        return false;
    Attach(found);
    return guard.process != nullptr;
}

bool RunningProgram::Start(const std::string& arguments)
{
    if (!Launch(arguments))
        return false;
    AnswerStartBoxes(pid);
    return true;
}

void RunningProgram::Attach(HWND programFrame)
{
    frame = programFrame;
    GetWindowThreadProcessId(frame, &pid);
    guard.process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid);
}

long RunningProgram::WaitExit(DWORD ms)
{
    if (!guard.process || WaitForSingleObject(guard.process, ms) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 99;
    GetExitCodeProcess(guard.process, &code);
    return static_cast<long>(code);
}

long RunningProgram::Close()
{
    PostMessageA(frame, WM_CLOSE, 0, 0);
    for (HWND box = WaitForBox(pid, 3000); box; box = WaitForBox(pid, 1000)) {
        PostMessageA(box, WM_COMMAND, IDNO, 0);
        Sleep(300);
    }
    return WaitExit(30000);
}

void FreshUserSettings()
{
    const std::string folder = GetUserLocalAppDataDir(false) + "\\";
    for (const char* name : {"LocalSettings.xml", "LocalSettings.ini", "ConfigData.xml", "LocalSettings.bak",
                             "ConfigData.bak", "configMain.xml"})
        DeleteFileA((folder + name).c_str());
}

HWND WaitForDialog(DWORD pid, const char* caption, DWORD ms)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w && !found;
                 w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                char text[256] = {};
                GetWindowTextA(w, text, sizeof text);
                if (owner == pid && IsWindowVisible(w) && strcmp(text, caption) == 0)
                    found = w;
            }
            return found != nullptr;
        },
        ms);
    return found;
}

bool WaitGone(HWND window, DWORD ms)
{
    return WaitUntil([window] { return !IsWindow(window); }, ms);
}

void PressButton(HWND dlg, int id)
{
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void PointerClick(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    Sleep(150);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in[0], sizeof(INPUT));
    Sleep(80);
    SendInput(1, &in[1], sizeof(INPUT));
    Sleep(600);
}

namespace {

UINT s_logMessage = 0;
std::vector<std::string> s_logLines;

}  // namespace

LogViewerWindow::LogViewerWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvTestLogViewer";
    RegisterClassA(&wc);
    s_logMessage = RegisterWindowMessageA("CwEsLogMsg");
    m_hwnd = CreateWindowA("KvTestLogViewer", kLogViewerTitle, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           wc.hInstance, nullptr);
    s_logLines.clear();
}

LogViewerWindow::~LogViewerWindow() { DestroyWindow(m_hwnd); }

const std::vector<std::string>& LogViewerWindow::Lines()
{
    MSG msg;
    while (PeekMessageA(&msg, m_hwnd, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return s_logLines;
}

void LogViewerWindow::Clear()
{
    Lines();
    s_logLines.clear();
}

int LogViewerWindow::Count(const std::string& text)
{
    int n = 0;
    for (const std::string& line : Lines())
        if (line == text)
            ++n;
    return n;
}

int LogViewerWindow::Holding(const std::string& text)
{
    int n = 0;
    for (const std::string& line : Lines())
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

LRESULT CALLBACK LogViewerWindow::Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == s_logMessage && s_logMessage) {
        char text[300] = {};
        ATOM atom = static_cast<ATOM>(l);
        GlobalGetAtomNameA(atom, text, sizeof text);
        GlobalDeleteAtom(atom);
        s_logLines.push_back(text);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

// A click as a user makes it: the cursor placed at the pixel first, then the button.
void ClickAt(HWND view, POINT client)
{
    POINT screen = client;
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
    WaitUntil([screen] { POINT at; return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y; }, 2000);
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

// The screen pixels of a small square around a client point.
std::vector<COLORREF> PixelsAround(HWND view, POINT client)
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


}  // namespace testutil
