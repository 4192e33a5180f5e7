// The view and window services behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeGetCurAttr(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_CUR_ATTR
LRESULT ServeSetCurAttr(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_CUR_ATTR
LRESULT ServeSetPrompt(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_PROMPT
LRESULT ServeViewDrawElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_DRAW_ELEMENT
LRESULT ServeViewDrawElementEx(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_DRAW_ELEMENT_EX
LRESULT ServeViewRepaint(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_REPAINT
LRESULT ServeViewFitPaper(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_FIT_PAPER
LRESULT ServeViewDrawMarked(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_DRAW_MARKED
LRESULT ServeShowElementCount(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SHOW_ELEMENT_COUNT
LRESULT ServeViewZoomRect(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_ZOOM_RECT
LRESULT ServePreviewAdd(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PREVIEW_ADD
LRESULT ServePreviewDraw(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PREVIEW_DRAW
LRESULT ServePreviewDrag(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PREVIEW_DRAG
LRESULT ServeMaximizeView(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_MAXIMIZE_VIEW
LRESULT ServeMinimizeMain(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_MINIMIZE_MAIN
LRESULT ServeGetActiveDb(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_ACTIVE_DB
LRESULT ServeActivateView(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_ACTIVATE_VIEW
LRESULT ServeQueryCurAttr(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_QUERY_CUR_ATTR
LRESULT ServeFocusInput(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_FOCUS_INPUT
LRESULT ServeGetElementCount(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_ELEMENT_COUNT
LRESULT ServeGetColor(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_COLOR
LRESULT ServeGetMessageText(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_MESSAGE_TEXT
LRESULT ServeLayoutToggle(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_LAYOUT_TOGGLE
LRESULT ServeLayoutShow(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_LAYOUT_SHOW
LRESULT ServeLayoutHide(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_LAYOUT_HIDE
LRESULT ServeMainToFront(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_MAIN_TO_FRONT
LRESULT ServeLoupeToggle(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_LOUPE_TOGGLE
LRESULT ServeFastAccessOn(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_FAST_ACCESS_ON
LRESULT ServeFastAccessOff(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_FAST_ACCESS_OFF
LRESULT ServeSetLayoutMode(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_LAYOUT_MODE
LRESULT ServeViewDrawMarkedEx(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_DRAW_MARKED_EX
LRESULT ServeGetUiLanguage(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_UI_LANGUAGE
LRESULT ServeClearKeepCmd(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CLEAR_KEEP_CMD

// Set by the open-by-name service while the setting keeps the running command
// over an open; CWM_CLEAR_KEEP_CMD clears it. The view close code reads it.
extern int g_cmdOpenHidden;

struct CmdPoint3;

// Zooms the active view's current slot onto the box of two points (a side of 0 takes the
// paper's); a box that still has no extent leaves the view as it is. 0 without a view.
int ZoomViewToBox(const CmdPoint3& p1, const CmdPoint3& p2);
// The loupe window: 0 hides, 2 refreshes and shows it where it is, 3 refreshes and shows it
// centred at the cursor, any other mode toggles.
int ShowLoupeWindow(int mode);
// Focus to the parameter-box edit being edited, else to the active view.
void RestoreInputFocus();
// A colour equal to the background in its low 24 bits, changed by "bColorMode" so that it
// shows; any other colour as its low 24 bits.
COLORREF GetContrastColor(COLORREF colour, COLORREF background);
COLORREF GetVisibleColor(COLORREF colour);
