#pragma once
// The window classes of the parameter boxes, the button kit and the attribute
// pickers, the parameter-box fonts, and the right-click popup.
// RegisterPBoxClasses registers the classic controls (pbox/PBoxControlClasses.h).
// Interim: "RPMENU" and "LISTOWNSUBCLASS" are not registered yet, the popup menu file is only
// checked for existence and the popup is a hidden window. The button kit's registration is in
// pbox/PushButtonKit.h, the attribute pickers' in their own headers.
#include <windows.h>

#include "pbox/ColorPicker.h"
#include "pbox/LayerPicker.h"
#include "pbox/LinePickers.h"
#include "pbox/PointPicker.h"
#include "pbox/PushButtonKit.h"

int RegisterPBoxClasses(HINSTANCE);
int RegisterRightPopupClasses(HINSTANCE);
int UnregisterPBoxClasses(HINSTANCE);
int UnregisterRightPopupClasses(HINSTANCE);

// Makes g_pboxFont and g_pboxFontBold (pbox/PBoxFonts.h); 0 when they cannot be made.
int CreatePBoxFonts();
// Deletes g_pboxFont at shutdown.
void DeletePBoxFont();
int AllocPopupMenuBuffer();
void FreePopupMenuBuffer();
int LoadPopupMenuFile(const char* path);
int CreateRightPopupWindow(HWND hWndMain, HINSTANCE hInstance);
int CloseRightPopup();
// The popup panel window, made at start-up and reused for every popup.
extern HWND g_rightPopupWnd;

// Empties the command stack of the right-click popup.
int ResetStackCommands(int flag);
// An item added to the menu part of the right-click popup.
int AddRightPopupItem(HMENU menu, int kind, int id, const char* caption);
// Opens the right-click popup for a view at the client point (lParam of the
// mouse message); flag 1 when opened by a right drag.
int ShowRightPopup(HWND view, LPARAM point, int flag);
