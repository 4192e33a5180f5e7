/*
 * Keeps g_viewList, the fixed array of drawing view windows, and answers which record (window long
 * 0, a PDBINFO) and database belong to a view. GetActiveView asks the MDI client, swaps the active
 * view into slot 0 and memoizes it in g_activeMemo; list changes, activation notes and view
 * detaches forget the memo. Walks over the list match views by drawingId to share modified flags,
 * paths, titles and view numbers among all views of one drawing, and DetachClosingView renumbers
 * or unshares the rest when one closes. The remaining functions convert between client pixels and
 * drawing coordinates and snap cursor points to the grid pitch last painted in each view.
 */
#include "view/ViewList.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "cmdhost/ViewServices.h"
#include "view/ViewGrid.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/SysParam.h"
#include "core/StrUtil.h"
#include "document/ShareLock.h"
#include "engine/EngineDb.h"
#include "view/Geometry.h"
#include "view/KeyCursor.h"
#include "view/LoupeWnd.h"
#include "view/ViewInput.h"
#include "view/ViewScroll.h"
#include "panels/ToolPanel.h"

// Adds take the first free slot and removals close up, so occupied slots stay a prefix; after
// GetActiveView the active view sits in slot 0.
HWND g_viewList[kMaxViews] = {};

namespace {

// Captions are cut to this many bytes, on a character boundary.
constexpr size_t kMaxCaption = 511;

// Pitch of the grid last painted in each view, erased when the view leaves the list.
std::map<HWND, std::pair<double, double>> g_viewGridPitch;

// The active view as last asked of the MDI client: kept until a drawing window
// is activated or deactivated, the list changes or the MDI client is another,
// so that the element services find their view without a message.
struct ActiveViewMemo {
    // False makes the next GetActiveView ask the MDI client again.
    bool known = false;
    HWND client = nullptr;
    HWND view = nullptr;
    PDBINFO* info = nullptr;  // the view's record (window long 0)
};
ActiveViewMemo g_activeMemo;

void ForgetActiveView() { g_activeMemo.known = false; }

bool SamePath(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

// The listed views, active one first, taken before a walk whose steps re-title
// views: re-titling asks for the active view, which may reorder the list.
std::vector<HWND> ListedViews() {
    // Called first so the active view is in slot 0; the copy then no longer changes when later
    // re-titling swaps slots.
    GetActiveView();
    std::vector<HWND> views;
    for (HWND v : g_viewList)
        if (v) views.push_back(v);
    return views;
}

// The drawing name of the database's page 0 ("" when it cannot be read).
std::string DrawingName(DrawingDb* db) {
    if (!db) return std::string();
    auto info = std::make_unique<PageInfo>();
    MZioGetDBInfo(info.get(), db);
    const char* name = info->drawing.drawingName;
    // strnlen keeps a name without a terminator within the field's size.
    return std::string(name, strnlen(name, sizeof info->drawing.drawingName));
}

void SetCaption(HWND view, std::string text) {
    // SjisPrefixLength picks a length of at most 511 bytes that does not split a double-byte
    // character; the caption goes to the view's parent frame.
    if (text.size() > kMaxCaption) text.resize(SjisPrefixLength(text.c_str(), text.size(), kMaxCaption));
    HWND frame = GetParent(view);
    if (frame) SetWindowTextA(frame, text.c_str());
}

void RefreshWindowMenu() {
    HWND client = GetMDIClientWnd();
    // Makes the MDI Window menu show the new titles.
    if (client && IsWindow(client)) SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
}

// Client size of a window.
void ClientSize(HWND w, int* cx, int* cy) {
    RECT rc = {};
    GetClientRect(w, &rc);
    *cx = rc.right - rc.left;
    *cy = rc.bottom - rc.top;
}

}  // namespace

// --- list bookkeeping ------------------------------------------------------

bool AddViewToList(HWND view) {
    // The list is not searched first, so a listed view added again takes a second slot; false when
    // all kMaxViews slots are taken.
    for (HWND& slot : g_viewList) {
        if (!slot) {
            slot = view;
            ForgetActiveView();
            return true;
        }
    }
    return false;
}

bool HasFreeViewSlot() {
    for (HWND slot : g_viewList)
        if (!slot) return true;
    return false;
}

void RemoveViewFromList(HWND view) {
    ForgetActiveView();
    for (int i = 0; i < kMaxViews; ++i) {
        if (g_viewList[i] != view) continue;
        // Later slots move down one and the last is cleared, keeping the list packed; only the
        // first match is removed.
        for (int k = i; k + 1 < kMaxViews; ++k) g_viewList[k] = g_viewList[k + 1];
        g_viewList[kMaxViews - 1] = nullptr;
        break;
    }
    g_viewGridPitch.erase(view);
}

void ClearViewList() {
    ForgetActiveView();
    for (HWND& slot : g_viewList) slot = nullptr;
    g_viewGridPitch.clear();
}

PDBINFO* GetViewInfo(HWND view) {
    // A memo hit answers without IsWindow or a window-long read; otherwise window long 0 of a live
    // window is read.
    if (view && g_activeMemo.known && view == g_activeMemo.view) return g_activeMemo.info;
    if (!view || !IsWindow(view)) return nullptr;
    return reinterpret_cast<PDBINFO*>(GetWindowLongPtrA(view, 0));
}

// --- views -------------------------------------------------------------------

void NoteViewActivation() { ForgetActiveView(); }

// The memo holds only while the MDI client is the same and slot 0 still holds the memo's view.
HWND GetActiveView() {
    HWND client = GetMDIClientWnd();
    // The view forgets the memo when it is destroyed, so a known view is a live window.
    if (g_activeMemo.known && g_activeMemo.client == client && g_viewList[0] == g_activeMemo.view &&
        g_activeMemo.view)
        return g_activeMemo.view;
    ForgetActiveView();
    if (!client || !IsWindow(client)) return nullptr;
    HWND child = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    // The active MDI child names its view through CWM_GET_VIEW; with no child, wanted stays null.
    HWND wanted = child ? reinterpret_cast<HWND>(SendMessageA(child, CWM_GET_VIEW, 0, 0)) : nullptr;
    int found = -1;
    int first = -1;
    for (int i = 0; i < kMaxViews; ++i) {
        if (!g_viewList[i]) continue;
        if (first < 0) first = i;
        if (wanted && g_viewList[i] == wanted) {
            found = i;
            break;
        }
    }
    // An unlisted or missing active view falls back to the first listed one.
    if (found < 0) found = first;
    if (found < 0) return nullptr;
    // The swap moves the former slot-0 view into the found slot, so list order changes between
    // calls; walks that re-title views copy the list first.
    std::swap(g_viewList[0], g_viewList[found]);
    HWND result = g_viewList[0];
    // A dead window gives null and leaves the memo unset.
    if (!IsWindow(result)) return nullptr;
    g_activeMemo = {true, client, result, reinterpret_cast<PDBINFO*>(GetWindowLongPtrA(result, 0))};
    return result;
}

HWND GetNextView(HWND view) {
    // An unlisted view, or the last listed one, gives null.
    if (!view) return nullptr;
    for (int i = 0; i < kMaxViews; ++i) {
        if (g_viewList[i] != view) continue;
        for (int k = i + 1; k < kMaxViews; ++k)
            if (g_viewList[k]) return g_viewList[k];
        return nullptr;
    }
    return nullptr;
}

HWND ActivateView(HWND view) {
    // Returns the view active before; activation is asked of the MDI client for the view's frame.
    HWND before = GetActiveView();
    HWND client = GetMDIClientWnd();
    HWND frame = view ? GetParent(view) : nullptr;
    if (client && IsWindow(client) && frame && IsWindow(frame))
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
    return before;
}

DrawingDb* GetViewDb(HWND view) {
    PDBINFO* r = GetViewInfo(view);
    return r ? r->pDb : nullptr;
}

DrawingDb* GetActiveDb() { return GetViewDb(GetActiveView()); }

HWND FindViewOfDb(DrawingDb* db) {
    for (HWND v = GetActiveView(); v; v = GetNextView(v)) {
        PDBINFO* r = GetViewInfo(v);
        // The walk stops at the first view without a record, so later views are not searched; a
        // null db finds a view whose record has no database.
        if (!r) return nullptr;
        if (r->pDb == db) return v;
    }
    return nullptr;
}

// Counts every listed view with the same drawingId, the view itself included; 0 when the view has
// no record.
int CountDrawingViews(HWND view) {
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    int n = 0;
    for (HWND v : g_viewList) {
        PDBINFO* s = v ? GetViewInfo(v) : nullptr;
        if (s && s->drawingId == r->drawingId) ++n;
    }
    return n;
}

HWND FindNewestViewOfDrawing(const char* path, HWND view) {
    HWND best = nullptr;
    int bestNo = 0;
    // With a path, views match by case-insensitive path and views without a record are skipped;
    // without one, by the view's drawingId, ending at the first view without a record.
    if (path && *path) {
        for (HWND v = GetActiveView(); v; v = GetNextView(v)) {
            PDBINFO* s = GetViewInfo(v);
            if (!s || !SamePath(s->path, path)) continue;
            // The highest viewNo wins, the earlier listed on a tie: views numbered 1 and 3 give
            // the one numbered 3.
            if (!best || s->viewNo > bestNo) best = v, bestNo = s->viewNo;
        }
        return best;
    }
    PDBINFO* r = GetViewInfo(view);
    if (!r) return nullptr;
    const int id = r->drawingId;
    for (HWND v = GetActiveView(); v; v = GetNextView(v)) {
        PDBINFO* s = GetViewInfo(v);
        if (!s) break;
        if (s->drawingId != id) continue;
        if (!best || s->viewNo > bestNo) best = v, bestNo = s->viewNo;
    }
    return best;
}

int InvalidateDrawingViews(HWND view) {
    PDBINFO* r = GetViewInfo(view);
    if (r) {
        for (HWND v : g_viewList) {
            PDBINFO* s = v ? GetViewInfo(v) : nullptr;
            if (s && s->drawingId == r->drawingId) InvalidateRect(v, nullptr, TRUE);
        }
    }
    // The given view is repainted even when it has no record.
    if (view && IsWindow(view)) InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int GetViewElementCount(HWND view) {
    // A null view means the active view; 0 without a database.
    if (!view) view = GetActiveView();
    DrawingDb* db = GetViewDb(view);
    return db ? MZioGetElmNum(db) : 0;
}

namespace {
bool IsKitButton(HWND w) {
    char cls[16] = {};
    // Class names of 16 bytes or more are cut by the buffer before the case-insensitive compare.
    GetClassNameA(w, cls, sizeof cls);
    return lstrcmpiA(cls, "SCBTN") == 0;
}
}  // namespace

HWND GetFirstPaneWindow(HWND window) {
    if (!window) return nullptr;
    // Children of class SCBTN are skipped; null when none remain.
    HWND c = GetWindow(window, GW_CHILD);
    while (c && IsKitButton(c)) c = GetWindow(c, GW_HWNDNEXT);
    return c;
}

HWND GetNextPaneWindow(HWND child) {
    if (!child) return nullptr;
    HWND c = GetWindow(child, GW_HWNDNEXT);
    while (c && IsKitButton(c)) c = GetWindow(c, GW_HWNDNEXT);
    return c;
}

int CenterViewScrollBars(HWND view) {
    if (!GetViewInfo(view)) return 0;
    // Both bars are set to position 50 and redrawn.
    SetScrollPos(view, SB_HORZ, 50, TRUE);
    SetScrollPos(view, SB_VERT, 50, TRUE);
    return 1;
}

int RefreshToolPanelLayers() {
    HWND panel = GetToolPanelWnd();
    if (panel && IsWindow(panel)) {
        // The first command is sent and handled before the second is posted.
        SendMessageA(panel, WM_COMMAND, 3821, 0);
        PostMessageA(panel, WM_COMMAND, MAKEWPARAM(3311, 1), 0);
    }
    return 1;
}

int StubReturnOne() { return 1; }

// --- the drawing of a view ---------------------------------------------------

int SetDrawingModified(HWND view) {
    // A null view means the active view; 0 when it has no record.
    if (!view) view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    // The list is kept packed (added at the first free slot, closed up on removal):
    // the walk ends at the first empty slot.
    for (HWND v : g_viewList) {
        if (!v) break;
        PDBINFO* s = GetViewInfo(v);
        if (s && s->drawingId == r->drawingId) s->modified = 1;
    }
    // Set again for the view itself, which is marked even if it is not listed.
    r->modified = 1;
    return 1;
}

int ClearDrawingModified() {
    // Always the active view's drawing; returns 1 even without a record.
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (!r) return 1;
    for (HWND v : g_viewList) {
        PDBINFO* s = v ? GetViewInfo(v) : nullptr;
        if (s && s->drawingId == r->drawingId) s->modified = 0;
    }
    r->modified = 0;
    return 1;
}

int SetDrawingPath(HWND view, int flag, const char* path, int) {
    // A nonzero flag changes nothing.
    if (flag != 0) return 1;
    if (!view) view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 1;
    const int id = r->drawingId;
    // ListedViews, because SetViewTitle asks for the active view, which can reorder g_viewList in
    // the middle of the walk.
    for (HWND v : ListedViews()) {
        PDBINFO* s = v ? GetViewInfo(v) : nullptr;
        if (!s || s->drawingId != id) continue;
        // A null path stores an empty one, cut to the record's field.
        CopyTextBounded(s->path, sizeof s->path, path ? path : "");
        // The view number appears in the title only for a shared drawing.
        if (s->pDb) SetViewTitle(v, s->pDb, s->shared == 1 ? s->viewNo : 0);
    }
    return 1;
}

int SetViewTitle(HWND view, DrawingDb* db, int number) {
    // The record is that of the view showing db, which may differ from the view whose caption is
    // set.
    PDBINFO* r = GetViewInfo(FindViewOfDb(db));
    if (!r) return 0;
    const std::string name = DrawingName(db);
    // A drawing with neither name nor file keeps its untitled caption instead of a blank one.
    if (name.empty() && !r->path[0]) {
        SetUntitledViewTitle(view, db, r->untitledNo, number);
        RefreshWindowMenu();
        return 1;
    }
    // Name plan, number 2 and path p give "plan : 2 -[p]"; number 0 adds nothing, and a nonzero
    // openMode appends the marker text.
    std::string text = name;
    char num[32] = {};
    if (number) snprintf(num, sizeof num, " : %d", number);
    text += num;
    if (r->path[0]) text += std::string(" -[") + r->path + "]";
    if (r->openMode) text += " (参照)";
    SetCaption(view, text);
    RefreshWindowMenu();
    return 1;
}

int SetUntitledViewTitle(HWND view, DrawingDb* db, int untitled, int number) {
    // Message 5100 followed by the numbers: untitled 3 with number 2 gives "3 : 2", untitled 3
    // alone "3", number 2 alone " : 2".
    std::string text = GetMsgText(5100);
    char num[48] = {};
    if (untitled && number) snprintf(num, sizeof num, "%d : %d", untitled, number);
    else if (untitled) snprintf(num, sizeof num, "%d", untitled);
    else if (number) snprintf(num, sizeof num, " : %d", number);
    text += num;
    PDBINFO* r = GetViewInfo(FindViewOfDb(db));
    if (r && r->openMode) text += " (参照)";
    // Unlike SetViewTitle this does not refresh the Window menu.
    SetCaption(view, text);
    return 1;
}

int ApplyDrawingInfoToView(int, HWND view) {
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    // Marks every view of the drawing modified.
    SetDrawingModified(view);
    if (r->shared != 1) {
        // Shared views are each re-titled with their own viewNo, all from this view's database.
        SetViewTitle(view, r->pDb, 0);
    } else {
        for (HWND v : ListedViews()) {
            PDBINFO* s = v ? GetViewInfo(v) : nullptr;
            if (s && s->drawingId == r->drawingId) SetViewTitle(v, r->pDb, s->viewNo);
        }
    }
    r->untitledNo = 0;
    // The view passed in is fitted, whichever view is active.
    FitViewToPaperOf(view);
    // Repainted at once, without erasing the background first.
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    return 1;
}

int CloseEmptyUntitledViews(int) {
    for (HWND v = GetActiveView(); v; v = GetNextView(v)) {
        PDBINFO* s = GetViewInfo(v);
        if (!s) break;
        // Only views with no path, not modified and with no elements, or no database, are closed.
        if (s->path[0] || s->modified) continue;
        if (s->pDb && MZioGetElmNum(s->pDb) != 0) continue;
        // Posted, so the frames close after the walk rather than while it reads the list.
        PostMessageA(GetParent(v), WM_CLOSE, 0, 0);
    }
    return 1;
}

int DetachClosingView(HWND view) {
    // Leaves keyboard-cursor mode and, unless g_cmdOpenHidden is set, aborts the running command
    // before the list changes.
    if (IsKeyCursorMode()) ToggleKeyCursorMode();
    if (!g_cmdOpenHidden) SendMessageA(GetMainWnd(), CWM_CMD_ABORT, 0, 0);
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 1;
    // n counts the closing view too, so 2 means one view remains.
    const int n = r->shared == 1 ? CountDrawingViews(view) : 0;
    if (r->shared == 1 && n == 2) {
        const std::string path = r->path;
        for (HWND v : ListedViews()) {
            PDBINFO* s = v ? GetViewInfo(v) : nullptr;
            // Only the remaining view is re-titled and unshared: the closing view
            // keeps its shared flag, so that its frame leaves the database alone.
            if (!s || v == view || s->drawingId != r->drawingId) continue;
            if (r->untitledNo) {
                if (DrawingName(s->pDb).empty()) SetUntitledViewTitle(v, s->pDb, r->untitledNo, 0);
                else SetViewTitle(v, s->pDb, 0);
            } else {
                // For a drawing with no untitled number, only views whose path matches the closing
                // view's are re-titled and unshared.
                if (!SamePath(s->path, path.c_str())) continue;
                SetViewTitle(v, s->pDb, 0);
            }
            s->shared = 0;
            s->viewNo = 1;
        }
    } else if (r->shared == 1 && n > 2) {
        // The other views are renumbered 1, 2 and so on in list order, active view first: closing
        // view 2 of 3 leaves numbers 1 and 2.
        int k = 0;
        for (HWND v : ListedViews()) {
            PDBINFO* s = v ? GetViewInfo(v) : nullptr;
            if (!s || v == view || s->drawingId != r->drawingId) continue;
            ++k;
            if (r->untitledNo && DrawingName(s->pDb).empty())
                SetUntitledViewTitle(v, s->pDb, s->untitledNo, k);
            else
                SetViewTitle(v, s->pDb, k);
            s->viewNo = k;
        }
    } else if (r->pDb) {
        // An unshared view, or a shared one with no other view, releases the share lock of its
        // database.
        ReleaseShareLock(nullptr, r);
    }
    // The memo goes first, or GetViewInfo would keep answering the cached record; clearing window
    // long 0 then makes it return null for this view.
    ForgetActiveView();
    SetWindowLongPtrA(view, 0, 0);
    RefreshToolPanelLayers();
    RemoveViewFromList(view);
    return 1;
}

// --- memo data ---------------------------------------------------------------

namespace {
DrawingDb* MemoDb(DrawingDb* db) {
    const INT_PTR* rec = db ? static_cast<const INT_PTR*>(GetDbAttachRecord(db)) : nullptr;
    // The third pointer-sized slot of the database's attach record holds the memo database; null
    // without a database or attach record.
    return rec ? reinterpret_cast<DrawingDb*>(rec[2]) : nullptr;
}
}  // namespace

int HasMemoData(HWND view, DrawingDb* db) {
    // A view, when given, replaces db with that view's database.
    if (view) db = GetViewDb(view);
    return MemoDb(db) ? 1 : 0;
}

void* ReadMemoElement(HWND view, void* cursor, int mode, void* buffer) {
    DrawingDb* memo = MemoDb(GetViewDb(view));
    // Null when the view's drawing has no memo database; otherwise the read runs against the memo
    // database.
    if (!memo) return nullptr;
    return MZioReadElement(static_cast<ElementRecord*>(cursor), mode, static_cast<ElementRecord*>(buffer), memo);
}

// --- pixels and drawing coordinates ------------------------------------------

void PixelToDrawing(const ViewSlot& s, int w, int h, int px, int py, double* x, double* y) {
    // Pixels count from the client centre with y flipped: w 200, h 100, scale 2, ox 10, oy 0 turn
    // pixel (150, 50) into (15, 0).
    const int dx = px - w / 2;
    const int dy = py - h / 2;
    *x = dx / s.scale - s.ox;
    *y = -s.oy - dy / s.scale;
}

// The inverse of PixelToDrawing, (15, 0) goes back to (150, 50); truncation toward zero can leave
// a round trip one pixel off.
void DrawingToPixel(const ViewSlot& s, int w, int h, double x, double y, int* px, int* py) {
    *px = w / 2 + static_cast<int>(std::trunc((x + s.ox) * s.scale));
    *py = h / 2 - static_cast<int>(std::trunc((y + s.oy) * s.scale));
}

// --- cursor position -----------------------------------------------------------

int GetCursorDrawPoint(double* x, double* y) {
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    // An active keyboard cursor gives its own point; otherwise the last mouse point goes through
    // the current slot. Without a record the result is 0 and the outputs stay unwritten.
    if (IsKeyCursorActive()) {
        *x = g_keyCursor.x;
        *y = g_keyCursor.y;
        return 1;
    }
    int w, h;
    ClientSize(view, &w, &h);
    PixelToDrawing(CurrentViewSlot(r), w, h, g_lastMousePt.x, g_lastMousePt.y, x, y);
    return 1;
}

int GetMouseDrawPoint(double* x, double* y) {
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r) return 0;
    int w, h;
    ClientSize(view, &w, &h);
    // Always slot0, and never the keyboard cursor.
    PixelToDrawing(r->slot0, w, h, g_lastMousePt.x, g_lastMousePt.y, x, y);
    return 1;
}

void SetViewGridPitchDrawn(HWND view, double gx, double gy) { g_viewGridPitch[view] = {gx, gy}; }

bool GetViewGridPitchDrawn(HWND view, double* gx, double* gy) {
    auto it = g_viewGridPitch.find(view);
    // false when nothing was painted in the view since it was listed.
    if (it == g_viewGridPitch.end()) return false;
    *gx = it->second.first;
    *gy = it->second.second;
    return true;
}

double SnapToGridAxis(double p, double phase, double step) {
    if (!(step > 0.0)) return p;
    const double d = p - phase;
    // Rounds half away from zero relative to the phase: p 7.4, phase 1, step 2 give d 6.4, q 3 and
    // 7. A step that is not positive, or NaN, returns p.
    const double q = d >= 0.0 ? std::trunc((d + step / 2) / step) : std::trunc((d - step / 2) / step);
    return q * step + phase;
}

namespace {

// The grid point of the active view nearest to (px, py): the pitch last painted in the
// view (else the configured one), divided by the grid division; unchanged while the
// grid does not catch points.
void SnapToViewGrid(double px, double py, double* x, double* y) {
    if (g_sysParam.iGridNoDetFlg == 1) {
        *x = px;
        *y = py;
        return;
    }
    const double pitchX = g_sysParam.grid[0];
    const double pitchY = g_sysParam.grid[1];
    // The phase comes from the configured pitch and is 0 when that pitch is 0.
    const double phaseX = pitchX != 0.0 ? std::fmod(g_gridOrigin.x, pitchX) : 0.0;
    const double phaseY = pitchY != 0.0 ? std::fmod(g_gridOrigin.y, pitchY) : 0.0;
    double stepX = 0.0, stepY = 0.0;
    if (!GetViewGridPitchDrawn(GetActiveView(), &stepX, &stepY)) {
        // No grid painted in this view yet: the configured pitch.
        stepX = pitchX;
        stepY = pitchY;
    }
    if (g_sysParam.iGridCutFg > 1) {
        // A division of 2 with a drawn pitch of 10 snaps to every 5 units.
        stepX /= g_sysParam.iGridCutFg;
        stepY /= g_sysParam.iGridCutFg;
    }
    *x = SnapToGridAxis(px, phaseX, stepX);
    *y = SnapToGridAxis(py, phaseY, stepY);
}

}  // namespace

int GetSnappedCursorDrawPoint(double* x, double* y, double* z) {
    double px = 0.0, py = 0.0;
    if (!GetCursorDrawPoint(&px, &py)) return 0;
    *z = 0.0;
    SnapToViewGrid(px, py, x, y);
    return 1;
}

int GetPointerDrawPoint(double* x, double* y, double* z) {
    HWND loupe = GetLoupeWnd();
    if (loupe && IsWindow(loupe)) {
        POINT pt;
        RECT rc;
        GetCursorPos(&pt);
        GetWindowRect(loupe, &rc);
        // Strictly inside the loupe's window rectangle; on its border the view's cursor is used.
        if (pt.x > rc.left && pt.x < rc.right && pt.y > rc.top && pt.y < rc.bottom) {
            // The loupe's own point, snapped like the view's cursor while the grid is on.
            if (g_gridOn)
                SnapToViewGrid(g_loupeState.pointerX, g_loupeState.pointerY, x, y);
            else {
                *x = g_loupeState.pointerX;
                *y = g_loupeState.pointerY;
            }
            *z = 0.0;
            return 1;
        }
    }
    // This fallback leaves z unwritten.
    return GetCursorDrawPoint(x, y);
}

int GetLoupeState(void* buffer32) {
    const double rect[4] = {g_loupeState.left, g_loupeState.top, g_loupeState.right, g_loupeState.bottom};
    // Copies left, top, right and bottom as four doubles, so buffer32 must hold 32 bytes.
    memcpy(buffer32, rect, sizeof rect);
    return 1;
}

double GetViewUnitsPerPixel() {
    PDBINFO* r = GetViewInfo(GetActiveView());
    if (!r) return 1.0;
    const double s = CurrentViewSlot(r).scale;
    // 1.0 without a record or at scale 0.
    return s != 0.0 ? 1.0 / s : 1.0;
}

int GetViewDrawingRect(HWND view, double* x0, double* y0, double* x1, double* y1) {
    if (!view) view = GetActiveView();
    if (!view) return 0;
    PDBINFO* r = GetViewInfo(view);
    if (!r) {
        *x0 = *y0 = *x1 = *y1 = 0.0;
        return 0;
    }
    int w, h;
    ClientSize(view, &w, &h);
    const ViewSlot& s = CurrentViewSlot(r);
    PixelToDrawing(s, w, h, 0, 0, x0, y0);
    // Corners of the client area, pixels (0, 0) and (w - 1, h - 1); without a record all four are
    // 0 and the result 0, without any view they stay unwritten.
    PixelToDrawing(s, w, h, w - 1, h - 1, x1, y1);
    return 1;
}

double GetViewFitRatio(HWND window) {
    if (!window) window = GetActiveView();
    if (!window) return 1.0;
    int w, h;
    ClientSize(window, &w, &h);
    const double aw = std::fabs(static_cast<double>(w)), ah = std::fabs(static_cast<double>(h));
    // The smaller of (w - 34) / w and (h - 34) / h: 340 by 200 gives 0.9 and 0.83, so 0.83. A size
    // below 1, or of exactly 34, gives 1.0.
    const double bw = std::fabs(w - 34.0), bh = std::fabs(h - 34.0);
    if (aw < 1 || ah < 1 || bw < 1 || bh < 1) return 1.0;
    const double rw = bw / aw, rh = bh / ah;
    return rw <= rh ? rw : rh;
}
