#pragma once
// The owner-drawn push-button kit offered to dialogs and command modules.
//
// Interim: only the plain button class "PPush" (used by the yes/no question
// "YesNo0") is registered; the command-panel look classes "NPush", "NPush2",
// "NPush3", "NPushCmdMenu", the scroll/zoom button "SCBTN" and the kit fonts come
// with the button kit itself.
#include <windows.h>

// Hover notification a kit button sends to its owner: wParam the control id,
// lParam 0 when the cursor entered the button, 1 when it left or a press ended.
constexpr UINT CWM_BUTTON_HOVER = 1063;

// Window longs of a kit button.
constexpr int PPUSH_LONG_PRESS = 0;   // 0 released, 1 pressed, 2 pressed with the cursor outside
constexpr int PPUSH_LONG_LATCH = 4;   // non-zero: painted as pressed

// Registers the kit's classes; 1 on success, 0 at the first failed registration.
int RegisterPushButtonClasses(HINSTANCE instance);
int UnregisterPushButtonClasses(HINSTANCE instance);

// The kit's fonts (UI face, SHIFTJIS): 14 and 16 pixels; they live until the process ends.
// Interim: made by CreateKitFonts, which registration calls, until the kit itself is built.
extern HFONT g_kitFontMedium;
extern HFONT g_kitFontLarge;
int CreateKitFonts();
