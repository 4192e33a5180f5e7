// The page services of CWM_PAGE, one per sub-function, each called with lParam alone (a
// CmdPageRequest or a value, checked by the page part before).
#pragma once

#include <windows.h>

// Ignores lParam and returns the current page number.
LRESULT ServePageGetCurrent(LPARAM lParam);   // 0
LRESULT ServePageSetCurrent(LPARAM lParam);   // 1
LRESULT ServePageGetState(LPARAM lParam);   // 2
LRESULT ServePageSetState(LPARAM lParam);   // 3
// lParam is the page number itself; 0 without an active drawing.
LRESULT ServePageCheck(LPARAM lParam);   // 4
LRESULT ServePageAdd(LPARAM lParam);   // 5
LRESULT ServePageGetLayerInfo(LPARAM lParam);   // 6
LRESULT ServePageSetLayerInfo(LPARAM lParam);   // 7
LRESULT ServePageGetInfo(LPARAM lParam);   // 8
LRESULT ServePageSetInfo(LPARAM lParam);   // 9
// Ignores lParam and switches the active view to mode 1.
LRESULT ServePageModePage(LPARAM lParam);   // 10
LRESULT ServePageModeModel(LPARAM lParam);   // 11
LRESULT ServePageMarkPage(LPARAM lParam);   // 12
LRESULT ServePageGetLevel(LPARAM lParam);   // 13
LRESULT ServePageGetDownNext(LPARAM lParam);   // 14
LRESULT ServePageZoomElement(LPARAM lParam);   // 15
// Ignores lParam; 1 or 2 for those view slots, else 0.
LRESULT ServePageGetViewMode(LPARAM lParam);   // 16
LRESULT ServePageGetKind(LPARAM lParam);   // 17
LRESULT ServePageGetTransform(LPARAM lParam);   // 18
LRESULT ServePageSetTransform(LPARAM lParam);   // 19
LRESULT ServePageGetViewRect(LPARAM lParam);   // 20
// lParam is the flag value, passed straight to the engine.
LRESULT ServePageSetTransFlag(LPARAM lParam);   // 21
LRESULT ServePageFindFrame(LPARAM lParam);   // 22
LRESULT ServePageGetField1(LPARAM lParam);   // 23
// lParam is a view handle, and null is allowed.
LRESULT ServePageCheckView(LPARAM lParam);   // 24
LRESULT ServePageParamCopy(LPARAM lParam);   // 25
LRESULT ServePageZoomRect(LPARAM lParam);   // 26
// lParam is the page number; the found record is left in g_pageRecord.
LRESULT ServePageGetNext(LPARAM lParam);   // 27
// lParam is the page number; the record's parent page, or 0.
LRESULT ServePageGetField5(LPARAM lParam);   // 28
