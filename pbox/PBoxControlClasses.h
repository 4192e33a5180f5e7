#pragma once
// The window classes of the classic parameter-box controls, registered at start-up in a fixed
// order; the look of push, radio and check ("PANEL_BUTTON_TYPE": 1 flat, else rounded) is
// chosen once, when they are registered.
#include <windows.h>

// One class of the table.
struct PBoxControlClass {
    const char* name;
    WNDPROC flatProc;   // the procedure of the flat look
    WNDPROC roundProc;  // of the rounded look (the same for classes with one look)
    int extraBytes;
    bool invisibleCursor;  // "CURNUL", else the arrow
};

// The table in registration order.
const PBoxControlClass* GetPBoxControlClasses(int* count);

// Registers "CustCmdPanelList" (its result is ignored), then the table in order; the first
// failure stops and answers 0; success answers 1.
int RegisterPBoxControlClasses(HINSTANCE instance);
// Unregisters "CustCmdPanelList" and every class of the table.
void UnregisterPBoxControlClasses(HINSTANCE instance);
