#include "cmdhost/UndoServices.h"

#include "cmdhost/ElementServices.h"
#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/CadStatusBar.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

int g_undoEnabled = 1;
int g_undoPassSuspended = 0;

namespace {

bool IsRedrawnType(int type)
{
    return (type >= ELT_LINE && type <= ELT_ELLIPTIC_ARC) || type == ELT_GROUP || type == ELT_GROUP2 ||
           type == ELT_FIGURE_REF || type == ELT_BOX || type == ELT_RASTER || type == ELT_FRAME;
}

// True when the record's element is of a drawn type and shown in the view's current slot.
bool IsShownInView(const UndoRecord* u, PDBINFO* view, DrawingDb* db)
{
    const ElementRecord* e = u->element;
    if (!e || !IsRedrawnType(e->type))
        return false;
    return MZioChkDspElement(e->page, e->layer, e->pageKind, view->curSlot, db) != 0;
}

bool IsKindOf(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

// A raster image whose pixels are expanded is compressed back and its pixel buffer released
// before it leaves the drawing or changes.
void CompressRaster(DrawingDb* db, ElementRecord* e)
{
    if (!e || e->type != ELT_RASTER || !e->raster.pixels)
        return;
    int out = 0;
    if (MZioCompRstrData(db, e, 0, &out)) {
        VirtualFree(e->raster.pixels, 0, MEM_RELEASE);
        e->raster.pixels = nullptr;
        e->raster.pixelSize = 0;
        e->raster.expandedFlag = 0;
    }
}

// A raster image that came back with its compressed data only is expanded again.
void ExpandRaster(DrawingDb* db, ElementRecord* e)
{
    if (e && e->type == ELT_RASTER && e->raster.compressed && !e->raster.pixels)
        MZioExpandRstrData(db, e, 1);
}

void JoinRedraw(ElementMark* redraw, UndoRecord* u, PDBINFO* view, DrawingDb* db)
{
    if (redraw && IsShownInView(u, view, db))
        MZioSetMark(u->element, redraw);
}

// Failure to make the link mark: the drawing is left as it is.
void ReportUndoFault()
{
    PlayErrorSound(2);
    MessageBoxA(GetMainWnd(), "Fatal error !\n一度図面を保存し、システムを起動し直してください", "UNDO ERROR", MB_OK);
}

// Erases the elements of the records that the predicate selects; false when the link mark could
// not be made.
template <class Walk>
bool EraseRecords(DrawingDb* db, const Walk& walk)
{
    ElementMark* link = MZioCreateLinkMark(db);
    if (!link)
        return false;
    walk([link](UndoRecord* u) { MZioSetMark(u, link); });
    DrawMarkInViews(0, 0, link);
    MZioDestroyMark(link);
    return true;
}

// Draws the elements that came back with their own colours, without the highlight.
void RedrawMarked(ElementMark* redraw)
{
    if (!redraw)
        return;
    for (ElementRecord* e = MZioGetNextMark(nullptr, redraw); e; e = MZioGetNextMark(e, redraw))
        e->displayFlags &= ~static_cast<int32_t>(ELEMENT_HIGHLIGHTED);
    DrawMarkInViews(0, kOwnColors, redraw);
    MZioDestroyMark(redraw);
}

void ShowCountAndRepaint(HWND view)
{
    SendMessageA(GetStatusBarWnd(), CWM_STATUS_TEXT, kStatusCount, GetViewElementCount(view));
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
}

void RemoveDragPreview(HWND view)
{
    if (g_cmdEvent.mask & PEV_TRACK)
        UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
}

// The start of an undo or redo: the drag preview goes, the views are to be refreshed, and the
// active view with its record and drawing are looked up (0 without a drawing).
DrawingDb* BeginStep(HWND* view, PDBINFO** info)
{
    *view = GetActiveView();
    RemoveDragPreview(*view);
    g_viewsDirty = 1;
    *info = GetViewInfo(*view);
    return *info ? (*info)->pDb : nullptr;
}

// Erases on screen the elements of the step's records of the given kinds that the view shows;
// false, with the fault reported, when the link mark could not be made.
template <class WalkStep>
bool EraseShown(DrawingDb* db, PDBINFO* info, const WalkStep& walkStep, std::initializer_list<int> kinds)
{
    const bool erased = EraseRecords(db, [&](auto&& mark) {
        walkStep([&](UndoRecord* u) {
            if (IsKindOf(u->kind, kinds) && IsShownInView(u, info, db))
                mark(u);
        });
    });
    if (!erased)
        ReportUndoFault();
    return erased;
}

// An element leaves the drawing.
void TakeOut(DrawingDb* db, ElementRecord* e)
{
    MZioUndoDelElement(e, db);
    CompressRaster(db, e);
}

// An element comes back into the drawing and is redrawn.
void PutBack(DrawingDb* db, UndoRecord* u, ElementMark* redraw, PDBINFO* info)
{
    MZioUndoAddElement(u->element, db, 1, u->reAddArg);
    ExpandRaster(db, u->element);
    JoinRedraw(redraw, u, info, db);
}

// A changed element takes its other state and is redrawn.
void SwapState(DrawingDb* db, UndoRecord* u, ElementMark* redraw, PDBINFO* info)
{
    CompressRaster(db, u->element);
    MZioUndoChgElement(u->element, u->otherState, db, 0);
    ExpandRaster(db, u->element);
    JoinRedraw(redraw, u, info, db);
}

// The end of an undo or redo: the elements that came back are drawn, the drawing differs from
// what was saved (closing it must ask), and the view is repainted so that nothing of the state
// before stays on screen.
void EndStep(HWND view, ElementMark* redraw)
{
    RedrawMarked(redraw);
    SetDrawingModified(view);
    ShowCountAndRepaint(view);
}

}  // namespace

int CloseUndoStep()
{
    if (g_undoPassSuspended == 1)
        return 1;
    DrawingDb* db = GetActiveDb();
    if (!db)
        return 1;
    MZioMakUndoPass(db);
    const int depth = g_sysParam.iUndoCount;
    if (depth < 0)
        return 1;
    if (depth == 0)
        MZioClearUndoElement(db);
    else
        MZioCheckUndo(depth, 0, db);
    return 1;
}

int UndoOneStep()
{
    if (!g_undoEnabled)
        return 1;
    HWND view = nullptr;
    PDBINFO* info = nullptr;
    DrawingDb* db = BeginStep(&view, &info);
    if (!db)
        return 0;
    UndoRecord* current = db->undoCurrent;
    if (!current) {
        PlayErrorSound(2);
        return 1;
    }
    // The records of the newest step, newest first; the end record of the step before is not
    // part of it.
    auto walkStep = [current](auto&& visit) {
        for (UndoRecord* u = current; u; u = u->older) {
            visit(u);
            if (!u->older || u->older->endOfStep == 1)
                break;
        }
    };
    if (!EraseShown(db, info, walkStep, {300, 302, 303, 304, 306, 308}))
        return 1;
    ElementMark* redraw = MZioCreateMark(db);
    // A pending end of the command is kept: the command must still see it.
    if (g_cmdEvent.event != PEV_END)
        g_cmdEvent.event = PEV_UNDO;
    UndoRecord* last = nullptr;
    walkStep([&](UndoRecord* u) {
        ElementRecord* e = u->element;
        switch (u->kind) {
        case UNDO_ADD:
            TakeOut(db, e);
            break;
        case UNDO_DELETE:
            PutBack(db, u, redraw, info);
            break;
        case UNDO_CHANGE:
            SwapState(db, u, redraw, info);
            break;
        case UNDO_MEMBER_ADD:
            MZioUndoDelMemberElement(e, 0, db, 0, u->memberArg);
            break;
        default:
            break;
        }
        last = u;
    });
    db->undoCurrent = last ? last->older : nullptr;
    EndStep(view, redraw);
    return 1;
}

int RedoOneStep()
{
    if (!g_undoEnabled)
        return 1;
    HWND view = nullptr;
    PDBINFO* info = nullptr;
    DrawingDb* db = BeginStep(&view, &info);
    if (!db)
        return 0;
    if (!MZioIsRedo(db)) {
        PlayErrorSound(2);
        return 1;
    }
    UndoRecord* start = db->undoCurrent ? db->undoCurrent->newer : db->undoOldest;
    // The records of the next step, oldest first, up to and including its end record.
    auto walkStep = [start](auto&& visit) {
        for (UndoRecord* u = start; u; u = u->newer) {
            visit(u);
            if (u->endOfStep == 1 || !u->newer)
                break;
        }
    };
    if (!EraseShown(db, info, walkStep, {301, 302, 305, 306, 307, 308}))
        return 1;
    ElementMark* redraw = MZioCreateMark(db);
    UndoRecord* last = nullptr;
    walkStep([&](UndoRecord* u) {
        ElementRecord* e = u->element;
        switch (u->kind) {
        case UNDO_ADD:
            PutBack(db, u, redraw, info);
            break;
        case UNDO_DELETE:
            TakeOut(db, e);
            break;
        case UNDO_CHANGE:
            SwapState(db, u, redraw, info);
            break;
        case UNDO_MEMBER_ADD:
            MZioUndoAddMemberElement(e, u->memberReAddArg, db, 0, u->memberArg);
            JoinRedraw(redraw, u, info, db);
            break;
        default:
            break;
        }
        last = u;
    });
    if (last)
        db->undoCurrent = last;
    EndStep(view, redraw);
    return 1;
}

int ClearUndoBuffer(DrawingDb* db)
{
    if (!db)
        db = GetActiveDb();
    if (!db)
        return 1;
    return MZioClearUndoElement(db);
}

int CanUndo()
{
    DrawingDb* db = GetActiveDb();
    return db ? MZioIsUndo(db) : 0;
}

int CanRedo()
{
    DrawingDb* db = GetActiveDb();
    return db ? MZioIsRedo(db) : 0;
}

LRESULT ServeSuspendUndoPass(HWND, WPARAM, LPARAM lParam)
{
    g_undoPassSuspended = static_cast<int>(lParam);
    return 1;
}

LRESULT ServeDbUndoPass(HWND, WPARAM, LPARAM)
{
    return CloseUndoStep();
}

LRESULT ServeDbUndo(HWND, WPARAM, LPARAM)
{
    return UndoOneStep();
}

LRESULT ServeDbRedo(HWND, WPARAM, LPARAM)
{
    return RedoOneStep();
}

LRESULT ServeDbSetUndoEnable(HWND, WPARAM wParam, LPARAM lParam)
{
    if (wParam != 1)
        return 0;
    g_undoEnabled = static_cast<int>(lParam);
    return 1;
}

LRESULT ServeDbClearUndo(HWND, WPARAM, LPARAM lParam)
{
    DrawingDb* db = reinterpret_cast<DrawingDb*>(lParam);
    if (db && !FindViewOfDb(db))
        return 0;  // not the database of an open drawing
    return ClearUndoBuffer(db);
}
