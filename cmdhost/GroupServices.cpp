/*
 * Serves the host messages that build, fill, read and dissolve figure groups in a drawing
 * database, and the message that sets the shared copy block. Each group service reads a CmdRequest
 * from lParam, gets the database through CheckedViewDb on the request's view, and checks element
 * pointers with IsLiveElement or RecordArg. It then runs every page check before the first engine
 * change, so a refusal leaves the drawing untouched. Changes go through the MZio engine calls and
 * end with SetDrawingModified. The two member readers fill one shared host buffer, so each read
 * overwrites the previous one.
 */
#include "cmdhost/GroupServices.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "cmdhost/ElementServices.h"
#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "core/Log.h"
#include "engine/EngineDb.h"
#include "view/Geometry.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

// Starts as the identity through the default member values of CopyParamBlock.
CopyParamBlock g_copyParams;
// Starts at 0; the dissolve service sets it to 1, and from then on ResetCopiedExtraData clears
// slot 38 of ordinary group copies.
int g_clearGroupExtra38 = 0;

namespace {

// No check here; each caller validates the result with IsLiveElement or RecordArg.
ElementRecord* ElementArg(INT_PTR value) { return reinterpret_cast<ElementRecord*>(value); }

// The page an element or record lives on (page-kind 1 means page 0).
int PageOf(const ElementRecord& record) { return record.pageKind == 1 ? 0 : record.page; }

// A module's element record: its data part must be readable.
const ElementRecord* RecordArg(INT_PTR value)
{
    // Only the first kElementDataSize bytes must be readable; the record need not be a live
    // element, because it may be the module's own copy.
    const ElementRecord* r = ElementArg(value);
    return IsReadableBlock(r, kElementDataSize) ? r : nullptr;
}

// The marked elements, when the mark is one of the database's.
bool MarkedElements(INT_PTR value, DrawingDb* db, std::vector<ElementRecord*>* out)
{
    // The mark must belong to the same database; otherwise the result is false and `out` stays as
    // it was.
    ElementMark* mark = reinterpret_cast<ElementMark*>(value);
    if (!IsReadableBlock(mark, sizeof *mark) || mark->db != db)
        return false;
    // The list is gathered up front, so the page checks and the moves walk a fixed list. An empty
    // mark still gives true.
    for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e; e = MZioGetNextMark(e, mark))
        out->push_back(e);
    return true;
}

// Every marked element's page may be edited; one refusal refuses the whole request, before
// anything is erased.
bool AllPagesEditable(const std::vector<ElementRecord*>& elements)
{
    // An empty list passes. CheckEditablePage shows its read-only message at most once per
    // command.
    for (ElementRecord* e : elements)
        if (!CheckEditablePage(PageOf(*e)))
            return false;
    return true;
}

// Moves the marked elements into the figure group: each becomes a member (with the engine's
// transform off) and the free element goes. An element the engine cannot append stays free.
void MoveIntoGroup(HWND view, DrawingDb* db, ElementRecord* group, INT_PTR markValue,
                   const std::vector<ElementRecord*>& elements)
{
    DrawMarkInViews(0, 0, reinterpret_cast<ElementMark*>(markValue));
    for (ElementRecord* e : elements) {
        // The record is zeroed so any field the read leaves alone is 0; an element that cannot be
        // read is skipped and stays free.
        ElementRecord record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        if (!MZioReadElement(e, READ_FIRST_OR_THIS, &record, db))
            continue;
        // The transform is off only around the append. Afterwards it is set to 1, not back to
        // whatever it was before.
        MZioSetTransFg(0);
        ElementRecord* member = MZioAppendMemberElement(&record, group, db);
        MZioSetTransFg(1);
        if (!member)
            continue;
        // The parameters come from the free element while it still exists; it is deleted only
        // after that.
        MZioElementParamCopy(e, member);
        member->groupHeader = group;
        MZioDeleteElement(e, db);
    }
    // The drawing is flagged as modified even when no element moved.
    SetDrawingModified(view);
}

}  // namespace

// ---- the copy block ----------------------------------------------------------------------------

// Mode 1: all eleven values; otherwise the first nine, and the x and y scales follow s.
void SetCopyParams(int mode, const double* params)
{
    if (!params) {
        g_copyParams = CopyParamBlock();
        return;
    }
    // Mode 1 copies all 88 bytes; any other mode copies the 72 bytes up to sx. Example: mode 0
    // with s = 2 gives sx = sy = 2.
    std::memcpy(&g_copyParams, params, mode == 1 ? sizeof(CopyParamBlock) : offsetof(CopyParamBlock, sx));
    if (mode != 1)
        g_copyParams.sx = g_copyParams.sy = g_copyParams.s;
}

LRESULT ServeDbSetCopyParams(HWND, WPARAM wParam, LPARAM lParam)
{
    // The size checked here matches what SetCopyParams copies: 11 doubles for wParam 1, otherwise
    // 9. Result 1, or 0 with the block unchanged.
    const size_t size = wParam == 1 ? sizeof(CopyParamBlock) : offsetof(CopyParamBlock, sx);
    const double* in = reinterpret_cast<const double*>(lParam);
    if (!IsReadableBlock(in, size))
        return 0;
    SetCopyParams(wParam == 1 ? 1 : 0, in);
    return 1;
}

// ---- figure groups ------------------------------------------------------------------------------

ElementRecord* GetFgroupHeaderIdx(WPARAM, CmdRequest* request)
{
    if (!IsReadableBlock(request, sizeof *request))
        return nullptr;
    // A nonzero hView ignores nArg1; a view that fails the check gives 0 and does not fall back to
    // nArg1.
    DrawingDb* db = request->hView ? CheckedViewDb(request->hView) : reinterpret_cast<DrawingDb*>(request->nArg1);
    ElementRecord* element = ElementArg(request->pElement);
    if (!db || !IsLiveElement(element))
        return nullptr;
    return MZioGetFgroupHeaderIdx(element, db);
}

LRESULT ServeDbGetGroupHeader(HWND, WPARAM wParam, LPARAM lParam)
{
    // The element pointer is the message result; 0 when there is no header.
    return reinterpret_cast<LRESULT>(GetFgroupHeaderIdx(wParam, reinterpret_cast<CmdRequest*>(lParam)));
}

LRESULT ServeDbMakeGroup(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    const ElementRecord* header = RecordArg(req->pMember);
    std::vector<ElementRecord*> elements;
    // pMember is the template record for the new header; it is not a live element.
    if (!db || !header || !MarkedElements(req->pMark, db, &elements))
        return 0;
    // This is set before the page checks, so it stays set even when a page is refused.
    g_viewsDirty = 1;
    if (!CheckEditablePage(PageOf(*header)) || !AllPagesEditable(elements))
        return 0;
    // The header is created only after every check has passed; a failed create leaves the drawing
    // unchanged.
    ElementRecord* group = MZioCreateFgroupHead(header, db);
    if (!group)
        return 0;
    MoveIntoGroup(req->hView, db, group, req->pMark, elements);
    return reinterpret_cast<LRESULT>(group);
}

LRESULT ServeDbAddToGroup(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    ElementRecord* group = ElementArg(req->pElement);
    // The page tested is the one in this record, not the group's own page.
    const ElementRecord* tested = RecordArg(req->pMember);
    std::vector<ElementRecord*> elements;
    if (!db || !IsLiveElement(group) || !tested || !MarkedElements(req->pMark, db, &elements))
        return 0;
    g_viewsDirty = 1;
    if (!CheckEditablePage(PageOf(*tested)) || !AllPagesEditable(elements))
        return 0;
    MoveIntoGroup(req->hView, db, group, req->pMark, elements);
    // The result is 1 even when some marked elements could not be appended and stayed free.
    return 1;
}

LRESULT ServeDbAppendGroup(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    ElementRecord* header = ElementArg(req->pElement);
    const ElementRecord* in = RecordArg(req->pMember);
    if (!db || !IsLiveElement(header) || !in)
        return 0;
    ElementRecord record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    // Only the data part is copied; the rest of the local record stays zero.
    std::memcpy(static_cast<void*>(&record), in, kElementDataSize);
    if (!CheckEditablePage(PageOf(record)))
        return 0;
    g_viewsDirty = 1;
    // Unless module attributes are kept, a figure reference loses its d73 value before the append.
    if (g_keepElementAttr != 1 && record.type == ELT_FIGURE_REF)
        record.ref.d73 = 0.0;
    ElementRecord* reference = MZioAppendFgroup(header, &record, db);
    if (reference)
        SetDrawingModified(req->hView);
    // The drawing is flagged as modified only when the append gave a reference; otherwise the
    // result is 0.
    return reinterpret_cast<LRESULT>(reference);
}

// ---- member readers ---------------------------------------------------------------------------------

namespace {

// The host's buffer the member readers read into; the module reads the element itself.
ElementRecord s_memberBuffer;

}  // namespace

LRESULT ServeDbReadFirstMember(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    ElementRecord* group = ElementArg(req->pElement);
    if (!db || !IsLiveElement(group))
        return 0;
    // The result is the member's element pointer, or 0; its data sits in s_memberBuffer.
    return reinterpret_cast<LRESULT>(MZioReadFirstMember(group, &s_memberBuffer, db));
}

LRESULT ServeDbReadNextMember(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    ElementRecord* member = ElementArg(req->pMember);
    // Any nMode other than 1 gives 0.
    if (req->nMode != 1 || !db || !IsLiveElement(member))
        return 0;
    return reinterpret_cast<LRESULT>(MZioReadNextMember(member, &s_memberBuffer, db));
}

// Dissolves a figure reference: the figure's members, turned and scaled about the figure's base
// point and moved onto the insertion point, become elements on the reference's own page; the
// reference goes.
LRESULT ServeDbUngroup(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    ElementRecord* reference = ElementArg(req->pMember);
    if (!db || !IsLiveElement(reference) || reference->type != ELT_FIGURE_REF)
        return 0;
    // The reference must lead to a header, and its page must be editable, before anything is drawn
    // or changed.
    ElementRecord* header = MZioGetFgroupHeaderIdx(reference, db);
    if (!header || !CheckEditablePage(PageOf(*reference)))
        return 0;
    g_viewsDirty = 1;
    DrawElementInViews(req->hView, 0, reference);
    ElementRecord ref;
    std::memset(static_cast<void*>(&ref), 0, sizeof ref);
    MZioReadElement(reference, READ_FIRST_OR_THIS, &ref, db);
    const double baseX = header->header.baseX, baseY = header->header.baseY;
    // Uses one scale for x and y, turns by the reference's angle about the header's base point,
    // moves onto the reference's insertion point, and puts the result on the reference's page.
    auto place = [&](ElementRecord* r) {
        RotateScaleElement(r, ref.ref.angle, ref.ref.scale, ref.ref.scale, ref.ref.x, ref.ref.y, baseX, baseY);
        r->page = ref.page;
        r->pageKind = ref.pageKind;
    };
    // Members of nested groups are copied within the same database, each placed like a direct
    // member; none is left out.
    MemberCopy nested;
    nested.fromDb = nested.toDb = db;
    nested.prepare = [&](ElementRecord* r) {
        place(r);
        return true;
    };
    // The figure's direct members become free elements; a nested group keeps its members.
    ElementRecord record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    // `pending` counts the records still due. Example: 3 direct members, one of them a group with
    // 2, walks 3 + 2 = 5 records.
    int pending = MZioGetMemberNum(header, db);
    for (ElementRecord* m = MZioReadFirstMember(header, &record, db); m && pending > 0;
         m = MZioReadNextMember(m, &record, db)) {
        --pending;
        const bool isGroup = IsGroupType(record.type);
        if (isGroup)
            pending += MZioGetMemberNum(m, db);
        // Members of nested groups are counted but skipped here; CopyMemberTree copies them under
        // their placed group.
        if (m->groupHeader != header)
            continue;
        place(&record);
        ElementRecord* free = MZioAppendElement(&record, db);
        if (!free)
            continue;
        MZioElementParamCopy(m, free);
        if (isGroup)
            CopyMemberTree(nested, m, free, false);
        DrawElementInViews(req->hView, kOwnColors, free);
    }
    // Only the reference is deleted; the figure header and its members stay in the database.
    MZioDeleteElement(reference, db);
    SetDrawingModified(req->hView);
    return 1;
}

void ResetCopiedExtraData(ElementRecord* element, int copyMode)
{
    if (!element)
        return;
    const int type = element->type;
    if (type == ELT_GROUP) {
        const int sub = element->subKind;
        // Example: sub-kind 906 with copy mode 1 clears the sub-kind and slots 39..43, then 38.
        // With mode 2 it falls through to the slot-38 branch.
        if ((sub == 905 || sub == 906 || sub == 907) && (copyMode & 1)) {
            element->subKind = 0;
            for (int slot : {39, 40, 41, 42, 43, 38})
                MZioSetExtrData(element, slot, 0, 1, 0);
        } else if (g_clearGroupExtra38 == 1) {
            MZioSetExtrData(element, 38, 0, 1, 0);
        }
    } else if (type >= ELT_LINE && type <= ELT_ELLIPTIC_ARC && (copyMode & 3)) {
        MZioSetExtrData(element, 39, 0, 1, 0);
    }
}

// Dissolves a group: its drawn members become free elements (nested group headers and bare
// members of the drawn types are left out), the group goes.
LRESULT ServeDbCopyElement(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    ElementRecord* group = ElementArg(req->pMember);
    if (!db || !IsLiveElement(group))
        return 0;
    g_viewsDirty = 1;
    // This is set before the page check, so it stays 1 even when the request is refused.
    g_clearGroupExtra38 = 1;
    if (!CheckEditablePage(PageOf(*group)))
        return 0;
    // This mark collects the new free elements so they are drawn once at the end and then
    // released.
    ElementMark* work = MZioCreateMark(db);
    if (!work)
        return 0;
    ElementRecord record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    for (ElementRecord* m = MZioReadFirstMember(group, &record, db); m; m = MZioReadNextMember(m, &record, db)) {
        if (IsGroupType(record.type))
            continue;
        // Drawn types with colour word 0 are dropped rather than freed.
        if (record.type >= ELT_LINE && record.type <= ELT_ELLIPTIC_ARC && record.style.color == 0)
            continue;
        ElementRecord* free = MZioAppendElement(&record, db);
        if (!free)
            continue;
        MZioElementParamCopy(m, free);
        ResetCopiedExtraData(free, 3);
        // The group links are cleared so the copy no longer points into the group that is about to
        // go.
        free->memberCount = 0;
        free->groupHeader = nullptr;
        free->member = nullptr;
        free->memberLink = nullptr;
        MZioSetMark(free, work);
    }
    // The group is deleted only after every member has been copied out.
    MZioDeleteElement(group, db);
    DrawMarkInViews(0, kOwnColors, work);
    MZioDestroyMark(work);
    SetDrawingModified(req->hView);
    return 1;
}
