#pragma once
// Stand-ins for the main frame in tests of the parts that reach it through
// GetMainWnd() and GetStatusBarWnd(): a plain top-level window that records
// the messages it gets, made the main window together with a prompt bar.
#include "common/TestCommon.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CadSystem.h"
#include "view/CadStatusBar.h"

namespace testutil {

// One recorded message of the stand-in frame.
struct FrameMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::string text;  // lParam read as a text for the messages that carry one
};

class StandInFrame {
public:
    StandInFrame();
    ~StandInFrame();
    StandInFrame(const StandInFrame&) = delete;
    StandInFrame& operator=(const StandInFrame&) = delete;

    HWND Frame() const { return m_frame; }
    // Makes this frame and its bar the program's main window and status bar again when
    // another frame (a test suite's real main frame) took their place; the second start-up
    // step stops right after recording them.
    void MakeMain();
    CCadStatusBar& Bar() { return m_bar; }
    // Messages seen since the last Clear (WM_COMMAND, the host messages 2000-2999
    // and 33000-33999); posted messages count once Pump ran.
    std::vector<FrameMessage>& Seen() { return m_seen; }
    void Clear() { m_seen.clear(); }
    void Pump();
    // Count of seen messages of one kind (and one WM_COMMAND id when given).
    int Count(UINT msg, int id = -1) const;

    // Answers a message before it is recorded; return true with the result set
    // to take it.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> handler;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_frame = nullptr;
    CCadStatusBar m_bar;
    std::vector<FrameMessage> m_seen;
};

// The one stand-in frame of a test program (a top-level window costs time
// under the X server); its handler is cleared and its record emptied.
StandInFrame& SharedFrame();

// Presses OK on every message box titled `title` until stopped, keeping their texts.
// The answering thread shares its state with the object: when the thread is still busy as the
// object goes (a box it reads from is stuck), the state lives on until the thread ends.
class BoxAnswerer {
public:
    explicit BoxAnswerer(const char* title);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    std::vector<std::string> Texts();

    struct State;

private:
    static DWORD WINAPI Run(void*);
    std::shared_ptr<State> m_state;
    HANDLE m_thread = nullptr;
};

}  // namespace testutil
