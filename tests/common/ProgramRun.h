#pragma once
// Running the built program as a separate process, as a user starts it, and talking to it from
// outside with window messages.
#include "common/TestCommon.h"

#include <functional>
#include <string>
#include <vector>

namespace testutil {

// Starts kelvora.exe of the program folder; false when it could not be started. The launcher's
// handles are closed at once: the program is found by its window.
bool StartProgram();
// The same with a command line after the program's name (for example a drawing to open).
bool StartProgram(const std::string& arguments);
// The program's visible frame window, or null after ms.
HWND WaitForFrame(DWORD ms);
// A visible dialog box of the process, or null after ms.
HWND WaitForBox(DWORD pid, DWORD ms);
// The first drawing view in the frame's MDI client, or null after ms.
HWND FindDrawingView(HWND frame, DWORD ms);
// A message sent with a timeout; -1 when the program does not answer.
LRESULT Ask(HWND frame, UINT msg, WPARAM w = 0, LPARAM l = 0);
// Asks until the answer is the expected one, within the bound; the last answer (for a test's
// message when it never came).
LRESULT AskUntil(HWND window, UINT msg, LRESULT expected, WPARAM w = 0, LPARAM l = 0);
// The bound of every wait for the program's start, its boxes and its end: generous, as a loaded
// machine can take seconds for each; the waits end as soon as what they wait for is there.
constexpr DWORD kProgramBound = 60000;

// A box the test expects from the program, known by a part of its text, and the button that
// answers it. It may come more than once (a save question for each changed drawing), and must
// come at least once.
struct ExpectedBox {
    std::string text;
    WPARAM button;
};
// A part of the text of the question that closing a changed drawing asks.
constexpr const char* kSaveQuestion = "この図面は変更されています";

// Answers what the start-up opened: the start dialog makes a new drawing, a box before it that
// the test expects gets its button, and any other is a failure of the test (naming its caption
// and text) and is cancelled; an expected box that never came is a failure too. False when the
// start dialog did not come and go within the bound.
bool AnswerStartBoxes(DWORD pid, const std::vector<ExpectedBox>& expected = {});
// What a box says: the texts of its static items, one after the other (a message box has one).
std::string BoxText(HWND box);
// Presses a button of a box of the program and waits, within a bound, until the box is gone;
// whether it went.
bool AnswerBox(HWND box, WPARAM button);

// Waits until the condition holds, at most ms milliseconds; whether it holds.
template <class Condition>
bool WaitUntil(Condition condition, DWORD ms)
{
    for (ULONGLONG end = GetTickCount64() + ms;; Sleep(20)) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
    }
}

// Takes samples (of the screen) until two in a row, gap ms apart, are the same, at most ms
// milliseconds; whether they came. `last` holds the last sample.
template <class Sample, class Value>
bool WaitStill(Sample sample, Value& last, DWORD gap = 0, DWORD ms = kProgramBound)
{
    Value before{};
    return WaitUntil([&] {
        if (gap) Sleep(gap);
        last = sample();
        const bool same = last == before;
        before = last;
        return same;
    }, ms);
}

// Waits until the program, with no command running, has handled what was posted to its windows
// so far (a check that something did not happen needs this); whether it did within the bound.
bool WaitHandled(HWND frame, HWND view);
// The window's screen rectangle once it holds still (within the bound): the window manager may
// still move the maximized frame by its border after activating it, and every child with it.
RECT StillRect(HWND window);
// Makes the top-level window the foreground window and waits until it is; whether it is.
bool BringToFront(HWND window);
// Waits until the window manager has caught up with the program's last activation: the window
// the manager names active on the display is the foreground window's. Until then a late focus
// change from the manager can take the focus from a window the program opened after it (a
// drop-down that closes when it loses the focus). Whether it caught up within ms.
bool WaitWindowManagerCaughtUp(DWORD ms);
// A click as a user makes it: the cursor placed at the pixel first (a failure of the test when
// it does not get there within the bound), then the button.
void ClickAt(HWND view, POINT client);
// The screen pixels of a small square around a client point.
std::vector<COLORREF> PixelsAround(HWND view, POINT client);

// Ends the program when a test leaves early, so that the next test starts alone.
struct ProcessGuard {
    HANDLE process = nullptr;
    ~ProcessGuard();
};

// The program run by one test as a user runs it: its frame, its process id and its process
// (ended by the guard should the test leave early).
struct RunningProgram {
    HWND frame = nullptr;
    DWORD pid = 0;
    ProcessGuard guard;

    // Starts the program with the arguments when no other copy runs and waits for its frame;
    // false when a step fails.
    bool Launch(const std::string& arguments = "");
    // Launch, then AnswerStart; false when a step fails.
    bool Start(const std::string& arguments = "", const std::vector<ExpectedBox>& expected = {});
    // The start-up's boxes answered (AnswerStartBoxes), and the drawing the start dialog made
    // noted (startDrawing); false when a step fails.
    bool AnswerStart(const std::vector<ExpectedBox>& expected = {});
    // Takes the process of a frame found otherwise.
    void Attach(HWND programFrame);
    // A pane of the prompt bar (0 the prompt, 1 the message), read through a buffer in the
    // program; "?" when it cannot be read.
    std::string BarText(int pane) const;
    // The pane's text once it is the expected one (within the bound), else the last one read.
    std::string WaitBarText(int pane, const std::string& expected) const;
    // The exit code once the process ended, or -1 when it did not within ms.
    long WaitExit(DWORD ms);
    // WM_CLOSE, and the boxes the close shows answered: an expected box by its button, any other
    // is a failure of the test (naming its caption and text) and gets "No"; an expected box that
    // never came is a failure too. The drawing the start dialog made holds what was entered there,
    // so its save question may come as well: it gets "No". A test that changed another drawing
    // expects its save question: {{kSaveQuestion, IDNO}}. The exit code, or -1 when the process
    // did not end within the bound.
    long Close(const std::vector<ExpectedBox>& expected = {});

    // The drawing window the start dialog made, once AnswerStart answered it.
    HWND startDrawing = nullptr;
};

// A new user's settings: the settings files of the user folder removed, so that the next start
// copies them fresh from the program folder.
void FreshUserSettings();

// A visible dialog box of the process with exactly this caption, or null after ms.
HWND WaitForDialog(DWORD pid, const char* caption, DWORD ms);
// A visible dialog box of the process that the test accepts, or null after ms.
HWND WaitForDialogWhere(DWORD pid, const std::function<bool(HWND)>& accept, DWORD ms);
// Whether the window is gone within ms.
bool WaitGone(HWND window, DWORD ms);
// A dialog's button pressed as the button tells it: WM_COMMAND (id, BN_CLICKED) posted.
void PressButton(HWND dlg, int id);
// A real click at a screen point: the pointer moved there (PointerMoveTo), then pressed and
// released as a user's mouse does; whether both got to the display. What the click does comes
// later: the caller waits for it.
bool PointerClick(POINT screen);
// Moves the display's pointer to a screen point as a user's mouse does (xdotool, through the X
// server), and waits until it is there; whether it got there. A move made with SetCursorPos from
// another process does not always reach the window under the pointer as a mouse move.
bool PointerMoveTo(POINT screen);

// Stands in for the log viewer window: the program posts every log line to it.
class LogViewerWindow {
public:
    LogViewerWindow();
    ~LogViewerWindow();
    LogViewerWindow(const LogViewerWindow&) = delete;
    LogViewerWindow& operator=(const LogViewerWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    // Delivers what was posted and returns every line received so far.
    const std::vector<std::string>& Lines();
    void Clear();
    // How many lines are the text, and how many hold it.
    int Count(const std::string& text);
    int Holding(const std::string& text);

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hwnd = nullptr;
};

}  // namespace testutil
