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

// 1 when an element carrying a link tag lies under the drawing point of the
// view (the link is then carried out), else 0.
int HitTestLinkElement(HWND view, double x, double y, double z, int flag);

struct ElementMark;
// The mark of the active drawing's elements that carry a tag record with the key and value
// (0 and 0: any tag record), the caller's to destroy; 0 when there is none.
// Interim: tag records are not built yet: there is no tagged element (0).
ElementMark* ReadLinkForInterrupt(const char* key, const char* value);
