#pragma once
// The command bar of a frame as its own item rectangles give it, read in this process or in the
// program's (through a buffer in that process), and the checks of its layout while a drawing
// window is maximised.
#include <windows.h>

#include <string>
#include <vector>

namespace testutil {

struct CommandBarLayout {
    RECT client = {};               // the bar's client area
    RECT screen = {};               // the bar on the screen
    RECT frameClient = {};          // the client area of the bar's frame, on the screen
    std::vector<RECT> titles;       // the menu titles, left to right
    std::vector<RECT> cut;          // buttons that reach past the bar's right end
    // The buttons of a maximised drawing window; empty while none is maximised.
    RECT icon = {}, minimize = {}, restore = {}, close = {};
};

// Reads the bar of a window of the process (GetCurrentProcess() for this one); the process
// handle needs PROCESS_VM_OPERATION, PROCESS_VM_READ and PROCESS_VM_WRITE.
CommandBarLayout ReadCommandBar(HANDLE process, HWND bar);

// What is wrong with the bar while a drawing window is maximised, against the bar with none
// maximised: empty when the bar spans its frame, the drawing's icon stands at its left end, the
// minimise, restore and close buttons side by side end at its right end, nothing is cut, and
// the menu titles keep their widths and gaps, moved right by the icon alone.
std::string MaximizedBarFaults(const CommandBarLayout& restored, const CommandBarLayout& maximized);

}  // namespace testutil
