#pragma once
// The window classes of the parameter boxes, the button kit and the attribute
// pickers, the parameter-box fonts, and the right-click popup.
// RegisterPBoxClasses registers the classic parameter-box controls (pbox/PBoxControlClasses.h,
// with the command-menu editor's grid) and the popup entries ("RPMENU", "LISTOWNSUBCLASS"). The
// button kit's registration is in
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
// The system's right-click menu file: the buffer, read at start-up, released at shutdown.
int AllocPopupMenuBuffer();
void FreePopupMenuBuffer();
int LoadPopupMenuFile(const char* path);
// Adds the menu file's entries to the popup being built (flags on the first entry); 1.
int AppendUserPopupMenu(HWND target, int flags);
int CreateRightPopupWindow(HWND hWndMain, HINSTANCE hInstance);
// Hides the popup and posts its dismissal; 1 when it was shown, else 0.
int CloseRightPopup();
// The popup panel window, made at start-up and reused for every popup.
extern HWND g_rightPopupWnd;

// Enables (1) or disables the command's section of the popup and frees every stack entry.
int ResetStackCommands(int flag);
// Adds one entry to the popup being built: flags 0x20 starts a new column, 0x10 makes a
// submenu entry (v its submenu window), 0x800 a separator; else v is the command id.
// parent is the submenu window while a submenu is filled.
int AddRightPopupItem(HWND parent, int flags, INT_PTR v, const char* text);
// Opens the right-click popup for a view at the client point (lParam of the
// mouse message); flag 1 when opened by a right drag.
int ShowRightPopup(HWND view, LPARAM point, int flag);
