// The figure groups and copying between databases behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

struct CmdRequest;
struct ElementRecord;

LRESULT ServeDbMakeGroup(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_MAKE_GROUP
LRESULT ServeDbAddToGroup(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_ADD_TO_GROUP
LRESULT ServeDbUngroup(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_UNGROUP
LRESULT ServeDbGetGroupHeader(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_GET_GROUP_HEADER
LRESULT ServeDbAppendGroup(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_APPEND_GROUP
LRESULT ServeDbReadFirstMember(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_READ_FIRST_MEMBER
LRESULT ServeDbSetCopyParams(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_SET_COPY_PARAMS
LRESULT ServeDbCopyMarked(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_COPY_MARKED
LRESULT ServeDbReplaceMarked(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_REPLACE_MARKED
LRESULT ServeDbCopyMarkedEx(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_COPY_MARKED_EX
LRESULT ServeDbReplaceMarkedEx(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_REPLACE_MARKED_EX
LRESULT ServeDbCopyElements(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_COPY_ELEMENTS
LRESULT ServeDbCopyElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_COPY_ELEMENT
LRESULT ServeDbReadNextMember(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_READ_NEXT_MEMBER
LRESULT ServeDbChangeMember(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_CHANGE_MEMBER

struct ElementMark;

// The parameters the copy services apply to every copy (scale, rotation as cosine and sine,
// offsets); null sets the identity.
void SetCopyParams(int mode, const double* params);
// Copies the mark's elements into the active drawing, every copy placed on the target page;
// a mark of the copies (the caller destroys it), 0 when nothing was copied.
ElementMark* CopyMarkedToPage(const char* text, ElementMark* mark, int selector1, int page, int selector2);

// The figure-group header of the request's element (pElement) in the database of the request's
// drawing view (hView) or, without a view, in the request's database (nArg1); 0 when none.
ElementRecord* GetFgroupHeaderIdx(WPARAM unused, CmdRequest* request);
