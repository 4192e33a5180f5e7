#include "common/ProgramRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/Log.h"
#include "core/SettingsFolders.h"
#include "view/CadStatusBar.h"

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
    HWND found = nullptr;
    WaitUntil([&] {
        found = FindWindowA("Trevik001", "Kelvora");
        return found && IsWindowVisible(found);
    }, ms);
    return found && IsWindowVisible(found) ? found : nullptr;
}

HWND WaitForBox(DWORD pid, DWORD ms)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w && !found;
             w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w))
                found = w;
        }
        return found != nullptr;
    }, ms);
    return found;
}

HWND FindDrawingView(HWND frame, DWORD ms)
{
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    HWND view = nullptr;
    WaitUntil([&] {
        for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child && !view;
             child = GetWindow(child, GW_HWNDNEXT))
            view = FindWindowExA(child, nullptr, "CadwinView", nullptr);
        return view != nullptr;
    }, ms);
    return view;
}

LRESULT Ask(HWND frame, UINT msg, WPARAM w, LPARAM l)
{
    DWORD_PTR result = 0;
    // No SMTO_ABORTIFHUNG: a program busy for a few seconds on a loaded machine is not hung.
    if (!SendMessageTimeoutA(frame, msg, w, l, SMTO_NORMAL, 30000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

std::string BoxText(HWND box)
{
    std::string text;
    for (HWND item = GetWindow(box, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        char cls[16] = {}, part[1024] = {};
        GetClassNameA(item, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") != 0 || !GetWindowTextA(item, part, sizeof part))
            continue;
        if (!text.empty())
            text += " | ";
        text += part;
    }
    return text;
}

namespace {

// A box's caption.
std::string Caption(HWND box)
{
    char text[256] = {};
    GetWindowTextA(box, text, sizeof text);
    return text;
}

// Answers the boxes of one step of a run (the start, the close): a box the test expects by its
// button; any other is a failure of the test, named by its caption and text, and gets the
// step's own answer, so that the step can go on.
class BoxAnswers {
public:
    BoxAnswers(const char* step, const std::vector<ExpectedBox>& expected)
        : m_step(step), m_expected(expected), m_came(expected.size(), 0) {}

    // Whether the box went.
    bool Answer(HWND box, WPARAM other)
    {
        const std::string text = BoxText(box);
        for (size_t i = 0; i < m_expected.size(); ++i) {
            if (text.find(m_expected[i].text) != std::string::npos) {
                ++m_came[i];
                return AnswerBox(box, m_expected[i].button);
            }
        }
        ADD_FAILURE() << "a box " << m_step << " that the test does not expect: caption \"" << Caption(box)
                      << "\", text \"" << text << "\"";
        return AnswerBox(box, other);
    }
    // A failure for each expected box that did not come.
    void CheckAllCame() const
    {
        for (size_t i = 0; i < m_expected.size(); ++i)
            EXPECT_NE(0, m_came[i]) << "the box " << m_step << " saying \"" << m_expected[i].text << "\" did not come";
    }

private:
    const char* m_step;
    const std::vector<ExpectedBox>& m_expected;
    std::vector<int> m_came;
};

}  // namespace

bool AnswerStartBoxes(DWORD pid, const std::vector<ExpectedBox>& expected)
{
    // The start-up posts its start command once the frame is up; on a loaded machine the start
    // dialog can come seconds after the frame. Without a drawing on the command line the start-up
    // always ends in it, so the wait ends there.
    BoxAnswers answers("before the start dialog", expected);
    const ULONGLONG end = GetTickCount64() + kProgramBound;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        HWND box = now < end ? WaitForBox(pid, static_cast<DWORD>(end - now)) : nullptr;
        if (!box)
            return false;
        if (Caption(box) == "スタート") {
            answers.CheckAllCame();
            return AnswerBox(box, IDOK);
        }
        if (!answers.Answer(box, IDCANCEL))
            return false;
    }
}

bool AnswerBox(HWND box, WPARAM button)
{
    PostMessageA(box, WM_COMMAND, button, 0);
    return WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); }, kProgramBound);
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

namespace {

BOOL CALLBACK ReportWindow(HWND w, LPARAM wanted)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    char cls[64] = {}, caption[128] = {};
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, caption, sizeof caption);
    if ((wanted && owner == static_cast<DWORD>(wanted)) || strcmp(cls, "Trevik001") == 0)
        fprintf(stderr, "  pid %lu %s \"%s\"%s\n", static_cast<unsigned long>(owner), cls, caption,
                IsWindowVisible(w) ? "" : " (hidden)");
    return TRUE;
}

// What a start that went wrong left on the screen, for the test's output: each top-level window
// of the program's class or of the process, with its class, caption and visibility.
void ReportWindows(const char* step, DWORD pid)
{
    fprintf(stderr, "start of the program: %s; top-level windows:\n", step);
    EnumWindows(ReportWindow, static_cast<LPARAM>(pid));
    fflush(stderr);
}

}  // namespace

bool RunningProgram::Launch(const std::string& arguments)
{
    if (FindWindowA("Trevik001", nullptr)) {
        ReportWindows("another copy runs", 0);
        return false;
    }
    if (!StartProgram(arguments)) {
        fprintf(stderr, "start of the program: CreateProcess failed (%lu)\n", static_cast<unsigned long>(GetLastError()));
        return false;
    }
    HWND found = WaitForFrame(kProgramBound);
    if (!found) {
        ReportWindows("no visible frame within the bound", 0);
        // The launcher hands the start to a process of its own, which this test cannot end by a
        // handle: a frame that still comes is ended, so the next test starts alone.
        if (HWND late = WaitForFrame(kProgramBound)) {
            Attach(late);
            fprintf(stderr, "start of the program: the frame came late and is ended\n");
            if (guard.process) TerminateProcess(guard.process, 1);
        }
        return false;
    }
    Attach(found);
    return guard.process != nullptr;
}

bool RunningProgram::Start(const std::string& arguments, const std::vector<ExpectedBox>& expected)
{
    return Launch(arguments) && AnswerStart(expected);
}

bool RunningProgram::AnswerStart(const std::vector<ExpectedBox>& expected)
{
    if (AnswerStartBoxes(pid, expected)) {
        // The start command makes the drawing window before it asks in the start dialog.
        const HWND view = FindDrawingView(frame, kProgramBound);
        startDrawing = view ? GetParent(view) : nullptr;
        return view != nullptr;
    }
    ReportWindows(WaitForSingleObject(guard.process, 0) == WAIT_OBJECT_0 ? "the process ended before its start dialog"
                                                                          : "no start dialog answered within the bound",
                  pid);
    return false;
}

void RunningProgram::Attach(HWND programFrame)
{
    frame = programFrame;
    GetWindowThreadProcessId(frame, &pid);
    guard.process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                    PROCESS_VM_READ | PROCESS_VM_WRITE,
                                FALSE, pid);
}

std::string RunningProgram::BarText(int pane) const
{
    HWND bar = FindWindowExA(frame, nullptr, "CadStatusBar", nullptr);
    void* remote = bar ? VirtualAllocEx(guard.process, nullptr, kStatusTextSize, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    if (!remote)
        return "?";
    SendMessageA(bar, WM_COMMAND, MAKEWPARAM(kStatusCmdGetText, pane), reinterpret_cast<LPARAM>(remote));
    char text[kStatusTextSize] = {};
    SIZE_T got = 0;
    const bool read = ReadProcessMemory(guard.process, remote, text, sizeof text - 1, &got) != 0;
    VirtualFreeEx(guard.process, remote, 0, MEM_RELEASE);
    return read ? text : "?";
}

std::string RunningProgram::WaitBarText(int pane, const std::string& expected) const
{
    std::string text;
    WaitUntil([&] { return (text = BarText(pane)) == expected; }, kProgramBound);
    return text;
}

long RunningProgram::WaitExit(DWORD ms)
{
    if (!guard.process || WaitForSingleObject(guard.process, ms) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 99;
    GetExitCodeProcess(guard.process, &code);
    return static_cast<long>(code);
}

long RunningProgram::Close(const std::vector<ExpectedBox>& expected)
{
    // The save question names the drawing on its first line by the title of the window that
    // closes first: "<name>", or "<name> : <n>" when the drawing has more than one window.
    std::string startTitle;
    if (startDrawing && IsWindow(startDrawing)) {
        char title[256] = {};
        GetWindowTextA(startDrawing, title, sizeof title);
        startTitle = title;
        startTitle = startTitle.substr(0, startTitle.find(" : "));
    }
    auto asksForStartDrawing = [&startTitle](const std::string& text) {
        if (startTitle.empty() || text.compare(0, startTitle.size(), startTitle) != 0)
            return false;
        const std::string rest = text.substr(startTitle.size());
        return (rest.compare(0, 2, "\n\n") == 0 || rest.compare(0, 3, " : ") == 0) &&
               rest.find(kSaveQuestion) != std::string::npos;
    };
    PostMessageA(frame, WM_CLOSE, 0, 0);
    // The boxes the close shows are answered until the process ends.
    BoxAnswers answers("at the close", expected);
    const ULONGLONG end = GetTickCount64() + kProgramBound;
    while (guard.process && WaitForSingleObject(guard.process, 0) != WAIT_OBJECT_0 && GetTickCount64() < end) {
        HWND box = WaitForBox(pid, 200);
        if (box && asksForStartDrawing(BoxText(box)))
            AnswerBox(box, IDNO);
        else if (box)
            answers.Answer(box, IDNO);
    }
    answers.CheckAllCame();
    return WaitExit(0);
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
    return WaitForDialogWhere(
        pid,
        [caption](HWND w) {
            char text[256] = {};
            GetWindowTextA(w, text, sizeof text);
            return strcmp(text, caption) == 0;
        },
        ms);
}

HWND WaitForDialogWhere(DWORD pid, const std::function<bool(HWND)>& accept, DWORD ms)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w && !found;
                 w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == pid && IsWindowVisible(w) && accept(w))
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

bool PointerClick(POINT screen)
{
    // The press goes the same road as the move, through the X server, so the program sees the
    // two in the order a user's mouse makes them. A press put straight into the input queue can
    // overtake the move, and then goes to the window that still holds the capture.
    return PointerMoveTo(screen) && std::system("xdotool click 1 >/dev/null 2>&1") == 0;
}

bool PointerMoveTo(POINT screen)
{
    // No --sync: xdotool then waits until the pointer leaves where it was, which takes its full
    // 15 s when it already stands at the point. The wait below asks the display where it is.
    const std::string command =
        "xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    return WaitUntil([screen] { POINT at; return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y; }, kProgramBound);
}

RECT StillRect(HWND window)
{
    RECT now = {};
    WaitUntil([&] {
        RECT before;
        GetWindowRect(window, &before);
        Sleep(300);
        GetWindowRect(window, &now);
        return EqualRect(&before, &now) != 0;
    }, kProgramBound);
    return now;
}

bool BringToFront(HWND window)
{
    // With a window manager the activation goes through it and arrives a little later.
    SetForegroundWindow(window);
    return WaitUntil([window] { return GetForegroundWindow() == window; }, kProgramBound);
}

namespace {

// The X window the window manager names active on the root (_NET_ACTIVE_WINDOW), 0 when none
// or when it cannot be read.
unsigned long ManagerActiveWindow()
{
    FILE* pipe = popen("xprop -root _NET_ACTIVE_WINDOW 2>/dev/null", "r");
    if (!pipe) return 0;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    const char* hash = read ? std::strchr(line, '#') : nullptr;
    return hash ? std::strtoul(hash + 1, nullptr, 16) : 0;
}

}  // namespace

bool WaitWindowManagerCaughtUp(DWORD ms)
{
    return WaitUntil([] {
        // Wine keeps a top-level window's X window in this property.
        const HWND foreground = GetForegroundWindow();
        const auto own = reinterpret_cast<ULONG_PTR>(GetPropA(foreground, "__wine_x11_whole_window"));
        return foreground && own != 0 && own == ManagerActiveWindow();
    }, ms);
}

bool WaitHandled(HWND frame, HWND view)
{
    // Posted messages are handled in the order they were posted: the line command, posted after
    // what the test posted, starts once that is handled; Esc ends it again.
    PostMessageA(frame, WM_COMMAND, 5101, 0);
    const bool started = AskUntil(frame, CWM_GET_RUNNING_CMD, 5101) == 5101;
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(view, WM_KEYUP, VK_ESCAPE, 0);
    return started && AskUntil(frame, CWM_GET_RUNNING_CMD, 0) == 0;
}

LRESULT AskUntil(HWND window, UINT msg, LRESULT expected, WPARAM w, LPARAM l)
{
    LRESULT answer = -1;
    WaitUntil([&] { return (answer = Ask(window, msg, w, l)) == expected; }, kProgramBound);
    return answer;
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
    // The program reads the cursor as it handles the click.
    EXPECT_TRUE(WaitUntil([screen] { POINT at; return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y; },
                          kProgramBound))
        << "the cursor did not get to " << screen.x << "," << screen.y;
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
