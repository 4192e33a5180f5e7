// The figure groups and copying between databases behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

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
struct DrawingDb;

// The overrides of the bulk copy services: -1 (none) except while one runs.
constexpr int kNoOverride = -1;
extern int g_pageOverride;        // the page of the copy-to-page services
extern int g_pageKindOverride;    // their page-kind byte
extern int g_layerOverride;       // the layer argument of the current bulk call
// Set while the group copier copies one group of a bulk call (in place: into its own drawing).
extern int g_groupCopyMode;
extern int g_groupCopyInPlace;
// 1 while the members being copied belong to a transformed special group: bare points
// (colour word 0) are left out.
extern int g_skipBarePoints;

// Copies the marked elements into the active view's drawing with the copy block; between
// drawings the scale and points follow both views' input scales and copies land on the active
// drawing's current page. A mark of the copies (the caller's), 0 on failure (a failed group copy
// takes back what the call made).
ElementMark* CopyMarkedElements(ElementMark* mark, int layer);
// Replaces the marked elements by their transformed copies. Flags: 1 no erase, redraw or
// highlight; 2 the results stay in the source drawing. The given mark is destroyed; a mark of
// the results, 0 on failure (the drawing and the mark then stay as they were).
ElementMark* ReplaceMarkedElements(int flags, ElementMark* mark, int layer);
// Replace (flags 1) with every result on the page (page-kind byte: -1 none, 1 page 0).
ElementMark* ReplaceMarkedOnPage(ElementMark* mark, int layer, int page, int pageKind);
// Changes the marked elements of the database in place by the copy block (group members by the
// member rules); the mark.
ElementMark* TransformMarkedElements(DrawingDb* db, ElementMark* mark, int layer);

// One run of the group copier. With `group` it copies that group of `source` (group-copy mode,
// overrides and transform applied to the members); otherwise the `marked` elements of the target
// drawing become the members of a new group and leave the drawing.
struct GroupCopyArgs {
    HWND view = nullptr;                                   // shows the target drawing
    DrawingDb* target = nullptr;
    DrawingDb* source = nullptr;
    ElementRecord* group = nullptr;
    const std::vector<ElementRecord*>* marked = nullptr;
    ElementMark* mark = nullptr;
    int groupType = 21;
    int copyMode = 0;
    int autoPage = kNoOverride;                            // the automatic page, -1 for none
    int autoPageKind = 0;
};
// The new group, 0 on refusal or after the memory message (then nothing of it stays).
ElementRecord* BuildGroupCopy(const GroupCopyArgs& args);

// How CopyMemberTree copies: `prepare` may change each member record, or leave it out (false).
struct MemberCopy {
    DrawingDb* fromDb = nullptr;
    DrawingDb* toDb = nullptr;
    int copyMode = 0;
    std::function<bool(ElementRecord* record)> prepare;
};
// Copies the members of `from` under `to` in chain order, nested groups with their own members.
// False when the engine refuses a member.
bool CopyMemberTree(const MemberCopy& copy, ElementRecord* from, ElementRecord* to, bool skipBarePoints);
// A copy of a figure-group header of `source` with its members in `target`; 0 on failure.
ElementRecord* CopyFgroupHeader(DrawingDb* source, DrawingDb* target, ElementRecord* header);

// Sets the copy block: mode 1 all eleven values, any other mode the first nine with the x and y
// scales set to s; null sets the identity.
void SetCopyParams(int mode, const double* params);
// The bulk copy with every copy on the page (page-kind byte: -1 none, 1 page 0); the mode text
// is not read. A mark of the copies (the caller destroys it), 0 for a page that may not be
// edited or on failure.
ElementMark* CopyMarkedToPage(const char* mode, ElementMark* mark, int layer, int page, int pageKind);

// The figure-group header of the request's element (pElement) in the database of the request's
// drawing view (hView) or, without a view, in the request's database (nArg1); 0 when none.
ElementRecord* GetFgroupHeaderIdx(WPARAM unused, CmdRequest* request);
