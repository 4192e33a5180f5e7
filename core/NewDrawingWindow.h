#pragma once
// The one creator of drawing windows: a drawing frame in the MDI client whose
// view gets a database set up from a page-information block.
#include <windows.h>

#include <string>

struct PageInfo;

// Running number of untitled drawings (the first is 1).
extern int g_newDrawingNo;
// Advanced with every window created.
extern int g_newViewNo;
// "無題" and the number: the name and caption of an untitled drawing.
std::string UntitledName(int number);
// Template page information of new drawings.
extern PageInfo* g_newDrawingInfo;

// flag 0: an untitled drawing (caption set here); other values: the caller sets
// the caption. Returns the view window, or 0 when nothing usable was created.
HWND CreateDrawingWindow(HWND frame, int flag, const RECT* refRect, const RECT* winRect, PageInfo* block);
HWND CreateNewDrawingWindow(HWND frame, int flag, const RECT* refRect, const RECT* winRect);

