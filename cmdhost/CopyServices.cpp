// Copying, replacing and transforming marked elements, within one drawing and between drawings,
// and the group copier they share with the figure-group services.
#include "cmdhost/GroupServices.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "cmdhost/CopyTransform.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/HostInterface.h"
#include "core/FrameFlags.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/SysParam.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "view/Geometry.h"
#include "view/InputScaleWnd.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

// The three overrides are `kNoOverride` when unset; `BulkCallScope` resets them, and the three
// flags below, when a bulk call returns.
int g_pageOverride = kNoOverride;
int g_pageKindOverride = kNoOverride;
int g_layerOverride = kNoOverride;
int g_groupCopyMode = 0;
int g_groupCopyInPlace = 0;
int g_skipBarePoints = 0;

namespace {

constexpr int kMaxLayer = 1023;
// Byte offsets into the 256-byte user data that `ApplySignatureRule` checks and rewrites.
constexpr int kUserSignatureAt = 3;
constexpr int kUserVersionAt = 12;
constexpr int kUserScaleAt = 63;
constexpr int kUserAngleAt = 71;

// Elements of page kind 1 are checked as page 0, whatever page number they hold.
int PageOf(const ElementRecord& record) { return record.pageKind == 1 ? 0 : record.page; }

ElementRecord ZeroRecord()
{
    ElementRecord r;
    // Zeroes every byte, padding included, so fields the engine does not fill read as 0.
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

bool IsSpecialGroup(const ElementRecord& r)
{
    // Subkinds 905 to 907: in these groups, bare points are dropped from transformed copies.
    return r.type == ELT_GROUP && (r.subKind == 905 || r.subKind == 906 || r.subKind == 907);
}

// Types that take the page of a copy to another drawing or page.
bool IsPagedType(int type)
{
    return (type >= ELT_LINE && type <= ELT_ELLIPTIC_ARC) || type == ELT_GROUP || type == ELT_GROUP2 ||
           type == ELT_THREE_POINT || type == ELT_FIGURE_REF || type == ELT_FIGURE_HEADER || type == ELT_BOX ||
           type == ELT_RASTER || type == ELT_FRAME;
}

bool ScalePoints() { return g_sysParam.POINTSCALEFG != 0; }

// The page copies land on when they go to another drawing without a page override: the active
// drawing's current page, page kind 1 while the target view shows its second view slot.
struct AutoPage {
    int page = kNoOverride;
    int kind = 0;
    bool IsSet() const { return page != kNoOverride; }
};

AutoPage DecideAutoPage(bool otherDrawing, HWND targetView)
{
    AutoPage a;
    // There is no automatic page for a copy within one drawing, nor when the call gives its own
    // page.
    if (!otherDrawing || g_pageOverride != kNoOverride)
        return a;
    a.page = GetCurrentPage();
    const PDBINFO* r = GetViewInfo(targetView);
    // Kind 1 is chosen only while the target view shows its second slot, `curSlot` 1.
    a.kind = r && r->curSlot == 1 ? 1 : 0;
    return a;
}

// The page and layer of a copy, by the automatic page and the overrides of the call.
void ApplyOverrides(ElementRecord* r, const AutoPage& autoPage)
{
    // The automatic page wins over the page override, and neither touches types that `IsPagedType`
    // refuses. A page-kind override of 1 then forces page 0. Example: automatic page 3 with kind
    // override 1 gives page 0, kind 1.
    if ((autoPage.IsSet() || g_pageOverride != kNoOverride) && IsPagedType(r->type)) {
        if (autoPage.IsSet()) {
            r->page = autoPage.page;
            r->pageKind = static_cast<uint8_t>(autoPage.kind);
        } else {
            r->page = g_pageOverride;
        }
    }
    if (g_pageKindOverride != kNoOverride) {
        r->pageKind = static_cast<uint8_t>(g_pageKindOverride);
        if (g_pageKindOverride == 1)
            r->page = 0;
    }
    // The layer override applies to every type.
    if (g_layerOverride != kNoOverride)
        r->layer = static_cast<int16_t>(g_layerOverride);
}

// The copy block and the overrides of one bulk call: whatever the call did to them, they are as
// before (the overrides none) when it returns.
class BulkCallScope {
public:
    // Saves the copy block, so the view conversion a call applies to `g_copyParams` does not carry
    // into the next call.
    explicit BulkCallScope(int layer) : m_saved(g_copyParams) { g_layerOverride = layer; }
    ~BulkCallScope()
    {
        g_copyParams = m_saved;
        g_pageOverride = g_pageKindOverride = g_layerOverride = kNoOverride;
        g_groupCopyMode = g_groupCopyInPlace = g_skipBarePoints = 0;
    }
    BulkCallScope(const BulkCallScope&) = delete;
    BulkCallScope& operator=(const BulkCallScope&) = delete;

private:
    CopyParamBlock m_saved;
};

// A mark the engine keeps, of a created database, with at least one element; else 0.
ElementMark* CheckedMark(INT_PTR value)
{
    ElementMark* mark = reinterpret_cast<ElementMark*>(value);
    if (!IsReadableBlock(mark, sizeof *mark) || !IsReadableBlock(mark->db, sizeof(DrawingDb)) ||
        !GetDbAttachRecord(mark->db))
        return nullptr;
    // A mark with no marked element is refused as well.
    return MZioGetNextMark(nullptr, mark) ? mark : nullptr;
}

// Gathers the marked elements before any copy, change or delete touches the drawing.
std::vector<ElementRecord*> MarkedList(ElementMark* mark)
{
    std::vector<ElementRecord*> out;
    for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e; e = MZioGetNextMark(e, mark))
        out.push_back(e);
    return out;
}

// A layer argument: -1 for none, 0..1023 a layer; false for anything else.
bool LayerArg(INT_PTR value, int* layer)
{
    // Example: -1 means none and 5 means layer 5, while -2 or 1024 are refused.
    if (value < kNoOverride || value > kMaxLayer)
        return false;
    *layer = static_cast<int>(value);
    return true;
}

// Scale and points of the block between the input scales of two views (a database no view
// shows has ratio 1).
void ConvertBetweenViews(HWND targetView, HWND sourceView)
{
    // Example: with a target ratio of 2 and a source ratio of 1, the scale doubles.
    g_copyParams.s *= GetInputToDrawingRatioOfView(targetView) / GetInputToDrawingRatioOfView(sourceView);
    double base[2] = {g_copyParams.bx, g_copyParams.by};
    DrawingToInputPointOfView(targetView, base);
    InputToDrawingPointOfView(sourceView, base);
    double to[2] = {g_copyParams.tx, g_copyParams.ty};
    DrawingToInputPointOfView(targetView, to);
    InputToDrawingPointOfView(targetView, to);
    g_copyParams.bx = base[0];
    g_copyParams.by = base[1];
    g_copyParams.tx = to[0];
    g_copyParams.ty = to[1];
}

int CopyModeBits(bool otherDrawing)
{
    int mode = 0;
    // Bit 2 means the page, layer or drawing changes; bit 1 means a non-identity transform.
    // `ResetCopiedExtraData` receives both bits.
    if (g_layerOverride != kNoOverride || g_pageOverride != kNoOverride || otherDrawing)
        mode |= 2;
    if (!IsIdentityCopy(g_copyParams))
        mode |= 1;
    return mode;
}

// A copied group's user data signed by the duct program follows the transform: the scale at
// byte 63 by s, the angle at byte 71 by the rotation.
void ApplySignatureRule(ElementRecord* copy)
{
    uint8_t data[kUserDataSize];
    if (!MZioGet256UserData(copy, data))
        return;
    // Both the signature at byte 3 and the version at byte 12 must match, else the data is left as
    // it is.
    if (std::memcmp(data + kUserSignatureAt, "ES_ECAD", 7) != 0 || std::memcmp(data + kUserVersionAt, "02", 2) != 0)
        return;
    double v = 0;
    // Copied through `memcpy` because the doubles sit at unaligned offsets in the byte array.
    std::memcpy(&v, data + kUserScaleAt, sizeof v);
    v *= g_copyParams.s;
    std::memcpy(data + kUserScaleAt, &v, sizeof v);
    std::memcpy(&v, data + kUserAngleAt, sizeof v);
    v += CopyRotation(g_copyParams);
    std::memcpy(data + kUserAngleAt, &v, sizeof v);
    MZioSet256UserData(copy, data);
}

// Position of a figure-group header in its database's header list, counted from 0.
int HeaderPosition(ElementRecord* header)
{
    int n = 0;
    // The walk is capped at 1000000 steps, so a list that loops back still ends.
    for (ElementRecord* h = header ? header->prev : nullptr; h && n < 1000000; h = h->prev)
        ++n;
    return n;
}

void ShowMemoryMessage()
{
    MessageBoxA(GetMainWnd(), "メモリーが不足しています。", "エラー", MB_OK | MB_ICONERROR);
}

}  // namespace

// ---- member trees -------------------------------------------------------------------------------

bool CopyMemberTree(const MemberCopy& c, ElementRecord* from, ElementRecord* to, bool skipBarePoints)
{
    // `copyOf` maps each source group to its copy, `skipIn` records whether bare points are
    // skipped inside it, and `lastIn` holds each copy group's last appended member.
    std::map<ElementRecord*, ElementRecord*> copyOf = {{from, to}};
    std::map<ElementRecord*, bool> skipIn = {{from, skipBarePoints}};
    std::map<ElementRecord*, ElementRecord*> lastIn;
    ElementRecord record = ZeroRecord();
    // `pending` counts members still to read in the flattened walk; each nested group adds its own
    // count. Example: two members, one of them a group of 3, gives 2, 1, 0+3, then three more
    // reads.
    int pending = MZioGetMemberNum(from, c.fromDb);
    for (ElementRecord* m = MZioReadFirstMember(from, &record, c.fromDb); m && pending > 0;
         m = MZioReadNextMember(m, &record, c.fromDb)) {
        --pending;
        const bool isGroup = IsGroupType(record.type);
        if (isGroup)
            pending += MZioGetMemberNum(m, c.fromDb);
        // A member whose group was not copied is skipped, and since it never enters `copyOf`, so
        // are its own members.
        auto parent = copyOf.find(m->groupHeader);
        if (parent == copyOf.end())
            continue;
        const bool skip = skipIn[m->groupHeader];
        // A bare point is a point of colour 0.
        if (skip && record.type == ELT_POINT && record.style.color == 0)
            continue;
        // Kept before `prepare` changes the record, so the special-group test sees the source's
        // own subkind.
        const ElementRecord source = record;
        if (c.prepare && !c.prepare(&record))
            continue;
        // Appending after the parent's last copied member keeps members in source order.
        ElementRecord* copy = MZioAppendMemberElementExt(&record, parent->second, c.toDb, lastIn[parent->second]);
        if (!copy)
            return false;
        lastIn[parent->second] = copy;
        MZioElementParamCopy(m, copy);
        ResetCopiedExtraData(copy, c.copyMode);
        if (isGroup) {
            copyOf[m] = copy;
            skipIn[m] = skip || (IsSpecialGroup(source) && (c.copyMode & 1));
        }
    }
    return true;
}

// ---- the group copier ------------------------------------------------------------------------------

ElementRecord* BuildGroupCopy(const GroupCopyArgs& a)
{
    g_viewsDirty = 1;
    const bool groupCopy = a.group != nullptr;
    // A group copy needs a group and a source database; a copy from a mark needs a non-empty
    // marked list.
    if (!a.target || (groupCopy && !a.source) || (!groupCopy && (!a.marked || a.marked->empty())))
        return nullptr;
    const AutoPage autoPage = {a.autoPage, a.autoPageKind};

    ElementRecord header = ZeroRecord();
    header.type = static_cast<int16_t>(a.groupType);
    // The header takes its page from the group, or from the first marked element.
    ElementRecord* pageFrom = groupCopy ? a.group : a.marked->front();
    header.page = PageOf(*pageFrom);
    ApplyOverrides(&header, autoPage);   // the page where the members go too
    // The new group's own record always goes on layer 0.
    header.layer = 0;
    if (!CheckEditablePage(PageOf(header)))
        return nullptr;
    // From a mark every marked element leaves its page: one that may not be edited refuses the
    // whole request before anything is made or erased.
    if (!groupCopy)
        for (ElementRecord* e : *a.marked)
            if (!CheckEditablePage(PageOf(*e)))
                return nullptr;
    ElementRecord* group = MZioAppendElement(&header, a.target);
    if (!group)
        return nullptr;

    bool ok = true;
    if (groupCopy) {
        MemberCopy c;
        c.fromDb = a.source;
        c.toDb = a.target;
        c.copyMode = a.copyMode;
        // Every member takes the overrides, but only lines through elliptic arcs and figure
        // references are transformed; other types go over unchanged.
        c.prepare = [&autoPage](ElementRecord* r) {
            ApplyOverrides(r, autoPage);
            if ((r->type >= ELT_LINE && r->type <= ELT_ELLIPTIC_ARC) || r->type == ELT_FIGURE_REF)
                TransformCopyRecord(r, g_copyParams, CopyColumn::CopiedMember, ScalePoints(), nullptr);
            return true;
        };
        ok = CopyMemberTree(c, a.group, group, g_skipBarePoints != 0);
    } else {
        ElementRecord* previous = nullptr;
        MemberCopy nested;
        // From a mark, each element is read from the target drawing and re-made inside the new
        // group, and nested groups are copied within the same drawing.
        nested.fromDb = nested.toDb = a.target;
        nested.copyMode = a.copyMode;
        for (ElementRecord* e : *a.marked) {
            ElementRecord record = ZeroRecord();
            if (!MZioReadElement(e, READ_FIRST_OR_THIS, &record, a.target))
                continue;
            ElementRecord* member = MZioAppendMemberElementExt(&record, group, a.target, previous);
            if (!member) {
                ok = false;
                break;
            }
            previous = member;
            MZioElementParamCopy(e, member);
            ResetCopiedExtraData(member, a.copyMode);
            if (IsGroupType(record.type) && !CopyMemberTree(nested, e, member, false)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        ShowMemoryMessage();
        // Deleting the group also removes the members made before the failure.
        MZioDeleteElement(group, a.target);   // with the members made so far
        return nullptr;
    }

    ElementRecord own = ZeroRecord();
    if (MZioReadElement(group, READ_FIRST_OR_THIS, &own, a.target))
        MZioMemChangeElement(group, &own, a.target);
    if (!groupCopy) {
        // The marked elements are erased from the views and deleted, so from a mark they move into
        // the group rather than being copied.
        DrawMarkInViews(0, 0, a.mark);
        for (ElementRecord* e : *a.marked)
            MZioDeleteElement(e, a.target);
    }
    SetDrawingModified(a.view);
    return group;
}

// ---- figure-group headers ---------------------------------------------------------------------------

ElementRecord* CopyFgroupHeader(DrawingDb* source, DrawingDb* target, ElementRecord* header)
{
    ElementRecord record = ZeroRecord();
    if (!source || !target || !MZioReadElement(header, READ_FIRST_OR_THIS, &record, source) ||
        record.type != ELT_FIGURE_HEADER)
        return nullptr;
    ElementRecord* copy = MZioCreateFgroupHead(&record, target);
    if (!copy)
        return nullptr;
    MZioElementParamCopy(header, copy);
    // The copy's member count starts at 0 before the members go over.
    copy->memberCount = 0;
    // Members go over as they are stored, without the pages' display transforms.
    const int transform = MZioSetTransFg(0);
    MemberCopy c;
    c.fromDb = source;
    c.toDb = target;
    c.copyMode = 0;
    const bool ok = CopyMemberTree(c, header, copy, false);
    // The transform flag is restored whether or not the copy succeeded.
    MZioSetTransFg(transform);
    return ok ? copy : nullptr;
}

// ---- bulk copy and replace ------------------------------------------------------------------------

namespace {

// What one bulk call works with.
struct BulkCall {
    ElementMark* mark = nullptr;
    DrawingDb* source = nullptr;
    DrawingDb* target = nullptr;
    HWND targetView = nullptr;
    bool otherDrawing = false;
    AutoPage autoPage;
    int copyMode = 0;
    // Each source header is copied into the target at most once per call, and later references
    // reuse it.
    std::map<ElementRecord*, ElementRecord*> headers;   // source figure header -> target's
};

// Sets up source, target, the scale conversion, the automatic page and the copy mode; false
// without a target drawing. `sameDrawing` keeps the results in the source drawing.
bool PrepareBulkCall(BulkCall* call, ElementMark* mark, bool sameDrawing)
{
    call->mark = mark;
    call->source = mark->db;
    HWND sourceView = FindViewOfDb(call->source);
    if (sameDrawing) {
        call->target = call->source;
        call->targetView = sourceView;
    } else {
        call->targetView = GetActiveView();
        call->target = GetViewDb(call->targetView);
        // `otherDrawing` is decided by comparing views: it is true when the active view is not the
        // source's view.
        call->otherDrawing = sourceView != call->targetView;
    }
    if (!call->target)
        return false;
    // This changes `g_copyParams`; the `BulkCallScope` of the calling function puts it back.
    if (call->otherDrawing)
        ConvertBetweenViews(call->targetView, sourceView);
    call->autoPage = DecideAutoPage(call->otherDrawing, call->targetView);
    call->copyMode = CopyModeBits(call->otherDrawing);
    return true;
}

// The page checks of one element; false skips it.
bool ElementPageAllowed(const BulkCall& call, const ElementRecord& record, bool alsoOwnPage)
{
    // With an automatic page, the target page must be editable; a replace also needs the element's
    // own page editable, because the element leaves it.
    if (call.autoPage.IsSet()) {
        if (!CheckEditablePage(call.autoPage.page))
            return false;
        return !alsoOwnPage || CheckEditablePage(PageOf(record));
    }
    return CheckEditablePage(PageOf(record));
}

// The figure-group header a copied reference uses in the target.
ElementRecord* TargetHeader(BulkCall* call, ElementRecord* reference)
{
    ElementRecord* header = MZioGetFgroupHeaderIdx(reference, call->source);
    // Within one drawing, the reference keeps its own header.
    if (!header || call->source == call->target)
        return header;
    auto known = call->headers.find(header);
    if (known != call->headers.end())
        return known->second;
    ElementRecord* copy = CopyFgroupHeader(call->source, call->target, header);
    if (copy)
        call->headers[header] = copy;
    return copy;
}

// Appends a transformed top-level record to the target; 0 when the engine refuses it.
ElementRecord* AppendCopy(BulkCall* call, ElementRecord* source, ElementRecord* record)
{
    ElementRecord* copy = nullptr;
    ElementRecord* header = nullptr;
    if (record->type == ELT_FIGURE_REF) {
        header = TargetHeader(call, source);
        copy = header ? MZioAppendFgroup(header, record, call->target) : nullptr;
    } else {
        copy = MZioAppendElement(record, call->target);
    }
    if (!copy)
        return nullptr;
    MZioElementParamCopy(source, copy);
    ResetCopiedExtraData(copy, call->copyMode);
    // In another drawing, the copy is pointed at the target's header, and its member count is set
    // to that header's list position.
    if (header && call->otherDrawing) {
        copy->groupHeader = header;
        copy->memberCount = HeaderPosition(header);
    }
    return copy;
}

// Copies one group through the group copier; 0 after the memory message.
ElementRecord* CopyGroup(BulkCall* call, ElementRecord* source, const ElementRecord& record, bool inPlace)
{
    // These globals stay set only while the group copier runs and are cleared right after,
    // whatever its result.
    g_groupCopyMode = 1;
    g_groupCopyInPlace = inPlace ? 1 : 0;
    MZioFastAccessOn();
    if (IsSpecialGroup(record) && (call->copyMode & 1))
        g_skipBarePoints = 1;
    GroupCopyArgs a;
    a.view = call->targetView;
    a.target = call->target;
    a.source = call->source;
    a.group = source;
    a.groupType = record.type;
    a.copyMode = call->copyMode;
    a.autoPage = call->autoPage.page;
    a.autoPageKind = call->autoPage.kind;
    ElementRecord* copy = BuildGroupCopy(a);
    g_skipBarePoints = 0;
    MZioFastAccessOff();
    g_groupCopyMode = 0;
    g_groupCopyInPlace = 0;
    if (!copy)
        return nullptr;
    // The copier builds the header from the type alone, so the subkind, and the `kind33` of a
    // second-kind group, are set afterwards.
    copy->subKind = record.subKind;
    if (record.type == ELT_GROUP2)
        copy->group.kind33 = record.group.kind33;
    MZioElementParamCopy(source, copy);
    ResetCopiedExtraData(copy, call->copyMode);
    ApplySignatureRule(copy);
    return copy;
}

// Takes back every element a failed call made, newest first.
void TakeBack(DrawingDb* db, const std::vector<ElementRecord*>& made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        MZioDeleteElement(*it, db);
}

}  // namespace

ElementMark* CopyMarkedElements(ElementMark* mark, int layer)
{
    g_viewsDirty = 1;
    // A copy clears this group flag, while replace and transform set it to 0.
    g_clearGroupExtra38 = 1;
    BulkCallScope scope(layer);
    if (!mark || !mark->db)
        return nullptr;
    BulkCall call;
    if (!PrepareBulkCall(&call, mark, false))
        return nullptr;
    ElementMark* result = MZioCreateMark(call.target);
    if (!result)
        return nullptr;
    CopiedBlocks blocks;
    std::vector<ElementRecord*> made;
    for (ElementRecord* e : MarkedList(mark)) {
        ElementRecord record = ZeroRecord();
        if (!MZioReadElement(e, READ_FIRST_OR_THIS, &record, call.source))
            continue;
        // An element whose page may not be edited is skipped; the rest of the call goes on.
        if (!ElementPageAllowed(call, record, false))
            continue;
        ApplyOverrides(&record, call.autoPage);
        ElementRecord* copy = nullptr;
        if (record.type == ELT_GROUP || record.type == ELT_GROUP2) {
            copy = CopyGroup(&call, e, record, false);
            if (!copy) {
                // The user has seen the memory message: the drawing goes back to what it was.
                TakeBack(call.target, made);
                MZioDestroyMark(result);
                return nullptr;
            }
        } else {
            TransformCopyRecord(&record, g_copyParams, CopyColumn::TopLevel, ScalePoints(), &blocks);
            copy = AppendCopy(&call, e, &record);
        }
        // A refused non-group copy is skipped without any message; only a failed group copy undoes
        // the call.
        if (!copy)
            continue;
        made.push_back(copy);
        MZioSetMark(copy, result);
    }
    DrawMarkInViews(0, kOwnColors, result);
    SetDrawingModified(GetActiveView());
    return result;
}

ElementMark* CopyMarkedToPage(const char*, ElementMark* mark, int layer, int page, int pageKind)
{
    g_pageOverride = page;
    g_pageKindOverride = pageKind;
    if (!CheckEditablePage(page)) {
        // Reset here for the early return; when the copy runs, the `BulkCallScope` inside it
        // resets them too.
        g_pageOverride = g_pageKindOverride = kNoOverride;
        return nullptr;
    }
    ElementMark* result = CopyMarkedElements(mark, layer);
    g_pageOverride = g_pageKindOverride = kNoOverride;
    return result;
}

ElementMark* ReplaceMarkedElements(int flags, ElementMark* mark, int layer)
{
    g_viewsDirty = 1;
    BulkCallScope scope(layer);
    g_clearGroupExtra38 = 0;
    if (!mark || !mark->db)
        return nullptr;
    // Flag bit 2 keeps the results in the source drawing, and bit 1 skips every redraw.
    const bool sameDrawing = (flags & 2) != 0;
    const bool quiet = (flags & 1) != 0;
    BulkCall call;
    if (!PrepareBulkCall(&call, mark, sameDrawing))
        return nullptr;
    if (call.target == call.source)
        call.autoPage = AutoPage();
    ElementMark* result = MZioCreateMark(call.target);
    if (!result)
        return nullptr;
    if (!quiet)
        DrawMarkInViews(0, 0, mark);

    // Groups and copies into another drawing are made first; the sources go, and elements
    // change in place, only once every group copy has succeeded.
    struct InPlace {
        ElementRecord* element;
        ElementRecord record;
    };
    CopiedBlocks blocks;
    std::vector<ElementRecord*> made, results, sourcesToDelete;
    std::vector<InPlace> changes;
    std::vector<ElementRecord*> order;   // results in mark order (in-place ones by their element)
    for (ElementRecord* e : MarkedList(mark)) {
        ElementRecord record = ZeroRecord();
        if (!MZioReadElement(e, READ_FIRST_OR_THIS, &record, call.source))
            continue;
        if (!ElementPageAllowed(call, record, true))
            continue;
        ApplyOverrides(&record, call.autoPage);
        if (record.type == ELT_GROUP || record.type == ELT_GROUP2) {
            // Within one drawing, the group is copied in place.
            ElementRecord* copy = CopyGroup(&call, e, record, sameDrawing);
            if (!copy) {
                TakeBack(call.target, made);
                MZioDestroyMark(result);
                if (!quiet)
                    DrawMarkInViews(0, kOwnColors, mark);
                return nullptr;
            }
            made.push_back(copy);
            order.push_back(copy);
            sourcesToDelete.push_back(e);
            continue;
        }
        TransformCopyRecord(&record, g_copyParams, CopyColumn::TopLevel, ScalePoints(), &blocks);
        if (call.target != call.source) {
            ElementRecord* copy = AppendCopy(&call, e, &record);
            if (!copy)
                continue;
            made.push_back(copy);
            order.push_back(copy);
            sourcesToDelete.push_back(e);
        } else {
            // Same-drawing changes are only collected here, so that a later failed group copy
            // leaves them undone.
            changes.push_back({e, record});
            order.push_back(e);
        }
    }
    for (InPlace& c : changes)
        if (!MZioChangeElement(c.element, &c.record, call.target))
            order.erase(std::remove(order.begin(), order.end(), c.element), order.end());
    for (ElementRecord* e : sourcesToDelete)
        MZioDeleteElement(e, call.source);
    for (ElementRecord* e : order)
        MZioSetMark(e, result);
    if (!quiet) {
        SetMarkDisplayFlag(1, result);
        DrawMarkInViews(0, kOwnColors, result);
    }
    SetDrawingModified(FindViewOfDb(call.source));
    if (call.target != call.source)
        SetDrawingModified(call.targetView);
    SetDrawingModified(GetActiveView());
    // The input mark is destroyed only on success; on any early return it is left to the caller.
    MZioDestroyMark(mark);
    return result;
}

ElementMark* ReplaceMarkedOnPage(ElementMark* mark, int layer, int page, int pageKind)
{
    g_pageOverride = page;
    g_pageKindOverride = pageKind;
    if (!CheckEditablePage(page)) {
        g_pageOverride = g_pageKindOverride = kNoOverride;
        return nullptr;
    }
    // Flags 1: quiet, with results going to the active view's drawing.
    ElementMark* result = ReplaceMarkedElements(1, mark, layer);
    g_pageOverride = g_pageKindOverride = kNoOverride;
    return result;
}

// ---- transform in place -------------------------------------------------------------------------------

namespace {

// Every member of the group, nested ones included, gets the member column; nested group
// records themselves stay as they are.
void TransformGroupMembers(ElementRecord* group, DrawingDb* db)
{
    ElementRecord record = ZeroRecord();
    int pending = MZioGetMemberNum(group, db);
    // Uses the same flattened `pending` walk as `CopyMemberTree`.
    for (ElementRecord* m = MZioReadFirstMember(group, &record, db); m && pending > 0;
         m = MZioReadNextMember(m, &record, db)) {
        --pending;
        if (IsGroupType(record.type)) {
            pending += MZioGetMemberNum(m, db);
            continue;
        }
        if (TransformCopyRecord(&record, g_copyParams, CopyColumn::MemberInPlace, ScalePoints(), nullptr))
            MZioMemChangeElement(m, &record, db);
    }
}

}  // namespace

ElementMark* TransformMarkedElements(DrawingDb* db, ElementMark* mark, int layer)
{
    BulkCallScope scope(layer);
    g_clearGroupExtra38 = 0;
    if (!db || !mark || mark->db != db)
        return nullptr;
    g_viewsDirty = 1;
    CopiedBlocks blocks;
    for (ElementRecord* e : MarkedList(mark)) {
        ElementRecord record = ZeroRecord();
        if (!MZioReadElement(e, READ_FIRST_OR_THIS, &record, db))
            continue;
        if (!CheckEditablePage(PageOf(record)))
            continue;
        if (layer != kNoOverride)
            record.layer = static_cast<int16_t>(layer);
        // A group's members are transformed in place; the group's own record, including its layer,
        // is not rewritten.
        if (record.type == ELT_GROUP || record.type == ELT_GROUP2) {
            TransformGroupMembers(e, db);
            continue;
        }
        if (TransformCopyRecord(&record, g_copyParams, CopyColumn::TopLevel, ScalePoints(), &blocks))
            MZioMemChangeElement(e, &record, db);
    }
    // The changed elements must reach the save question like every other edit.
    if (HWND view = FindViewOfDb(db))
        SetDrawingModified(view);
    // The same mark comes back, with its elements changed in place.
    return mark;
}

// ---- host messages ------------------------------------------------------------------------------------

LRESULT ServeDbCopyMarked(HWND, WPARAM, LPARAM lParam)
{
    ElementMark* mark = CheckedMark(lParam);
    return mark ? reinterpret_cast<LRESULT>(CopyMarkedElements(mark, kNoOverride)) : 0;
}

LRESULT ServeDbCopyMarkedEx(HWND, WPARAM wParam, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    ElementMark* mark = CheckedMark(req->pMark);
    int layer = kNoOverride;
    if (!mark || !LayerArg(req->nArg1, &layer))
        return 0;
    // `wParam` 0 copies with an optional layer; 1 copies onto page `nArg2` of kind `nArg3`; any
    // other value answers 0.
    if (wParam == 0)
        return reinterpret_cast<LRESULT>(CopyMarkedElements(mark, layer));
    if (wParam == 1)
        return reinterpret_cast<LRESULT>(CopyMarkedToPage("", mark, layer, static_cast<int>(req->nArg2),
                                                          static_cast<int>(req->nArg3)));
    return 0;
}

LRESULT ServeDbReplaceMarked(HWND, WPARAM wParam, LPARAM lParam)
{
    ElementMark* mark = CheckedMark(lParam);
    // `wParam` is passed on as the replace flags.
    return mark ? reinterpret_cast<LRESULT>(ReplaceMarkedElements(static_cast<int>(wParam), mark, kNoOverride)) : 0;
}

LRESULT ServeDbReplaceMarkedEx(HWND, WPARAM wParam, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    ElementMark* mark = CheckedMark(req->pMark);
    int layer = kNoOverride;
    if (!mark || !LayerArg(req->nArg1, &layer))
        return 0;
    if (wParam == 0)
        return reinterpret_cast<LRESULT>(ReplaceMarkedElements(0, mark, layer));
    if (wParam == 1)
        return reinterpret_cast<LRESULT>(
            ReplaceMarkedOnPage(mark, layer, static_cast<int>(req->nArg2), static_cast<int>(req->nArg3)));
    return 0;
}

LRESULT ServeDbChangeMember(HWND, WPARAM wParam, LPARAM lParam)
{
    ElementMark* mark = CheckedMark(lParam);
    // `wParam` carries the drawing, and it must be the mark's own.
    DrawingDb* db = reinterpret_cast<DrawingDb*>(wParam);
    if (!mark || mark->db != db)
        return 0;
    return reinterpret_cast<LRESULT>(TransformMarkedElements(db, mark, kNoOverride));
}

// Moves the marked elements of the view's drawing into one new group there and returns that group,
// or 0.
LRESULT ServeDbCopyElements(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = reinterpret_cast<CmdRequest*>(lParam);
    DrawingDb* db = CheckedViewDb(req->hView);
    ElementMark* mark = CheckedMark(req->pMark);
    if (!db || !mark || mark->db != db)
        return 0;
    const std::vector<ElementRecord*> marked = MarkedList(mark);
    GroupCopyArgs a;
    a.view = req->hView;
    a.target = db;
    a.marked = &marked;
    a.mark = mark;
    a.groupType = ELT_GROUP;
    a.copyMode = 0;
    MZioFastAccessOn();
    ElementRecord* group = BuildGroupCopy(a);
    MZioFastAccessOff();
    return reinterpret_cast<LRESULT>(group);
}
