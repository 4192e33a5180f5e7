#pragma once
// The steps every drawing command of ours takes with the host: a request, a wait for one
// kind of input that Esc and the box's cancel button end, and the box with its cancel button.
// Header only: each command module is a DLL of its own.
#include <windows.h>

#include "cmdhost/HostInterface.h"

namespace cmdsteps {

constexpr int kCancelId = 1;
constexpr int kBoxWidth = 160;
constexpr int kBoxHeight = 60;
constexpr WPARAM kInputToDrawing = 9;  // CWM_INPUT_SCALE: a point from input scale to drawing units

enum class Got { Done, Cancel, End };

inline LRESULT Host(HWND main, UINT msg, WPARAM w = 0, LPARAM l = 0)
{
    return SendMessageA(main, msg, w, l);
}

// Waits for one of the events in `mask`; Esc and the box end the question, other events
// (redraws, undo, information) are let pass.
inline Got Wait(HWND main, const char* prompt, UINT32 mask, UINT32 wanted, CmdWaitRequest* req)
{
    Host(main, CWM_SET_PROMPT, 0, reinterpret_cast<LPARAM>(prompt));
    Host(main, CWM_WAIT_CLEAR_MASK);
    Host(main, CWM_WAIT_ADD_MASK, 0, mask | PEV_ESC | PEV_PBOX | PEV_TRACK);
    for (;;) {
        *req = CmdWaitRequest();
        const LRESULT ev = Host(main, CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(req));
        if (ev == 0 || ev == PEV_END)
            return Got::End;
        if (ev == PEV_ESC || ev == PEV_PBOX)
            return Got::Cancel;
        if (static_cast<UINT32>(ev) == wanted)
            return Got::Done;
    }
}

// Opens the command's box with its cancel button and shows it; the box number, 0 when
// the host gives none.
inline int OpenCancelBox(HWND main, const char* title)
{
    const int box = static_cast<int>(Host(main, CWM_PBOX_OPEN, 0, reinterpret_cast<LPARAM>(title)));
    if (!box)
        return 0;
    PBoxRequest push = {};
    push.addBox = box;
    push.addId = kCancelId;
    push.addLabel = reinterpret_cast<INT_PTR>("キャンセル");
    push.x = 4;
    push.y = 4;
    push.cx = 80;
    push.cy = 24;
    Host(main, CWM_PBOX_ADD_PUSH, 0, reinterpret_cast<LPARAM>(&push));
    PBoxRequest show = {};
    show.addBox = box;
    show.addId = kBoxWidth;
    show.addLabel = kBoxHeight;
    Host(main, CWM_PBOX_DISPLAY, 0, reinterpret_cast<LPARAM>(&show));
    return box;
}

}  // namespace cmdsteps
