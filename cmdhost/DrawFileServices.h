// The drawing, file and font services behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam where its kind is the same for every call. The multi-function messages
// (CWM_VIEW_OPTION, CWM_FILE_LINK, CWM_INPUT_SCALE, CWM_DIC_FUNCTION) and CWM_GET_SHEET_FRAME
// (lParam 0 allowed) check it here, per function: a record shorter than the function reads, or a
// path that is not a readable text of under 260 bytes, is refused with 0 and nothing changes.
// The result is the message result.
#pragma once

#include <windows.h>

struct DicFunctionRequest;

LRESULT ServeElementExtent(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_ELEMENT_EXTENT
LRESULT ServeSetElementCheck(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_ELEMENT_CHECK
// The sheet frame needs the margin frame: 0 while its colour word is not positive.
LRESULT ServeGetSheetFrame(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_SHEET_FRAME
LRESULT ServeGetColorTable(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_COLOR_TABLE
LRESULT ServeDrawToWindow(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DRAW_TO_WINDOW
LRESULT ServeDrawToWindowEx(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DRAW_TO_WINDOW_EX
LRESULT ServeViewRectToPixels(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_RECT_TO_PIXELS
LRESULT ServeSaveDrawing(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SAVE_DRAWING
LRESULT ServeViewPath(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_PATH
LRESULT ServeReadSubdbElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_READ_SUBDB_ELEMENT
LRESULT ServeGetSubdbNumber(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_SUBDB_NUMBER
LRESULT ServeViewOption(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_VIEW_OPTION
LRESULT ServeFileLink(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_FILE_LINK
LRESULT ServeInputScale(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_INPUT_SCALE
LRESULT ServeDicFunction(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DIC_FUNCTION

// Tests replace the engine's dictionary function to see what the host hands it; 0 restores it.
void SetDicEngineForTest(int (*engine)(DicFunctionRequest*));
