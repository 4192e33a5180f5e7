#pragma once
// Hover tracking of the attribute pickers, the choosers and the button kit: the cursor entering and
// leaving a control is reported to its parent with CWM_BUTTON_HOVER.
#include <windows.h>

// Runs on WM_MOUSEMOVE (lParam of the message). Window long 0 is the control's
// hover state: 0 idle, 1 pressed inside, 2 pressed outside. While idle, the
// control takes the capture when the cursor enters and sends (id, 0), and
// releases it when the cursor leaves and sends (id, 1).
void TrackButtonHover(HWND window, LPARAM lParam);
