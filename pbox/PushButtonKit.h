#pragma once
// The owner-drawn push-button kit offered to dialogs and command modules:
//   "PPush"        a plain system-coloured button (the yes/no questions use it);
//   "NPush"        a button in the look of the command panels, flat or rounded;
//   "NPush2"       the same with a bar along its top (the popup's snap toggles);
//   "NPush3"       a button with a bar at its left and a corner marker;
//   "NPushCmdMenu" a command-menu button (its caption on a plain face);
//   "SCBTN"        the arrow and zoom buttons of the views, repeating while held.
// The look of "NPush" and "NPush2" ("PANEL_BUTTON_TYPE": 1 flat, else rounded) is chosen
// once, when the classes are registered.
#include <windows.h>

// Hover notification a kit button sends to its owner: wParam the control id,
// lParam 0 when the cursor entered the button, 1 when it left or a press ended.
constexpr UINT CWM_BUTTON_HOVER = 1063;

// Window longs of a kit button.
constexpr int PPUSH_LONG_PRESS = 0;   // 0 released, 1 pressed, 2 pressed with the cursor outside
                                      // ("SCBTN": 2 a repeat step)
constexpr int PPUSH_LONG_LATCH = 4;   // non-zero: painted as pressed (set by the owner)
constexpr int NPUSH_LONG_MARKER = 8;  // "NPush2"/"NPush3": "NPush3" corner marker, 1 cyan, 2 blue

// Registers the six classes in order, stopping at the first failure (logged with the
// class name); makes the kit's three fonts first. 1 on success, 0 on a failure.
int RegisterPushButtonClasses(HINSTANCE instance);
// Unregisters the six classes; 1 when all were unregistered.
int UnregisterPushButtonClasses(HINSTANCE instance);

// The kit's fonts (UI face, SHIFTJIS, default weight), made once at registration: 14 and
// 16 pixels (12 with a non-zero command-panel type); they live until the process ends. The
// 12-pixel one is g_pboxFont (pbox/PBoxFonts.h).
extern HFONT g_kitFontMedium;
extern HFONT g_kitFontLarge;

// The repeat timer of the "SCBTN" button being held; 0 when none.
extern UINT_PTR g_scrollBtnTimer;
