#pragma once
// Driving the built program from outside, as a user does: started as its own
// process, found by its windows, driven with window messages.
#include "common/TestCommon.h"

#include <string>

namespace testutil {

// Starts kelvora.exe from the program folder; false when it could not be started.
bool StartProgram();
// The visible main frame ("Trevik001"), or 0 after the time.
HWND WaitForFrame(DWORD ms);
// A visible dialog window ("#32770") of the process, or 0 after the time; with
// a caption, only a window of that caption.
HWND WaitForDialog(DWORD pid, DWORD ms, const char* caption = nullptr);
// Waits until the window is gone; false after the time.
bool WaitGone(HWND window, DWORD ms);
// SendMessage with a time limit; -1 when the program did not answer.
LRESULT AskWindow(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
std::string WindowCaption(HWND window);

// The program's process, ended when a test leaves early so that the next starts alone.
class ProgramProcess {
public:
    explicit ProgramProcess(HWND frame);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    DWORD Pid() const { return m_pid; }
    // Waits for the end of the process: its exit code, or -1 when it did not end in time.
    long WaitExit(DWORD ms);

private:
    DWORD m_pid = 0;
    HANDLE m_process = nullptr;
};

}  // namespace testutil
