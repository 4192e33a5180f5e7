#pragma once
// A running program with a new drawing, driven from outside as a user drives it: the session
// and the small helpers of the end-to-end tests of parameter boxes and the right-click popup.
#include "common/TestCommon.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/ProgramRun.h"

namespace boxe2e {

using testutil::Ask;
using testutil::FindDrawingView;
using testutil::WaitForBox;
using testutil::WaitForFrame;


// The program with a new drawing; ends it (without saving) when the test is over.
class BoxSession : public testutil::RunningProgram {
public:
    // Starts the program (or takes the one the caller started) and makes a new drawing.
    bool Start(bool started = false)
    {
        if (started) {
            HWND found = WaitForFrame(testutil::kProgramBound);
            if (!found)
                return false;
            Attach(found);
            if (!AnswerStart())
                return false;
        } else if (!RunningProgram::Start()) {
            return false;
        }
        if (Ask(frame, CWM_DB_NEW_WINDOW) != 1)
            return false;
        // The whole frame on the screen, panes and status bar included.
        SetWindowPos(frame, nullptr, 0, 0, 1200, 900, SWP_NOZORDER);
        view = FindDrawingView(frame, 5000);
        return view != nullptr && testutil::BringToFront(frame);
    }
    ~BoxSession()
    {
        if (frame && IsWindow(frame)) {
            EXPECT_EQ(0, Close()) << "the program ends with exit code 0";
        }
    }
    // Gives a person (or a screenshot) time to look when KV_E2E_PAUSE names seconds.
    static void PauseToLook()
    {
        if (const char* s = getenv("KV_E2E_PAUSE")) {
            fprintf(stderr, "LOOK\n");
            fflush(stderr);
            Sleep(static_cast<DWORD>(atoi(s)) * 1000);
        }
    }

    HWND view = nullptr;
};

inline std::string ClassOf(HWND w)
{
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    return name;
}

inline std::string TextOf(HWND w)
{
    char text[256] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

inline std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

// A click on a window at a client point: the cursor there first, then the button. What the click
// does comes later: the caller waits for it.
inline void Click(HWND w, int x, int y)
{
    POINT screen = {x, y};
    ClientToScreen(w, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

inline void Key(HWND w, WPARAM vk)
{
    PostMessageA(w, WM_KEYDOWN, vk, 0);
    PostMessageA(w, WM_KEYUP, vk, 0xC0000000);
}

inline HWND WaitForTopLevel(DWORD pid, const char* cls, DWORD ms = testutil::kProgramBound)
{
    HWND found = nullptr;
    testutil::WaitUntil([&] {
        for (HWND w = FindWindowExA(nullptr, nullptr, cls, nullptr); w && !found; w = FindWindowExA(nullptr, w, cls, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w))
                found = w;
        }
        return found != nullptr;
    }, ms);
    return found;
}

// The window the call finds, once it finds one (within the bound), or null.
template <class Find>
HWND WaitFor(Find find)
{
    HWND found = nullptr;
    testutil::WaitUntil([&] { return (found = find()) != nullptr; }, testutil::kProgramBound);
    return found;
}

// The item window of a box with the given control id.
inline HWND Item(HWND host, int id)
{
    return GetDlgItem(host, id);
}

// Waits until the program has handled what was posted to the combo box so far, and what the
// handling made the command do: a change of the box's extended-UI flag posted after it is seen
// (the command's wait handles one posted message at a time, and the command reports its event
// before the next), then the flag is set back. Whether it was seen within the bound.
inline bool WaitComboHandled(HWND combo)
{
    const LRESULT flag = SendMessageA(combo, CB_GETEXTENDEDUI, 0, 0);
    PostMessageA(combo, CB_SETEXTENDEDUI, !flag, 0);
    const bool handled = testutil::WaitUntil([&] { return SendMessageA(combo, CB_GETEXTENDEDUI, 0, 0) != flag; },
                                             testutil::kProgramBound);
    SendMessageA(combo, CB_SETEXTENDEDUI, flag, 0);
    return handled;
}

// The text item's report, waited for until it changes to something else than before.
inline std::string Report(HWND host, const std::string& before = std::string(), DWORD ms = testutil::kProgramBound)
{
    std::string text;
    testutil::WaitUntil([&] { return (text = TextOf(Item(host, 9))) != before; }, ms);
    return text;
}

}  // namespace boxe2e
