/*
 * Keeps one temporary drawing database in s_temp, bound to a reference view whose drawing info it
 * copies, and a list of module databases paired with views to be drawn as overlays. The temporary
 * database is dropped lazily: GetTempDb and IsTempDbOfDrawing delete it once the reference window
 * no longer exists. ServeTempDb dispatches module requests on nMode to create, delete, edit, read
 * and draw it, and to manage overlays. Overlay walks share one cursor, s_overlayWalk, so a walk
 * begun with GetFirstTempOverlayDb must end before another starts.
 */
#include "cmdhost/TempDbService.h"

#include <cstring>
#include <utility>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "core/Log.h"
#include "engine/EngineDb.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

namespace {

struct TempDbState {
    DrawingDb db;
    // 1 while db holds a database made by CreateTempDb; db is zeroed whenever this is 0.
    int created = 0;
    // The view the database was made for; its drawing decides IsTempDbOfDrawing.
    HWND refWnd = nullptr;
};
TempDbState s_temp = {};

struct Overlay {
    DrawingDb* db;
    HWND view;
};
std::vector<Overlay> s_overlays;
// On after an add, off when the list empties or by overlay operation 3; while off, walks yield
// nothing.
bool s_overlaysEnabled = false;
// Index of the next pair GetNextTempOverlayDb examines; back to 0 at the end of each walk.
size_t s_overlayWalk = 0;

// A temporary database outlives no reference window.
void DropIfRefClosed()
{
    if (s_temp.created && !IsWindow(s_temp.refWnd))
        DeleteTempDb();
}

ElementRecord* ElementArg(INT_PTR value) { return reinterpret_cast<ElementRecord*>(value); }

// A copy of the module's record with its page set to 0; false when it cannot be read.
bool PageZeroCopy(INT_PTR value, ElementRecord* copy)
{
    // The module's record is copied whole so the page change never touches the module's own
    // memory.
    const void* p = reinterpret_cast<const void*>(value);
    if (!IsReadableBlock(p, sizeof *copy))
        return false;
    std::memcpy(copy, p, sizeof *copy);
    copy->page = 0;
    return true;
}

int DrawOverRef(int colour, ElementMark* mark)
{
    DrawMarkInViewsOverlay(s_temp.refWnd, colour, mark);
    return 1;
}

int TempDrawAll(int colour)
{
    ElementMark* mark = MZioCreateMark(&s_temp.db);
    if (!mark)
        return 1;
    // Every element goes into one mark so the whole database is drawn in a single overlay pass; a
    // failed mark still answers 1.
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, &s_temp.db); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, &s_temp.db))
        MZioSetMark(e, mark);
    DrawOverRef(colour, mark);
    MZioDestroyMark(mark);
    return 1;
}

int TempDrawElement(ElementRecord* element, int colour)
{
    ElementMark* mark = MZioCreateMark(&s_temp.db);
    if (!mark)
        return 1;
    MZioSetMark(element, mark);
    DrawOverRef(colour, mark);
    MZioDestroyMark(mark);
    return 1;
}

LRESULT OverlayOp(WPARAM wParam, CmdRequest* r)
{
    // pElement carries the module's database pointer; for operation 3 its being non-zero switches
    // overlays on or off.
    DrawingDb* db = reinterpret_cast<DrawingDb*>(r->pElement);
    switch (wParam) {
    case 0: return AddTempOverlay(db, r->hView);
    case 1: return RemoveTempOverlay(db);
    case 2: return ClearTempOverlays();
    case 3:
        s_overlaysEnabled = r->pElement != 0;
        return 1;
    default: return 0;
    }
}

}  // namespace

int CreateTempDb(HWND view)
{
    DeleteTempDb();
    // Zeroed before use; created stays 0 until success, so a failure leaves nothing for
    // DeleteTempDb to free.
    std::memset(&s_temp.db, 0, sizeof s_temp.db);
    DrawingDb* ref = GetViewDb(view);
    if (!ref) {
        WriteLog(0, "[仮ＤＢ作成] : 基準ウィンドウが見つからない");
        return 0;
    }
    static PageInfo info;  // about 100 KB: not on the stack
    std::memset(&info, 0, sizeof info);
    // The reference drawing's info is read before the create and copied in after it, together with
    // page0.
    MZioGetDBInfo(&info, ref);
    if (!MZioCreateDB(&s_temp.db)) {
        WriteLog(0, "[仮ＤＢ作成] : 仮ＤＢの作成に失敗した");
        // A failed create is still deleted and zeroed so no partly made database stays in s_temp.
        MZioDeleteDB(&s_temp.db);
        std::memset(&s_temp.db, 0, sizeof s_temp.db);
        return 0;
    }
    s_temp.db.page0 = ref->page0;
    MZioSetDBInfo(&info, &s_temp.db);
    // The layer names stay the reference drawing's: the temporary database keeps no table of them.
    if (s_temp.db.pageInfo0)
        std::memset(s_temp.db.pageInfo0->layers.layerNames, 0, sizeof s_temp.db.pageInfo0->layers.layerNames);
    s_temp.refWnd = view;
    s_temp.created = 1;
    return 1;
}

int DeleteTempDb()
{
    // With nothing created this does nothing and still answers 1.
    if (s_temp.created) {
        MZioDeleteDB(&s_temp.db);
        std::memset(&s_temp.db, 0, sizeof s_temp.db);
        s_temp.created = 0;
        s_temp.refWnd = nullptr;
    }
    return 1;
}

DrawingDb* GetTempDb()
{
    DropIfRefClosed();
    return s_temp.created ? &s_temp.db : nullptr;
}

int IsTempDbOfDrawing(DrawingDb* db)
{
    DropIfRefClosed();
    // 1 only when the reference window's drawing is db; a null db answers 0.
    return s_temp.created && s_temp.refWnd && db && GetViewDb(s_temp.refWnd) == db ? 1 : 0;
}

int AddTempOverlay(DrawingDb* db, HWND view)
{
    // Duplicates are kept; the answer is the new count, e.g. 3 after the third add.
    s_overlays.push_back(Overlay{db, view});
    s_overlaysEnabled = true;
    return static_cast<int>(s_overlays.size());
}

int RemoveTempOverlay(DrawingDb* db)
{
    // Only the first pair with this database goes: removing A from {A, B, A} leaves {B, A}.
    for (size_t i = 0; i < s_overlays.size(); ++i) {
        if (s_overlays[i].db == db) {
            s_overlays.erase(s_overlays.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    s_overlaysEnabled = !s_overlays.empty();
    // A cursor past the end of the shortened list restarts at 0.
    if (s_overlayWalk > s_overlays.size())
        s_overlayWalk = 0;
    return static_cast<int>(s_overlays.size());
}

int ClearTempOverlays()
{
    s_overlays.clear();
    s_overlaysEnabled = false;
    s_overlayWalk = 0;
    return 1;
}

DrawingDb* GetNextTempOverlayDb(DrawingDb* drawing)
{
    if (!s_overlaysEnabled)
        return nullptr;
    // Resumes at the cursor, stops at the first pair whose view shows the drawing and leaves the
    // cursor past it. With {(A, v1), (B, v2), (C, v1)} and v1's drawing: First gives A, Next gives
    // C, then Next gives 0 and rewinds.
    for (; s_overlayWalk < s_overlays.size(); ++s_overlayWalk) {
        const Overlay& o = s_overlays[s_overlayWalk];
        // A null drawing matches no view, so the walk just ends.
        if (drawing && GetViewDb(o.view) == drawing) {
            ++s_overlayWalk;
            return o.db;
        }
    }
    s_overlayWalk = 0;
    return nullptr;
}

DrawingDb* GetFirstTempOverlayDb(DrawingDb* drawing)
{
    if (!s_overlaysEnabled)
        return nullptr;
    s_overlayWalk = 0;
    return GetNextTempOverlayDb(drawing);
}

void AbandonTempDb() { DeleteTempDb(); }

void ReleaseCmdTempDbs()
{
    DeleteTempDb();
    ClearTempOverlays();
}

// Operations 3 to 9 need the temporary database: before it exists they answer 0.
LRESULT ServeTempDb(HWND, WPARAM wParam, LPARAM lParam)
{
    CmdRequest* r = reinterpret_cast<CmdRequest*>(lParam);
    const int op = r->nMode;
    const int colour = static_cast<int>(r->nPage);
    // With wParam 1 this only asks whether the database exists; any other wParam creates one for
    // hView.
    if (op == 1)
        return wParam == 1 ? (GetTempDb() ? 1 : 0) : CreateTempDb(r->hView);
    if (op == 2)
        return DeleteTempDb();
    if (op == 100)
        return OverlayOp(wParam, r);
    // GetTempDb here also drops a database whose reference window has closed.
    if (op < 3 || op > 9 || !GetTempDb())
        return 0;
    DrawingDb* db = &s_temp.db;
    ElementRecord record;
    switch (op) {
    case 3:
        // Appends a copy with page 0; the result is the new element pointer from the engine.
        if (!PageZeroCopy(r->pElement, &record))
            return 0;
        return reinterpret_cast<LRESULT>(MZioAppendElement(&record, db));
    case 4:
        return MZioAllDeleteElement(db);
    case 5:
        return MZioDeleteElement(ElementArg(r->pElement), db);
    case 6:
        // wParam 1 draws the module's own mark in hView; otherwise the whole temporary database is
        // drawn over the reference view.
        if (wParam == 1)
            return DrawMarkInViewsOverlay(r->hView, colour, reinterpret_cast<ElementMark*>(r->pMark));
        return TempDrawAll(colour);
    case 7: {
        ElementRecord* buffer = reinterpret_cast<ElementRecord*>(r->pMember);
        // The read buffer is optional, but a given one must be writable for a whole record; nFlag
        // is the read mode passed to MZioReadElement.
        if (buffer && !IsWritableBlock(buffer, sizeof *buffer))
            return 0;
        return reinterpret_cast<LRESULT>(
            MZioReadElement(ElementArg(r->pElement), static_cast<int>(r->nFlag), buffer, db));
    }
    case 8:
        return TempDrawElement(ElementArg(r->pElement), colour);
    case 9:
        // pMember holds the new state, copied with page 0, for the element in pElement.
        if (!PageZeroCopy(r->pMember, &record))
            return 0;
        return reinterpret_cast<LRESULT>(MZioChangeElement(ElementArg(r->pElement), &record, db));
    }
    return 0;
}

// Answers the database pointer, or 0 when none exists or its reference window has closed.
LRESULT ServeGetTempDb(HWND, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(GetTempDb()); }
