// Databases, information blocks, elements, groups and figure groups, user data,
// tags and raster data.
#include "engine/db/AppendSeam.h"
#include "engine/db/Database.h"
#include "engine/db/EngineState.h"
#include "engine/db/MarkImpl.h"
#include "engine/db/Placement.h"
#include "engine/db/SpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace kelvora_engine;

namespace {

// A null pointer fails before the system probe is made, and Writable applies the same rule to
// writes.
bool Readable(const void* p, size_t n) { return p && !IsBadReadPtr(p, n); }
bool Writable(void* p, size_t n) { return p && !IsBadWritePtr(p, n); }

// The database of a call: the block's, or, without a block, the element's owner.
Database* Resolve(DrawingDb* db, const void* element)
{
    // With a block, an element owned by another database makes the call fail with nullptr rather
    // than fall back to that element's owner.
    if (db) {
        Database* d = FromBlock(db);
        if (d && element && OwnerOf(element) != d) return nullptr;
        return d;
    }
    // Without a block the element alone decides the database, so element-only calls reach elements
    // of any database.
    return OwnerOf(element);
}

// An element passes only if it is owned by this very database and IsLive accepts it; calls that
// take an element check this before touching it.
bool LiveElement(Database* d, const ElementRecord* e)
{
    return d && e && OwnerOf(e) == d && IsLive(e);
}

bool PointsOk(const double* v, int n)
{
    // With element checking off, every coordinate list passes. With it on, one bad value among the
    // n doubles rejects the whole record.
    if (!State().elementCheckMode) return true;
    for (int i = 0; i < n; ++i)
        if (!CoordOk(v[i])) return false;
    return true;
}

// Checks a caller record before it enters the database.
bool ValidRecord(const ElementRecord* r)
{
    // pageKind 1 forces page 0, so such a record passes whatever its page field holds. Other
    // records must name a page in 0..kMaxPage.
    int page = r->pageKind == 1 ? 0 : r->page;
    if (page < 0 || page > kMaxPage) return false;
    // Each case reads a fixed run of adjacent doubles starting at the type's first coordinate
    // field, e.g. six from line.x1, plus nonnegative radius or sizes where the type has them.
    // Unlisted types pass unchecked.
    switch (r->type) {
    case ELT_LINE: return PointsOk(&r->line.x1, 6);
    case ELT_POINT: return PointsOk(&r->point.x, 3);
    case ELT_CIRCLE: return PointsOk(&r->circle.cx, 4) && r->circle.radius >= 0;
    case ELT_ARC: return PointsOk(&r->arc.cx, 6) && r->arc.radius >= 0;
    // Text is checked as two separate runs of three doubles, one from x and one from height.
    case ELT_TEXT: return PointsOk(&r->text.x, 3) && PointsOk(&r->text.height, 3);
    case ELT_ELLIPSE: return PointsOk(&r->ellipse.cx, 7);
    case ELT_ELLIPTIC_ARC: return PointsOk(&r->earc.cx, 9);
    case ELT_BOX: return PointsOk(&r->box.x1, 6) && r->box.dataSize >= 0;
    case ELT_RASTER:
        return PointsOk(&r->raster.x, 6) && r->raster.compressedSize >= 0 && r->raster.pixelSize >= 0;
    case ELT_FRAME: return PointsOk(&r->frame.x1, 6);
    case ELT_FIGURE_REF: return PointsOk(&r->ref.scale, 5);
    default: return true;
    }
}

HGLOBAL DuplicateGlobal(HGLOBAL src, int32_t size)
{
    // Returns nullptr for a missing block, a nonpositive size, or a source smaller than size, so
    // the copy never reads past the end of the source.
    if (!src || size <= 0) return nullptr;
    SIZE_T have = GlobalSize(src);
    if (have < SIZE_T(size)) return nullptr;
    // GMEM_ZEROINIT zero-fills the copy. If either lock fails, the copy is still returned, holding
    // zeros instead of the source bytes.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!copy) return nullptr;
    const void* from = GlobalLock(src);
    void* to = GlobalLock(copy);
    if (from && to) std::memcpy(to, from, size);
    if (from) GlobalUnlock(src);
    if (to) GlobalUnlock(copy);
    return copy;
}

void* DuplicateVirtual(const void* src, int32_t size)
{
    // A null, nonpositive or unreadable source gives nullptr. The copy is a separate committed
    // region that is released later with VirtualFree.
    if (!src || size <= 0 || !Readable(src, size)) return nullptr;
    void* copy = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (copy) std::memcpy(copy, src, size);
    return copy;
}

// Gives a record its own copies of the blocks the caller's record names.
void AdoptBlocks(ElementRecord* e, const ElementRecord* old)
{
    // A box always gets a fresh copy of the block the caller passed, so the caller keeps its own
    // handle. A failed copy sets dataSize to 0.
    if (e->type == ELT_BOX) {
        HGLOBAL passed = e->box.data;
        e->box.data = DuplicateGlobal(passed, e->box.dataSize);
        if (!e->box.data) e->box.dataSize = 0;
        // The old box block is freed only when it is a different handle from the one passed in.
        if (old && old->type == ELT_BOX && old->box.data && old->box.data != passed)
            GlobalFree(old->box.data);
    } else if (old && old->type == ELT_BOX && old->box.data) {
        GlobalFree(old->box.data);
    }
    if (e->type == ELT_RASTER) {
        // A raster buffer whose pointer equals the old record's is kept as it is, with no copy and
        // no free, so passing the stored pointers back leaves the stored buffers in place.
        const bool sameC = old && old->type == ELT_RASTER && old->raster.compressed == e->raster.compressed;
        const bool sameP = old && old->type == ELT_RASTER && old->raster.pixels == e->raster.pixels;
        if (!sameC) {
            // The copy is made before the old buffer is released. A failed copy leaves nullptr
            // with size 0.
            void* c = DuplicateVirtual(e->raster.compressed, e->raster.compressedSize);
            if (old && old->type == ELT_RASTER && old->raster.compressed)
                VirtualFree(old->raster.compressed, 0, MEM_RELEASE);
            e->raster.compressed = c;
            if (!c) e->raster.compressedSize = 0;
        }
        if (!sameP) {
            void* p = DuplicateVirtual(e->raster.pixels, e->raster.pixelSize);
            if (old && old->type == ELT_RASTER && old->raster.pixels)
                VirtualFree(old->raster.pixels, 0, MEM_RELEASE);
            e->raster.pixels = p;
            if (!p) e->raster.pixelSize = 0;
        }
    } else if (old && old->type == ELT_RASTER) {
        if (old->raster.compressed) VirtualFree(old->raster.compressed, 0, MEM_RELEASE);
        if (old->raster.pixels) VirtualFree(old->raster.pixels, 0, MEM_RELEASE);
    }
}

// Snapshots the element's fixed-size data with deep copies of its box or raster blocks and its
// extension text, so the snapshot stays valid after AdoptBlocks frees the element's old blocks.
SavedState* SaveState(Database& d, const ElementRecord* e)
{
    auto* s = new SavedState();
    std::memcpy(s->data, e, kElementDataSize);
    ElementRecord* view = reinterpret_cast<ElementRecord*>(s->data);
    // The memcpy copied the element's block pointers as well; replacing them with duplicates keeps
    // the snapshot from sharing blocks with the live element.
    if (e->type == ELT_BOX) view->box.data = DuplicateGlobal(e->box.data, e->box.dataSize);
    if (e->type == ELT_RASTER) {
        view->raster.compressed = DuplicateVirtual(e->raster.compressed, e->raster.compressedSize);
        view->raster.pixels = DuplicateVirtual(e->raster.pixels, e->raster.pixelSize);
    }
    if (ElementExt* x = d.ExtIf(e)) s->text = x->text;
    return s;
}

// A caller record in the database's raw coordinates: while the transform flag
// is on, records come in displayed coordinates.
const ElementRecord* ToRaw(Database& d, const ElementRecord* rec, ElementRecord& work)
{
    // With the flag off or an identity display transform, the caller's record is used unchanged
    // and work is left untouched.
    if (!State().transformFlag) return rec;
    const int page = rec->pageKind == 1 ? 0 : rec->page;
    const Affine t = DisplayOf(d, page);
    if (t.identity) return rec;
    // The record is copied only here, because the inverse transform is applied in place and must
    // not alter the caller's memory.
    std::memcpy(&work, rec, kElementDataSize);
    TransformRecord(work, t.Inverse());
    return &work;
}

// Outgoing records get the forward display transform, the counterpart of ToRaw, keyed on the
// record's page field.
void ToDisplayed(Database& d, ElementRecord* out)
{
    if (!State().transformFlag) return;
    TransformRecord(*out, DisplayOf(d, out->page));
}

// Allocates and stores the data, then calls AdoptBlocks with no old record, so the new element
// owns copies of any box or raster blocks the caller named.
ElementRecord* NewElement(Database& d, const ElementRecord* rec)
{
    ElementRecord* e = d.Allocate();
    if (!e) return nullptr;
    d.StoreData(e, rec);
    AdoptBlocks(e, nullptr);
    return e;
}

// Stores a value under its key in one of the element's maps (the extension made on demand);
// the value 0 erases the key, and makes no extension.
template <class Map, class Value>
void StoreOrErase(Database& d, ElementRecord* element, Map ElementExt::*map, int key, Value value)
{
    // Because 0 erases, a stored value is never 0, so a getter that finds no key and returns 0
    // means the same as a stored 0.
    if (value == 0) {
        if (ElementExt* x = d.ExtIf(element)) (x->*map).erase(key);
    } else {
        (d.Ext(element).*map)[key] = value;
    }
}

}  // namespace

// ---- databases -----------------------------------------------------------------------

int MZioCreateDB(DrawingDb* db)
{
    // The host block must be writable. If this check or the allocation fails, the call returns 0
    // and installs nothing.
    if (!Writable(db, sizeof(DrawingDb))) return 0;
    auto impl = std::unique_ptr<Database>(new (std::nothrow) Database(db));
    if (!impl) return 0;
    // Keep what the host prepared in the block (view record, page-0 transform);
    // the engine's own words start afresh.
    Install(db, std::move(impl));
    // The engine's page state is reset after the install. Only page 0 is displayed and detectable,
    // so each mask holds bit 0 alone.
    std::memset(&db->pageState, 0, sizeof db->pageState);
    SetPageBit(db->pageState.pageDisplayMask, 0, true);
    SetPageBit(db->pageState.pageDetectMask, 0, true);
    return 1;
}

int MZioDeleteDB(DrawingDb* db)
{
    if (!db) return 0;
    Database* d = FromBlock(db);
    // Without an engine, the block's engine words are cleared if they are writable and the call
    // still returns 1, so a second delete also returns 1.
    if (!d) {
        // Never created (or already deleted): only clear the engine's words.
        if (!IsBadWritePtr(db, sizeof(DrawingDb))) {
            db->engine = nullptr;
            db->attach = nullptr;
            db->firstElement = nullptr;
            db->pageInfo0 = nullptr;
            db->undoOldest = db->undoCurrent = nullptr;
        }
        return 1;
    }
    // The preview pointer is cleared only when it is the engine's own, so the block keeps no
    // pointer to it once the database is deleted; a preview set by the host stays.
    if (db->previewBitmap && db->previewBitmap == d->ownPreview) db->previewBitmap = nullptr;
    delete d;
    // The same words as on the never-created path are cleared.
    db->engine = nullptr;
    db->attach = nullptr;
    db->firstElement = nullptr;
    db->pageInfo0 = nullptr;
    db->undoOldest = db->undoCurrent = nullptr;
    return 1;
}

// Pool creation only checks that a block was given, and the next two calls do nothing but report
// success.
int TqCreateMemPools(DrawingDb* db) { return db ? 1 : 0; }

int MZioAllFreeEBuffer() { return 1; }

int MZioClearDustMemory() { return 1; }

int MZioGetElmNum(DrawingDb* db)
{
    Database* d = FromBlock(db);
    return d ? d->count : 0;
}

int MZioGetDBInfo(PageInfo* out, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !Writable(out, sizeof(PageInfo))) return 0;
    // The struct copy hands out page 0's layer-name pointers themselves, not copies of the
    // strings.
    d->RepairNamePointers(0);
    std::memcpy(out, d->Info(0), sizeof(PageInfo));
    return 1;
}

int MZioSetDBInfo(const PageInfo* in, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !Readable(in, sizeof(PageInfo))) return 0;
    PageInfo* info = d->Info(0);
    // Passing the engine's own block back is a no-op, which also avoids copying a struct onto
    // itself.
    if (in == info) return 1;
    // The struct copy does not take over layer-name pointers. The engine's own pointers are saved
    // and restored around it, and the incoming names go through AdoptLayerNames instead.
    char* incoming[kLayerCount];
    std::memcpy(incoming, in->layers.layerNames, sizeof incoming);
    char* own[kLayerCount];
    std::memcpy(own, info->layers.layerNames, sizeof own);
    std::memcpy(info, in, sizeof(PageInfo));
    std::memcpy(info->layers.layerNames, own, sizeof own);
    d->AdoptLayerNames(0, incoming);
    return 1;
}

PageInfo* MZioGetDbInfoPtr(int page, DrawingDb* db)
{
    Database* d = FromBlock(db);
    // Returns the stored block itself, so writes through the pointer change the database directly.
    return d ? d->Info(page) : nullptr;
}

// ---- elements --------------------------------------------------------------------------

ElementRecord* MZioReadElement(ElementRecord* previous, int mode, ElementRecord* buffer, DrawingDb* db)
{
    Database* d = Resolve(db, previous);
    if (!d) return nullptr;
    ElementRecord* e = nullptr;
    // READ_NEXT from null starts at the first element. From an element it moves on only from a
    // chained one, so a member or header gives nullptr. Any other mode rereads the given element.
    if (mode == READ_NEXT) {
        if (!previous) e = d->first;
        else if (LiveElement(d, previous) && (previous->engineFlags & kStateMask) == STATE_CHAIN) e = previous->next;
    } else {
        if (!previous) e = d->first;
        else if (LiveElement(d, previous)) e = previous;
    }
    // The stored element pointer is returned even without a buffer. An unwritable buffer makes the
    // whole call return nullptr.
    if (e && buffer) {
        if (!Writable(buffer, kElementDataSize)) return nullptr;
        d->CopyDataOut(e, buffer);
        ToDisplayed(*d, buffer);
    }
    return e;
}

ElementRecord* MZioAppendElement(const ElementRecord* record, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !Readable(record, kElementDataSize)) return nullptr;
    ElementRecord work;
    // work lives in this frame and record may now point at it, so the converted record is valid
    // only during this call.
    record = ToRaw(*d, record, work);
    if (!ValidRecord(record)) return nullptr;
    ElementRecord* e = NewElement(*d, record);
    if (!e) return nullptr;
    // Member links, member count and, for a figure reference, the header pointer are cleared, so
    // pointer values copied in from the caller's record do not enter the database.
    e->member = nullptr;
    e->memberCount = 0;
    if (record->type == ELT_FIGURE_REF) e->groupHeader = nullptr;
    d->LinkLast(e);
    if (d->Recording()) {
        UndoRecord* r = d->Record(UNDO_ADD, e, db);
        // Keeps the new element's predecessor in the chain as the re-add argument of the undo
        // record.
        if (r) r->reAddArg = reinterpret_cast<INT_PTR>(e->prev);
    }
    d->SyncBlock(db);
    return e;
}

namespace {

ElementRecord* Change(ElementRecord* element, const ElementRecord* record, DrawingDb* db, bool record_undo)
{
    Database* d = FromBlock(db);
    if (!LiveElement(d, element) || !Readable(record, kElementDataSize)) return nullptr;
    ElementRecord work;
    record = ToRaw(*d, record, work);
    if (!ValidRecord(record)) return nullptr;
    // Headers change without undo. For other elements the snapshot is taken before any data is
    // overwritten and is kept in savedStates along with the undo record.
    if (record_undo && d->Recording() && (element->engineFlags & kStateMask) != STATE_HEADER) {
        UndoRecord* r = d->Record(UNDO_CHANGE, element, db);
        if (r) {
            r->otherState = SaveState(*d, element);
            d->savedStates.insert(r->otherState);
        }
    }
    // A chained element leaves the index before its data changes and re-enters it afterwards, so
    // the index matches the new data. Members and headers refresh their group ancestors instead.
    const bool inChain = (element->engineFlags & kStateMask) == STATE_CHAIN;
    if (inChain) d->IndexRemove(element);
    // The old bytes are kept so AdoptBlocks can compare and free the previous blocks after
    // StoreData has overwritten them.
    ElementRecord old;
    std::memcpy(&old, element, kElementDataSize);
    d->StoreData(element, record);
    AdoptBlocks(element, &old);
    if (inChain) d->IndexInsert(element);
    else d->RefreshAncestors(element->groupHeader);
    d->SyncBlock(db);
    return element;
}

}  // namespace

ElementRecord* MZioChangeElement(ElementRecord* element, const ElementRecord* record, DrawingDb* db)
{
    return Change(element, record, db, true);
}

// Takes the same path as MZioChangeElement, including undo recording.
ElementRecord* MZioMemChangeElement(ElementRecord* element, const ElementRecord* record, DrawingDb* db)
{
    return Change(element, record, db, true);
}

int MZioDeleteElement(ElementRecord* element, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!LiveElement(d, element)) return 0;
    const uint32_t state = element->engineFlags & kStateMask;
    if (state == STATE_HEADER) return 0;   // headers go with the database
    // The element leaves all marks before it is removed, whatever its state.
    d->ForgetInMarks(element);
    if (state == STATE_MEMBER) {
        ElementRecord* group = element->groupHeader;
        ElementRecord* prev = element->memberLink;
        // Undo replays change records of groups, so a member that leaves a group
        // is recorded as a change of that group (figure headers keep no undo).
        const bool record = d->Recording() && group && (group->engineFlags & kStateMask) != STATE_HEADER;
        // The group snapshot is taken before RemoveMember, so its member pointer and count are
        // still those from before the removal.
        SavedState* s = record ? SaveState(*d, group) : nullptr;
        d->RemoveMember(element);
        if (s) {
            s->member = element;
            s->memberAfter = prev;
            UndoRecord* r = d->Record(UNDO_CHANGE, group, db);
            if (r) {
                r->otherState = s;
                d->savedStates.insert(s);
                // The undo reference keeps the removed member available to undo. Without an undo
                // record the snapshot is deleted here and the member falls through to release.
                Database::AddUndoRef(element);
                r->memberArg = reinterpret_cast<INT_PTR>(group);
                r->memberReAddArg = reinterpret_cast<INT_PTR>(prev);
            } else {
                delete s;
                s = nullptr;
            }
        }
        // The member tree is released only when no undo record took it and no undo reference
        // remains.
        if (!s && !Database::UndoRefs(element)) d->ReleaseTree(element);
        d->SyncBlock(db);
        return 1;
    }
    // Read before Unlink, so the re-add argument is the element's old neighbour.
    ElementRecord* prev = element->prev;
    d->Unlink(element);
    // While recording, the deleted element stays allocated for undo rather than being released.
    if (d->Recording()) {
        UndoRecord* r = d->Record(UNDO_DELETE, element, db);
        if (r) r->reAddArg = reinterpret_cast<INT_PTR>(prev);
    } else if (!Database::UndoRefs(element)) {
        d->ReleaseTree(element);
    }
    d->SyncBlock(db);
    return 1;
}

int MZioAllDeleteElement(DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    while (d->first) MZioDeleteElement(d->first, db);
    d->SyncBlock(db);
    return 1;
}

// Copies tags, tag text, user data and extra slots between elements that may belong to different
// databases. A source without an extension leaves the target untouched and still returns 1.
int MZioElementParamCopy(ElementRecord* from, ElementRecord* to)
{
    Database* a = OwnerOf(from);
    Database* b = OwnerOf(to);
    if (!a || !b || !IsLive(from) || !IsLive(to)) return 0;
    ElementExt* x = a->ExtIf(from);
    if (!x) return 1;
    ElementExt& y = b->Ext(to);
    y.tags = x->tags;
    y.hasTagText = x->hasTagText;
    y.tagText = x->tagText;
    y.userData = x->userData;
    y.extra = x->extra;
    return 1;
}

// Slots 0..255 only. The value 0 erases the slot. flag and reserved are ignored.
int MZioSetExtrData(ElementRecord* element, int slot, INT_PTR value, int /*flag*/, int /*reserved*/)
{
    Database* d = OwnerOf(element);
    if (!d || !IsLive(element) || slot < 0 || slot > 255) return 0;
    StoreOrErase(*d, element, &ElementExt::extra, slot, value);
    return 1;
}

int MZioGet256UserData(ElementRecord* element, void* out256)
{
    Database* d = OwnerOf(element);
    if (!d || !IsLive(element) || !Writable(out256, kUserDataSize)) return 0;
    ElementExt* x = d->ExtIf(element);
    // Without stored user data the output is zeroed and 0 is returned, so an empty element can be
    // told apart from stored data that is all zero.
    if (!x || x->userData.empty()) {
        std::memset(out256, 0, kUserDataSize);
        return 0;
    }
    std::memcpy(out256, x->userData.data(), kUserDataSize);
    return 1;
}

int MZioSet256UserData(ElementRecord* element, const void* in256)
{
    Database* d = OwnerOf(element);
    if (!d || !IsLive(element) || !Readable(in256, kUserDataSize)) return 0;
    auto& data = d->Ext(element).userData;
    data.assign(static_cast<const uint8_t*>(in256), static_cast<const uint8_t*>(in256) + kUserDataSize);
    return 1;
}

int MZioChkDspElement(int page, int layer, int pageKind, int /*viewSlot*/, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return 0;
    // pageKind 1 maps to page 0. A layer outside 0..kLayerCount-1 skips the layer test, e.g. layer
    // -1 checks the page and its display bit alone.
    if (pageKind == 1) page = 0;
    if (page < 0 || page > kMaxPage || !d->HasPage(page)) return 0;
    if (!TestPageBit(db->pageState.pageDisplayMask, page)) return 0;
    if (layer >= 0 && layer < kLayerCount && !TestLayerBit(d->Info(page)->layers.displayMask, layer))
        return 0;
    return 1;
}

// ---- raster data -------------------------------------------------------------------------
// Compressed form: run-length pairs (count byte 1..255, value byte) after an
// 8-byte head "KRL1" and the expanded size.

int MZioCompRstrData(DrawingDb* db, ElementRecord* element, int /*flag*/, void* out)
{
    // Also on an element that undo has taken out of the drawing.
    Database* d = Resolve(db, element);
    // The check is on ownership only, with no IsLive test.
    if (!d || OwnerOf(element) != d) return 0;
    if (element->type != ELT_RASTER || !element->raster.pixels || element->raster.pixelSize <= 0) return 0;
    const uint8_t* src = static_cast<const uint8_t*>(element->raster.pixels);
    const size_t n = size_t(element->raster.pixelSize);
    std::vector<uint8_t> packed;
    packed.reserve(n / 4 + 16);
    // The head is four marker bytes, then the pixel size in four bytes, lowest byte first. For
    // example, 300 pixels give 2C 01 00 00.
    packed.insert(packed.end(), {'K', 'R', 'L', '1'});
    for (int i = 0; i < 4; ++i) packed.push_back(uint8_t(n >> (8 * i)));
    // Runs stop at 255 so each count fits in one byte. For example, 300 equal bytes v give the
    // pairs (255, v) and (45, v).
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 255 && src[i + run] == src[i]) ++run;
        packed.push_back(uint8_t(run));
        packed.push_back(src[i]);
        i += run;
    }
    // The old compressed block is released only after the new one is allocated and filled, so a
    // failed allocation keeps the old data.
    void* block = VirtualAlloc(nullptr, packed.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!block) return 0;
    std::memcpy(block, packed.data(), packed.size());
    if (element->raster.compressed) VirtualFree(element->raster.compressed, 0, MEM_RELEASE);
    element->raster.compressed = block;
    element->raster.compressedSize = int32_t(packed.size());
    // The element still owns the block; out receives only its pointer.
    if (out && Writable(out, sizeof(void*))) *static_cast<void**>(out) = block;
    return 1;
}

int MZioExpandRstrData(DrawingDb* db, ElementRecord* element, int /*flag*/)
{
    Database* d = Resolve(db, element);
    if (!d || OwnerOf(element) != d) return 0;
    if (element->type != ELT_RASTER || !element->raster.compressed) return 0;
    const uint8_t* src = static_cast<const uint8_t*>(element->raster.compressed);
    // A negative stored size counts as 0 and fails the 8-byte head test.
    const size_t have = size_t(std::max(0, element->raster.compressedSize));
    if (have < 8 || std::memcmp(src, "KRL1", 4) != 0) return 0;
    size_t n = 0;
    for (int i = 0; i < 4; ++i) n |= size_t(src[4 + i]) << (8 * i);
    // A size of 0 or above 0x40000000 is rejected before any allocation.
    if (n == 0 || n > 0x40000000) return 0;
    uint8_t* dst = static_cast<uint8_t*>(VirtualAlloc(nullptr, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!dst) return 0;
    size_t o = 0;
    // Each pair writes count copies of its value, clipped so the output never passes n. A trailing
    // odd byte is ignored.
    for (size_t i = 8; i + 1 < have && o < n; i += 2) {
        size_t run = std::min<size_t>(src[i], n - o);
        std::memset(dst + o, src[i + 1], run);
        o += run;
    }
    // Short data frees the buffer and leaves the element unchanged. For example, a head of 300
    // whose only pair is (255, v) fails here.
    if (o != n) {
        VirtualFree(dst, 0, MEM_RELEASE);
        return 0;
    }
    // The old pixels are replaced only after the expansion succeeded.
    if (element->raster.pixels) VirtualFree(element->raster.pixels, 0, MEM_RELEASE);
    element->raster.pixels = dst;
    element->raster.pixelSize = int32_t(n);
    element->raster.expandedFlag = 1;
    return 1;
}

// ---- groups and figure groups ---------------------------------------------------------------

namespace {
// Countdown for MZioAppendMemberElementExt. With n set, the n-th following call returns nullptr
// and the count stays 0 afterwards. For example, n = 2 lets the first call proceed and refuses the
// second.
int g_memberAppendRefusal = 0;
}

// Negative values clamp to 0, which switches the refusal off.
void kelvora_engine::SetMemberAppendRefusal(int n) { g_memberAppendRefusal = n > 0 ? n : 0; }

ElementRecord* MZioReadFirstMember(ElementRecord* previous, ElementRecord* buffer, DrawingDb* db)
{
    Database* d = Resolve(db, previous);
    if (!previous || !LiveElement(d, previous)) return nullptr;
    ElementRecord* m = nullptr;
    // A group or figure header yields its first member only when memberCount is nonzero. A member
    // yields its own member field, the same link MZioReadNextMember follows.
    if (IsGroupType(previous->type) || previous->type == ELT_FIGURE_HEADER) m = previous->memberCount ? previous->member : nullptr;
    else if ((previous->engineFlags & kStateMask) == STATE_MEMBER) m = previous->member;
    if (m && buffer) {
        if (!Writable(buffer, kElementDataSize)) return nullptr;
        d->CopyDataOut(m, buffer);
        ToDisplayed(*d, buffer);
    }
    return m;
}

ElementRecord* MZioReadNextMember(ElementRecord* member, ElementRecord* buffer, DrawingDb* db)
{
    Database* d = Resolve(db, member);
    // Only a member can step on, through its member field.
    if (!member || !LiveElement(d, member) || (member->engineFlags & kStateMask) != STATE_MEMBER) return nullptr;
    ElementRecord* m = member->member;
    if (m && buffer) {
        if (!Writable(buffer, kElementDataSize)) return nullptr;
        d->CopyDataOut(m, buffer);
        ToDisplayed(*d, buffer);
    }
    return m;
}

int MZioGetMemberNum(ElementRecord* group, DrawingDb* db)
{
    Database* d = Resolve(db, group);
    if (!LiveElement(d, group)) return 0;
    return group->memberCount;
}

ElementRecord* MZioAppendMemberElementExt(const ElementRecord* record, ElementRecord* group,
                                          DrawingDb* db, ElementRecord* previous)
{
    // The countdown is taken before any other check, so a call that would fail anyway still uses
    // up a count.
    if (g_memberAppendRefusal > 0 && --g_memberAppendRefusal == 0) return nullptr;
    Database* d = FromBlock(db);
    if (!LiveElement(d, group) || !(IsGroupType(group->type) || group->type == ELT_FIGURE_HEADER)) return nullptr;
    if (!Readable(record, kElementDataSize)) return nullptr;
    ElementRecord work;
    record = ToRaw(*d, record, work);
    if (!ValidRecord(record)) return nullptr;
    // An unusable previous member is dropped rather than failing the call: not live, in another
    // group, or not a member. The new member is then added with nullptr as its position.
    if (previous && (!LiveElement(d, previous) || previous->groupHeader != group ||
                     (previous->engineFlags & kStateMask) != STATE_MEMBER))
        previous = nullptr;
    ElementRecord* m = NewElement(*d, record);
    if (!m) return nullptr;
    m->member = nullptr;
    m->memberCount = 0;
    // The position passed is the last descendant of previous, not previous itself.
    d->AddMember(group, m, previous ? LastDescendant(previous) : nullptr);
    // Undo stores the group and the member link of the new member as it is after insertion. Groups
    // in header state record nothing.
    if (d->Recording() && (group->engineFlags & kStateMask) != STATE_HEADER) {
        UndoRecord* r = d->Record(UNDO_MEMBER_ADD, m, db);
        if (r) {
            r->memberArg = reinterpret_cast<INT_PTR>(group);
            r->memberReAddArg = reinterpret_cast<INT_PTR>(m->memberLink);
        }
    }
    return m;
}

ElementRecord* MZioAppendMemberElement(const ElementRecord* record, ElementRecord* group, DrawingDb* db)
{
    return MZioAppendMemberElementExt(record, group, db, nullptr);
}

ElementRecord* MZioCreateFgroupHead(const ElementRecord* header, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d || !Readable(header, kElementDataSize)) return nullptr;
    // The header copy is forced to a figure header on page 0 with pageKind 0. It skips
    // ValidRecord, AdoptBlocks and undo, and is linked with LinkHeader rather than LinkLast.
    ElementRecord rec;
    std::memcpy(&rec, header, kElementDataSize);
    rec.type = ELT_FIGURE_HEADER;
    rec.page = 0;
    rec.pageKind = 0;
    ElementRecord* h = d->Allocate();
    if (!h) return nullptr;
    d->StoreData(h, &rec);
    d->LinkHeader(h);
    return h;
}

ElementRecord* MZioAppendFgroup(ElementRecord* header, const ElementRecord* reference, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!LiveElement(d, header) || header->type != ELT_FIGURE_HEADER) return nullptr;
    if (!Readable(reference, kElementDataSize)) return nullptr;
    ElementRecord rec, work;
    // The record is converted to raw coordinates and retyped before validation, so ValidRecord
    // checks five doubles from ref.scale.
    std::memcpy(&rec, ToRaw(*d, reference, work), kElementDataSize);
    rec.type = ELT_FIGURE_REF;
    if (!ValidRecord(&rec)) return nullptr;
    ElementRecord* e = d->Allocate();
    if (!e) return nullptr;
    d->StoreData(e, &rec);
    // Set after StoreData, so any header pointer in the caller's record is replaced.
    e->groupHeader = header;
    d->LinkLast(e);
    if (d->Recording()) {
        UndoRecord* r = d->Record(UNDO_ADD, e, db);
        if (r) r->reAddArg = reinterpret_cast<INT_PTR>(e->prev);
    }
    d->SyncBlock(db);
    return e;
}

ElementRecord* MZioGetFgroupHeaderIdx(ElementRecord* element, DrawingDb* db)
{
    Database* d = Resolve(db, element);
    if (!LiveElement(d, element) || element->type != ELT_FIGURE_REF) return nullptr;
    ElementRecord* h = element->groupHeader;
    // The header must still be live and a figure header. Otherwise the result is nullptr.
    return (h && LiveElement(d, h) && h->type == ELT_FIGURE_HEADER) ? h : nullptr;
}

// ---- tags ----------------------------------------------------------------------------------

int MZioGetTag(ElementRecord* element, int number)
{
    Database* d = OwnerOf(element);
    // Tag number 0 is refused by both tag calls. A missing tag reads as 0.
    if (!d || !IsLive(element) || number == 0) return 0;
    ElementExt* x = d->ExtIf(element);
    if (!x) return 0;
    auto it = x->tags.find(number);
    return it == x->tags.end() ? 0 : it->second;
}

int MZioSetTag(ElementRecord* element, int number, int value)
{
    Database* d = OwnerOf(element);
    if (!d || !IsLive(element) || number == 0) return 0;
    // Setting the value 0 removes the tag.
    StoreOrErase(*d, element, &ElementExt::tags, number, value);
    return 1;
}

int MZioGetTagString(ElementRecord* element, char* out300)
{
    Database* d = OwnerOf(element);
    if (!d || !IsLive(element) || !out300) return 0;
    ElementExt* x = d->ExtIf(element);
    // Without tag text, an empty string is written and 0 is returned. With text, the text and its
    // terminator are written and 1 is returned, even when the stored text is empty.
    const std::string text = (x && x->hasTagText) ? x->tagText : std::string();
    if (!Writable(out300, text.size() + 1)) return 0;
    std::memcpy(out300, text.c_str(), text.size() + 1);
    return (x && x->hasTagText) ? 1 : 0;
}

int MZioSetTagString(ElementRecord* element, const char* text)
{
    Database* d = OwnerOf(element);
    if (!d || !IsLive(element)) return 0;
    // A null text clears any tag text and returns 1, even when the element has no extension.
    if (!text) {
        if (ElementExt* x = d->ExtIf(element)) {
            x->hasTagText = false;
            x->tagText.clear();
        }
        return 1;
    }
    // The stored length is capped at kTagTextSize - 1, so the text plus its terminator fits in
    // kTagTextSize bytes.
    if (IsBadStringPtrA(text, kTagTextSize)) return 0;
    ElementExt& x = d->Ext(element);
    x.hasTagText = true;
    x.tagText.assign(text, strnlen(text, kTagTextSize - 1));
    return 1;
}

// "FF" tagging: marks an element (tag 1) or its figure-group header with the argument.
int MZioFFTagElement(LPARAM arg, ElementRecord* element, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!LiveElement(d, element)) return 0;
    // Goes through MZioSetTag, so an arg of 0 erases tag 1. The LPARAM is narrowed to int.
    return MZioSetTag(element, 1, int(arg));
}

int MZioFFTagFasHeader(LPARAM arg, ElementRecord* element, DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!LiveElement(d, element)) return 0;
    ElementRecord* h = MZioGetFgroupHeaderIdx(element, db);
    // Falls back to the element itself when it is not a figure reference or its header is gone.
    return MZioSetTag(h ? h : element, 1, int(arg));
}

int TqIsLockLayer(ElementRecord* element, DrawingDb* db, const ElementRecord* record)
{
    Database* d = Resolve(db, element);
    if (!d) return 0;
    // A supplied record is tested in place of the element. With neither an element nor a record,
    // the call returns 0.
    const ElementRecord* r = record ? record : element;
    if (!r || !Readable(r, kElementDataSize)) return 0;
    return d->OnLockedLayer(r) ? 1 : 0;
}
