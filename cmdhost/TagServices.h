// The element tag records and links behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeTagCreate(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TAG_CREATE
LRESULT ServeTagLinkGet(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TAG_LINK_GET
LRESULT ServeTagCount(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TAG_COUNT
LRESULT ServeTagUpdate(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TAG_UPDATE
LRESULT ServeTagClear(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_TAG_CLEAR
LRESULT ServeDbFfTag(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_FF_TAG
LRESULT ServeDbFfSelect(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_FF_SELECT
LRESULT ServeDbGetLink(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_LINK
LRESULT ServeDbGetTag(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_TAG
LRESULT ServeDbSetTag(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_TAG
LRESULT ServeDbGetTagString(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_TAG_STRING
LRESULT ServeDbSetTagString(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_TAG_STRING

// 1 when an element carrying a link entry lies under the drawing point of the view, else 0.
// It only answers; the engine's search filter is as before afterwards.
int HitTestLinkElement(HWND view, double x, double y, double z, int flag);

struct ElementMark;
// The mark of the view's elements whose tag record holds an entry with the key and value (either
// 0: not compared; both 0, or both empty: any sound record), the caller's to destroy; 0 when
// there is none or the window is not a drawing view.
ElementMark* FindTaggedElements(HWND view, const char* key, const char* value);
// FindTaggedElements for the active view.
ElementMark* ReadLinkForInterrupt(const char* key, const char* value);
