// The figure groups and copying between databases behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

struct CmdRequest;
struct ElementRecord;

// The transform of the copy services: a point (x, y) becomes
// x' = ((y - by) m12 + (x - bx) m11) sx + tx, y' = ((y - by) m22 + (x - bx) m21) sy + ty;
// lengths are scaled by s. Identity at start.
struct CopyParamBlock {
    double s = 1.0;
    double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0;
    double bx = 0.0, by = 0.0;
    double tx = 0.0, ty = 0.0;
    double sx = 1.0, sy = 1.0;
};
static_assert(sizeof(CopyParamBlock) == 88, "CopyParamBlock layout");
extern CopyParamBlock g_copyParams;
// 1: copied groups of type 21 lose engine extra-data slot 38 (set by the copy and explode services).
extern int g_clearGroupExtra38;

// Clears the derived engine data of a copy: a special type-21 group (sub-kinds 905..907) copied
// with a transform (copy mode bit 0) loses its sub-kind and slots 38..43; other type-21 groups
// lose slot 38 while g_clearGroupExtra38 is 1; drawn types 1..7 lose slot 39 when either copy
// mode bit is set.
void ResetCopiedExtraData(ElementRecord* element, int copyMode);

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

// Sets the copy block: mode 1 all eleven values, any other mode the first nine with the x and y
// scales set to s; null sets the identity.
void SetCopyParams(int mode, const double* params);
// Copies the mark's elements into the active drawing, every copy placed on the target page;
// a mark of the copies (the caller destroys it), 0 when nothing was copied.
ElementMark* CopyMarkedToPage(const char* text, ElementMark* mark, int selector1, int page, int selector2);

// The figure-group header of the request's element (pElement) in the database of the request's
// drawing view (hView) or, without a view, in the request's database (nArg1); 0 when none.
ElementRecord* GetFgroupHeaderIdx(WPARAM unused, CmdRequest* request);
