/*
 * Gives the host its element-mark and search services: thin wrappers over the engine's mark calls,
 * message handlers that unpack a CmdRequest or LPARAM into those wrappers, highlighting of marked
 * elements down through group members, a shared search filter, and element picking near a point.
 * Each rectangle search of the active view installs g_searchFilter in the engine before it
 * searches, so a filter set through SetSearchFilter applies to every later search. PickElementAt
 * builds a small search box from the pick tolerance, gathers the hits and, when several remain,
 * asks about them one at a time with a yes/no dialog whose position persists in s_choice.
 */
#include "cmdhost/MarkServices.h"

#include <cstring>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "view/ViewGrid.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ElementServices.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "dialogs/YesNoDlg.h"
#include "engine/EngineDb.h"
#include "engine/EngineSupport.h"
#include "view/LoupeWnd.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

// Filled only by SetSearchFilter op 0 and zero until then; GetElementsInRect and
// SearchElementsInRectEx hand it to the engine before every search.
SearchFilter g_searchFilter = {};
// Only bit 1 is read: when set, IsPickableElement rejects point elements whose colour is 0.
int g_pickSkipBarePoints = 0;

namespace {

// Where the choice question stands, kept across picks.
struct ChoicePosition {
    // Set on the first PickElementAt, which then resets valid and pos to zero once.
    bool initialised = false;
    // Passed with pos to RunYesNoDlg; ChooseAmong puts it back to 0 after each finished choice.
    int valid = 0;
    POINT pos = {0, 0};
};
ChoicePosition s_choice;

ElementMark* MarkArg(INT_PTR value) { return reinterpret_cast<ElementMark*>(value); }

PDBINFO* ActiveRecord() { return GetViewInfo(GetActiveView()); }

}  // namespace

// ---- the host's own mark operations -----------------------------------------------------------

ElementMark* CreateMark(DrawingDb* db) { return MZioCreateMark(db); }
int DestroyMark(ElementMark* mark) { return MZioDestroyMark(mark); }
// The engine takes the element first and the mark second, so the wrappers swap their own argument
// order.
int SetMark(ElementMark* mark, void* element) { return MZioSetMark(element, mark); }
int DelMark(ElementMark* mark, void* element) { return MZioDelMark(element, mark); }
int ChkMark(ElementMark* mark, void* element) { return MZioChkMark(element, mark); }
int GetMarkNum(ElementMark* mark) { return MZioGetMarkNum(mark); }
ElementRecord* GetNextMark(ElementMark* mark, void* element) { return MZioGetNextMark(element, mark); }
ElementRecord* GetBackMark(ElementMark* mark, void* element) { return MZioGetBackMark(element, mark); }
ElementRecord* GetExtNextMark(ElementMark* mark, void* element) { return MZioGetExtNextMark(element, mark); }

// ---- mark messages ------------------------------------------------------------------------------

LRESULT ServeDbCreateMark(HWND, WPARAM, LPARAM lParam)
{
    return reinterpret_cast<LRESULT>(CreateMark(reinterpret_cast<DrawingDb*>(lParam)));
}

LRESULT ServeDbDestroyMark(HWND, WPARAM, LPARAM lParam) { return DestroyMark(MarkArg(lParam)); }

LRESULT ServeDbSetMark(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* r = reinterpret_cast<CmdRequest*>(lParam);
    // Set and delete carry the mark in nArg1 and the element in nArg2.
    return SetMark(MarkArg(r->nArg1), reinterpret_cast<void*>(r->nArg2));
}

LRESULT ServeDbDelMark(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* r = reinterpret_cast<CmdRequest*>(lParam);
    return DelMark(MarkArg(r->nArg1), reinterpret_cast<void*>(r->nArg2));
}

LRESULT ServeDbCheckMark(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* r = reinterpret_cast<CmdRequest*>(lParam);
    // Unlike set and delete, the check reads the mark from nFlag and the element from pElement.
    return ChkMark(MarkArg(r->nFlag), reinterpret_cast<void*>(r->pElement));
}

LRESULT ServeDbGetMarkNum(HWND, WPARAM, LPARAM lParam) { return GetMarkNum(MarkArg(lParam)); }

LRESULT ServeDbGetNextMark(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* r = reinterpret_cast<CmdRequest*>(lParam);
    return reinterpret_cast<LRESULT>(GetNextMark(MarkArg(r->nArg1), reinterpret_cast<void*>(r->nArg2)));
}

LRESULT ServeDbGetExtNextMark(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* r = reinterpret_cast<CmdRequest*>(lParam);
    return reinterpret_cast<LRESULT>(GetExtNextMark(MarkArg(r->nArg1), reinterpret_cast<void*>(r->nArg2)));
}

// The result is the highlight's own: 0 for no mark.
LRESULT ServeDbHiliteMarked(HWND, WPARAM wParam, LPARAM lParam)
{
    // A nonzero wParam sets the highlight and zero clears it.
    return SetMarkDisplayFlag(wParam != 0, MarkArg(lParam));
}

// ---- highlight of a mark --------------------------------------------------------------------------

namespace {

void SetHighlight(ElementRecord* e, int flag)
{
    // Setting takes the current g_hiliteColor; clearing drops only the flag and leaves the stored
    // colour as it was.
    if (flag) {
        e->displayFlags |= ELEMENT_HIGHLIGHTED;
        e->hiliteColor = g_hiliteColor;
    } else {
        e->displayFlags &= ~static_cast<int32_t>(ELEMENT_HIGHLIGHTED);
    }
}

}  // namespace

int SetMarkDisplayFlag(int flag, ElementMark* mark)
{
    // An unreadable or null mark changes nothing and returns 0.
    if (!mark || !IsReadableBlock(mark, sizeof *mark))
        return 0;
    DrawingDb* db = mark->db;
    // The database is flagged for both setting and clearing the highlight.
    if (db && IsWritableBlock(db, sizeof *db))
        db->highlightPresent = 1;
    for (ElementRecord* e = MZioGetExtNextMark(nullptr, mark); e; e = MZioGetExtNextMark(e, mark)) {
        SetHighlight(e, flag);
        if (!IsGroupType(e->type))
            continue;
        // left counts members still to visit along the member chain, and a nested group adds its
        // own count. Example: a group of 2 whose first member is a group of 3 starts at 2, drops
        // to 1 and rises to 4, so 5 members are visited in all.
        int left = MZioGetMemberNum(e, db);
        for (ElementRecord* m = e->member; m && left > 0; m = m->member) {
            SetHighlight(m, flag);
            --left;
            if (IsGroupType(m->type))
                left += MZioGetMemberNum(m, db);
        }
    }
    return 1;
}

// ---- the search filter and the window search ----------------------------------------------------

int SetSearchFilter(int op, void* data)
{
    // Op 0 copies a whole filter and applies it. Op 100 sets lock-layer search mode to 1 only when
    // the int is 1, otherwise to 0. Op 101 passes words[0] to the engine and returns its answer in
    // words[1]. Any other op does nothing and returns 1.
    switch (op) {
    case 0:
        if (!IsReadableBlock(data, sizeof g_searchFilter))
            return 0;
        std::memcpy(&g_searchFilter, data, sizeof g_searchFilter);
        MZioDbSetSerch(&g_searchFilter);
        return 1;
    case 100:
        TqSetLockLaySearchMode(*static_cast<const int*>(data) == 1 ? 1 : 0);
        return 1;
    case 101: {
        if (!IsWritableBlock(data, 2 * sizeof(int)))
            return 0;
        int* words = static_cast<int*>(data);
        words[1] = MZioDbSetSerchOption(words[0]);
        return 1;
    }
    default:
        return 1;
    }
}

int GetSearchFilter(int op, void* out)
{
    // Op 100 writes the lock-layer mode as an int; other ops leave out untouched and still return
    // 1.
    if (op == 0) {
        if (!IsWritableBlock(out, sizeof g_searchFilter))
            return 0;
        std::memcpy(out, &g_searchFilter, sizeof g_searchFilter);
    } else if (op == 100) {
        *static_cast<int*>(out) = TqGetLockLaySearchMode();
    }
    return 1;
}

LRESULT ServeDbSetSearchMode(HWND, WPARAM wParam, LPARAM lParam)
{
    return SetSearchFilter(static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
}

LRESULT ServeDbGetSearchMode(HWND, WPARAM wParam, LPARAM lParam)
{
    return GetSearchFilter(static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
}

// A search needs a rectangle: without one nothing is searched and 0 is returned.
ElementMark* WindowSearchService(const double* rect)
{
    if (!rect)
        return nullptr;
    // The four doubles are copied before the search so that GetElementsInRect gets its own array.
    double copy[4];
    std::memcpy(copy, rect, sizeof copy);
    return GetElementsInRect(copy);
}

LRESULT ServeDbSetSearchFilter(HWND, WPARAM, LPARAM lParam)
{
    return reinterpret_cast<LRESULT>(WindowSearchService(reinterpret_cast<const double*>(lParam)));
}

int SetGroupFindMode(int mode)
{
    MZioSerchSetGrpFind(mode);
    // The result is 0 whatever the engine does.
    return 0;
}

LRESULT ServeSetGroupFind(HWND, WPARAM, LPARAM lParam) { return SetGroupFindMode(static_cast<int>(lParam)); }

// ---- searches of the active view -------------------------------------------------------------------

ElementMark* GetElementsInRect(const double rect[4])
{
    PDBINFO* r = ActiveRecord();
    // With no active view record, no database or no rectangle, nothing is searched.
    if (!r || !r->pDb || !rect)
        return nullptr;
    MZioDbSetSerch(&g_searchFilter);
    return MZioGetWakuElement(rect, r->pDb, r);
}

ElementMark* SearchElementsInRectEx(const double rect[4], int limit)
{
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb || !rect)
        return nullptr;
    // The limited search moves focus to the active view first; the plain search does not.
    if (GetFocus() != view)
        SetFocus(view);
    MZioDbSetSerch(&g_searchFilter);
    return MZioGetWakuElementEx(rect, r->pDb, r, limit);
}

void MakeSearchRect(double x, double y, double t, double rect[4])
{
    // The layout is left, top, right, bottom with top above bottom. Example: x 10, y 5, t 2 give
    // {8, 7, 12, 3}.
    rect[0] = x - t;
    rect[1] = y + t;
    rect[2] = x + t;
    rect[3] = y - t;
}

double GetPickTolerance()
{
    HWND loupe = GetLoupeWnd();
    // While the last click came from the key pointer and the loupe is the active window, the
    // loupe's own pick distance is used.
    if (g_keyClick && loupe && GetActiveWindow() == loupe)
        return g_loupeState.pickDist;
    PDBINFO* r = ActiveRecord();
    const double scale = r ? CurrentViewSlot(r).scale : 0.0;
    // Dividing the aperture by the view scale gives drawing units: aperture 5 at scale 2 gives
    // 2.5. Without a record or with a scale of 0 or less, the aperture is used unchanged.
    return scale > 0.0 ? GetPickAperture() / scale : GetPickAperture();
}

namespace {

// The cursor point of the searches: the loupe's while the last click came from it, the grid
// point while the grid is on, else the plain cursor point.
bool SearchCursorPoint(double* x, double* y)
{
    double z = 0.0;
    if (g_keyClick)
        return GetPointerDrawPoint(x, y, &z) != 0;
    if (g_gridOn)
        return GetSnappedCursorDrawPoint(x, y, &z) != 0;
    return GetCursorDrawPoint(x, y) != 0;
}

int NearCursor(ElementMark** out, int limit)
{
    double x = 0.0, y = 0.0;
    if (!out || !SearchCursorPoint(&x, &y))
        return 0;
    double rect[4];
    MakeSearchRect(x, y, GetPickTolerance(), rect);
    // A positive limit selects the limited search, which also focuses the view; 0 selects the
    // plain search.
    ElementMark* mark = limit > 0 ? SearchElementsInRectEx(rect, limit) : GetElementsInRect(rect);
    if (!mark)
        return 0;
    // An empty mark is destroyed here; on success the caller owns the mark in *out.
    if (MZioGetMarkNum(mark) <= 0) {
        MZioDestroyMark(mark);
        return 0;
    }
    *out = mark;
    return 1;
}

}  // namespace

int GetElementsNearCursor(ElementMark** out) { return NearCursor(out, 0); }

int GetElementsNearCursorEx(ElementMark** out) { return NearCursor(out, 100); }

// ---- element picking -----------------------------------------------------------------------------------

int IsOnLockedLayer(ElementRecord* element)
{
    ElementRecord buffer;
    std::memset(&buffer, 0, sizeof buffer);
    // An element that cannot be read counts as not locked.
    if (!EsGET_ELEMENT(element, 0, &buffer))
        return 0;
    PDBINFO* r = ActiveRecord();
    return TqIsLockLayer(element, r ? r->pDb : nullptr, &buffer);
}

int IsPickableElement(ElementRecord* element)
{
    if (!(g_pickSkipBarePoints & 1))
        return 1;
    ElementRecord buffer;
    std::memset(&buffer, 0, sizeof buffer);
    // An unreadable element stays pickable; only a readable point of colour 0 is refused.
    if (!EsGET_ELEMENT(element, 0, &buffer))
        return 1;
    return !(buffer.type == ELT_POINT && buffer.style.color == 0);
}

namespace {

// Asks about one candidate, shown highlighted meanwhile: 6 take it, 2 take nothing, else next.
int AskAboutCandidate(ElementRecord* e)
{
    // The flags and colour are saved so that they can be restored after the dialog, when the
    // element is redrawn in its own colours.
    const int32_t flags = e->displayFlags;
    const int32_t colour = e->hiliteColor;
    DrawElementInViews(GetActiveView(), 2, e);
    e->displayFlags |= ELEMENT_HIGHLIGHTED;
    e->hiliteColor = EsGET_HILIGHT_COLOR() + 257;
    const int answer = RunYesNoDlg(&s_choice.valid, &s_choice.pos, g_sysParam.YESNOMSG);
    e->displayFlags = flags;
    e->hiliteColor = colour;
    DrawElementInViews(GetActiveView(), kOwnColors, e);
    return answer;
}

// Walks the candidates in order, passing over the excluded ones; asks unless only one is left.
ElementRecord* ChooseAmong(const std::vector<ElementRecord*>& hits, const std::vector<bool>& excluded, int left)
{
    for (size_t i = 0; i < hits.size(); ++i) {
        if (excluded[i])
            continue;
        // When one candidate is left, the first one not excluded is taken without asking.
        if (left == 1)
            return hits[i];
        const int answer = AskAboutCandidate(hits[i]);
        // Yes takes the candidate and Cancel takes nothing. Any other answer moves on, and passing
        // the last candidate also takes nothing.
        if (answer == IDYES || answer == IDCANCEL) {
            s_choice.valid = 0;  // the next pick asks near the cursor again
            return answer == IDYES ? hits[i] : nullptr;
        }
    }
    s_choice.valid = 0;
    return nullptr;
}

}  // namespace

int PickElementAt(ElementRecord** out, double x, double y)
{
    if (!s_choice.initialised) {
        s_choice = ChoicePosition();
        s_choice.initialised = true;
    }
    // The event mask decides group finding for this pick only; it is switched back to 0 before
    // returning.
    const int groupFind = (g_cmdEvent.mask & PEV_GROUPPICK) ? 1 : 0;
    MZioSerchSetGrpFind(groupFind);
    POINT cursor = {0, 0};
    // The cursor position is saved so that it can be put back after any dialog.
    GetCursorPos(&cursor);

    ElementRecord* taken = nullptr;
    double rect[4];
    MakeSearchRect(x, y, GetPickTolerance(), rect);
    ElementMark* mark = GetElementsInRect(rect);
    const int count = mark ? MZioGetMarkNum(mark) : 0;
    // A single hit is not put through the locked-layer check. In group mode it must pass
    // IsPickableElement; otherwise bElmHit chooses front or back order.
    if (count == 1) {
        if (groupFind) {
            ElementRecord* e = MZioGetExtNextMark(nullptr, mark);
            if (e && IsPickableElement(e))
                taken = e;
        } else {
            taken = g_sysParam.bElmHit ? MZioGetNextMark(nullptr, mark) : MZioGetBackMark(nullptr, mark);
        }
    } else if (count > 1) {
        std::vector<ElementRecord*> hits;
        if (groupFind) {
            for (ElementRecord* e = MZioGetExtNextMark(nullptr, mark); e; e = MZioGetExtNextMark(e, mark))
                hits.push_back(e);
        } else if (g_sysParam.bElmHit) {
            for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e; e = MZioGetNextMark(e, mark))
                hits.push_back(e);
        } else {
            for (ElementRecord* e = MZioGetBackMark(nullptr, mark); e; e = MZioGetBackMark(e, mark))
                hits.push_back(e);
        }
        std::vector<bool> excluded(hits.size(), false);
        int left = static_cast<int>(hits.size());
        // Only under lock-layer search mode 1 are hits on locked layers excluded.
        if (TqGetLockLaySearchMode() == 1) {
            for (size_t i = 0; i < hits.size(); ++i)
                if (IsOnLockedLayer(hits[i])) {
                    excluded[i] = true;
                    --left;
                }
        }
        // The bare-point exclusion applies only to group finding, matching the single-hit case.
        if (groupFind && (g_pickSkipBarePoints & 1)) {
            for (size_t i = 0; i < hits.size(); ++i)
                if (!excluded[i] && !IsPickableElement(hits[i])) {
                    excluded[i] = true;
                    --left;
                }
        }
        // When every hit is excluded, left is 0 and nothing is taken.
        if (left > 0)
            taken = ChooseAmong(hits, excluded, left);
    }
    MZioSerchSetGrpFind(0);
    SetCursorPos(cursor.x, cursor.y);
    // The mark is always destroyed here, so the taken element is not held through it.
    if (mark)
        MZioDestroyMark(mark);
    if (!taken)
        return 0;
    if (out)
        *out = taken;
    return 1;
}

int DeleteElementForInterrupt(ElementRecord* element, int flag)
{
    HWND view = GetActiveView();
    if (!view)
        return 0;
    HWND main = GetMainWnd();
    // A nonzero flag sends the undo-pass request before the delete, and the flag is also passed on
    // in the request.
    if (flag) {
        CmdRequest pass = {};
        SendMessageA(main, CWM_DB_UNDO_PASS, 0, reinterpret_cast<LPARAM>(&pass));
    }
    CmdRequest req = {};
    req.hView = view;
    req.pElement = reinterpret_cast<INT_PTR>(element);
    req.nFlag = flag;
    return static_cast<int>(ServeDbDeleteElement(main, 0, reinterpret_cast<LPARAM>(&req)));
}
