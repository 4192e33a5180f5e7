// The engine's per-database state: pages, layer names, element records and
// their chains, and the registries that let every call check its arguments.
#include "engine/db/Database.h"
#include "engine/db/EngineState.h"
#include "engine/db/MarkImpl.h"
#include "engine/db/SpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sys/mman.h>

namespace kelvora_engine {

namespace {

// The first chunk of a database is small; the later ones are large and asked to
// be backed by huge pages, which a big drawing fills with one fault per 2 MiB
// instead of one per 4 KiB.
constexpr size_t kChunkRecords = 4096;
// The number of records in a large chunk depends on sizeof(ElementRecord): 8 MiB divided by the
// record size, rounded down.
constexpr size_t kLargeChunkBytes = size_t(8) << 20;
constexpr size_t kLargeChunkRecords = kLargeChunkBytes / sizeof(ElementRecord);

// Shared by every database of the process: the live database set, each record chunk's start with
// its size and owner, and every layer-name buffer SetLayerName has made and not yet released.
struct Registry {
    std::unordered_set<Database*> databases;
    Database* lastFound = nullptr;   // the last database FromBlock found live
    std::map<uintptr_t, std::pair<size_t, Database*>> chunks;   // start -> (bytes, owner)
    std::unordered_set<const char*> names;
};

// Caps the steps of a member walk so that a member chain that never ends still stops.
constexpr int kWalkLimit = 10000000;
// Only group types and figure headers carry a member count and a member chain.
bool HasMembers(const ElementRecord* e) { return IsGroupType(e->type) || e->type == ELT_FIGURE_HEADER; }

Registry& Reg()
{
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterChunk(uintptr_t start, size_t bytes, Database* db) { Reg().chunks[start] = {bytes, db}; }
void UnregisterChunk(uintptr_t start) { Reg().chunks.erase(start); }
// True only for a buffer SetLayerName made and that has not been released, in this or any other
// database.
bool IsLayerNameBuffer(const char* p) { return p && Reg().names.count(p) != 0; }
void RegisterNameBuffer(const char* p, bool on)
{
    if (on) Reg().names.insert(p); else Reg().names.erase(p);
}

// A block whose engine pointer is not in the live set gives null. The cached pointer is cleared by
// the destructor, so a deleted database is never answered from the cache.
Database* FromBlock(DrawingDb* db)
{
    if (!db || !db->engine) return nullptr;
    Database* d = db->engine;
    // Calls come in runs on one drawing: the last database found answers without a look-up.
    Registry& reg = Reg();
    if (d == reg.lastFound) return d;
    if (!reg.databases.count(d)) return nullptr;
    reg.lastFound = d;
    return d;
}

// upper_bound then one step back finds the chunk with the greatest start not above p; p must lie
// inside it and on a record boundary: with records of size S at 0x1000, 0x1000 + S passes and
// 0x1000 + S + 8 does not.
Database* OwnerOf(const void* element)
{
    if (!element) return nullptr;
    auto& chunks = Reg().chunks;
    uintptr_t p = reinterpret_cast<uintptr_t>(element);
    auto it = chunks.upper_bound(p);
    if (it == chunks.begin()) return nullptr;
    --it;
    if (p >= it->first + it->second.first) return nullptr;
    if ((p - it->first) % sizeof(ElementRecord) != 0) return nullptr;
    return it->second.second;
}

// Detached and free records are not live; chain, member and header records are.
bool IsLive(const ElementRecord* e)
{
    uint32_t s = e->engineFlags & kStateMask;
    return s == STATE_CHAIN || s == STATE_MEMBER || s == STATE_HEADER;
}

Database::Database(DrawingDb* homeBlock) : home(homeBlock)
{
    Reg().databases.insert(this);
    m_page0 = std::make_unique<PageInfo>();
    std::memset(m_page0.get(), 0, sizeof(PageInfo));
    InitInfo(*m_page0);
}

// Marks are orphaned before the records go, and change records of the undo list own their saved
// state. Every chunk is then walked so that box, raster and extension data of chain, member,
// header and detached records are freed too.
Database::~Database()
{
    for (MarkImpl* m : marks) m->Orphan();
    marks.clear();
    undoRecords.ForEach([](UndoRecord* r) {
        if (r->kind == UNDO_CHANGE) delete static_cast<SavedState*>(r->otherState);
    });
    // Every record of every chunk: release what hangs on live and detached ones.
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        ElementRecord* recs = reinterpret_cast<ElementRecord*>(m_chunks[c].get());
        for (size_t i = 0; i < m_chunkRecords[c]; ++i) {
            ElementRecord* e = &recs[i];
            // Free records hold nothing: they are fresh pages or were cleared by Release.
            if ((e->engineFlags & kStateMask) == STATE_FREE) continue;
            if (e->type == ELT_BOX && e->box.data) GlobalFree(e->box.data);
            if (e->type == ELT_RASTER) {
                if (e->raster.compressed) VirtualFree(e->raster.compressed, 0, MEM_RELEASE);
                if (e->raster.pixels) VirtualFree(e->raster.pixels, 0, MEM_RELEASE);
            }
            delete static_cast<ElementExt*>(e->ext);
        }
        UnregisterChunk(reinterpret_cast<uintptr_t>(recs));
    }
    for (int p = 0; p < kPageCount; ++p) {
        if (!m_names[p]) continue;
        for (auto& n : m_names[p]->names)
            if (n) RegisterNameBuffer(n.get(), false);
    }
    if (ownPreview && GetObjectType(ownPreview) == OBJ_BITMAP) DeleteObject(ownPreview);
    Reg().databases.erase(this);
    // Clearing the cache keeps FromBlock from answering with this freed database.
    if (Reg().lastFound == this) Reg().lastFound = nullptr;
}

// Sets the extent to paper over scale, 420 by 297 at scale 1; the angle tolerance is stored as its
// cosine and sine. Every layer is shown and detectable, none locked, and layer 0 takes input.
void Database::InitInfo(PageInfo& info)
{
    DrawingInfo& di = info.drawing;
    di.paperWidth = 420.0;      // A3 landscape
    di.paperHeight = 297.0;
    di.scale = 1.0;
    di.extentX = di.paperWidth / di.scale;
    di.extentY = di.paperHeight / di.scale;
    SYSTEMTIME now;
    GetLocalTime(&now);
    DrawingTime t{now.wYear, now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute, now.wSecond};
    di.created = t;
    di.updated = t;
    info.lengthEps = State().eps;
    info.angleEpsCos = std::cos(State().epsAngle);
    info.angleEpsSin = std::sin(State().epsAngle);
    PageLayerBlock& lb = info.layers;
    lb.inputLayer = 0;
    std::memset(lb.displayMask, 0xFF, sizeof lb.displayMask);
    std::memset(lb.detectMask, 0xFF, sizeof lb.detectMask);
    std::memset(lb.lockMask, 0, sizeof lb.lockMask);
    DefaultLineStyles(info.lineStyles);
    DefaultColors(info.colors);
    DefaultPenWidths(info.penWidths);
}

// Page 0 always exists; other pages only once CreatePage made them.
PageInfo* Database::Info(int page)
{
    if (page == 0) return m_page0.get();
    if (page < 0 || page > kMaxPage || !pages[page]) return nullptr;
    return &pages[page]->info;
}

PageRecord* Database::Page(int page)
{
    if (page <= 0 || page > kMaxPage) return nullptr;
    return pages[page].get();
}

// An existing page is returned unchanged; a new one gets the paper, scale and extent of page 0 and
// placements with scale 1 and tilt cosine 1.
PageRecord* Database::CreatePage(int page)
{
    if (page <= 0 || page > kMaxPage) return nullptr;
    if (!pages[page]) {
        auto rec = std::make_unique<PageRecord>();
        std::memset(rec.get(), 0, sizeof(PageRecord));
        rec->pageNumber = page;
        InitInfo(rec->info);
        // A new page takes the drawing's paper and tables.
        rec->info.drawing.paperWidth = m_page0->drawing.paperWidth;
        rec->info.drawing.paperHeight = m_page0->drawing.paperHeight;
        rec->info.drawing.scale = m_page0->drawing.scale;
        rec->info.drawing.extentX = m_page0->drawing.extentX;
        rec->info.drawing.extentY = m_page0->drawing.extentY;
        for (PagePlacement* pl : {&rec->placement, &rec->absolutePlacement}) {
            pl->scaleX = pl->scaleY = 1.0;
            pl->cosTilt = 1.0;
        }
        pages[page] = std::move(rec);
    }
    return pages[page].get();
}

// Page 0 cannot be deleted. The page's name buffers are unregistered before they are freed, so
// IsLayerNameBuffer stops accepting them.
void Database::DeletePage(int page)
{
    if (page <= 0 || page > kMaxPage || !pages[page]) return;
    if (m_names[page]) {
        for (auto& n : m_names[page]->names)
            if (n) RegisterNameBuffer(n.get(), false);
        m_names[page].reset();
    }
    pages[page].reset();
}

PageNames& Database::Names(int page)
{
    if (!m_names[page]) m_names[page] = std::make_unique<PageNames>();
    return *m_names[page];
}

void Database::RepairNamePointers(int page)
{
    PageInfo* info = Info(page);
    if (!info) return;
    PageNames& names = Names(page);
    for (int i = 0; i < kLayerCount; ++i) info->layers.layerNames[i] = names.names[i].get();
}

// The host may rewrite the layer-name table. The entry is answered by case: our own buffer, null,
// a buffer of another page or drawing, which is copied into ours, or anything else, which is
// replaced by ours.
const char* Database::LayerName(int page, int layer)
{
    PageInfo* info = Info(page);
    if (!info || layer < 0 || layer >= kLayerCount) return nullptr;
    char* shown = info->layers.layerNames[layer];
    PageNames& names = Names(page);
    char* own = names.names[layer].get();
    if (shown == own) return own;
    if (shown == nullptr) return nullptr;            // the host cleared the table
    if (IsLayerNameBuffer(shown)) {                  // a name of another page or drawing
        std::string copy(shown);
        SetLayerName(page, layer, copy.c_str());
        return names.names[layer].get();
    }
    info->layers.layerNames[layer] = own;            // a stale pointer: ours holds
    return own;
}

// A null or empty name frees the buffer and leaves the table entry null; otherwise one buffer per
// layer is made once and reused, and the name is cut to kLayerNameSize - 1 bytes.
bool Database::SetLayerName(int page, int layer, const char* name)
{
    PageInfo* info = Info(page);
    if (!info || layer < 0 || layer >= kLayerCount) return false;
    PageNames& names = Names(page);
    auto& slot = names.names[layer];
    if (!name || !*name) {
        if (slot) RegisterNameBuffer(slot.get(), false);
        slot.reset();
    } else {
        if (!slot) {
            slot.reset(new char[kLayerNameSize]);
            RegisterNameBuffer(slot.get(), true);
        }
        size_t n = strnlen(name, kLayerNameSize - 1);
        std::memcpy(slot.get(), name, n);
        slot.get()[n] = '\0';
    }
    info->layers.layerNames[layer] = slot.get();
    return true;
}

// Applies a whole incoming table with the same cases as LayerName: a pointer that is no registered
// name buffer leaves our own name in place.
void Database::AdoptLayerNames(int page, char* const* incoming)
{
    PageInfo* info = Info(page);
    if (!info) return;
    PageNames& names = Names(page);
    for (int i = 0; i < kLayerCount; ++i) {
        char* p = incoming[i];
        char* own = names.names[i].get();
        if (p == own) { info->layers.layerNames[i] = own; continue; }
        if (p == nullptr) { SetLayerName(page, i, nullptr); continue; }
        if (IsLayerNameBuffer(p)) {
            std::string copy(p);
            SetLayerName(page, i, copy.c_str());
        } else {
            info->layers.layerNames[i] = own;        // not a name buffer: keep ours
        }
    }
}

// The first chunk holds 4,096 records, each later one kLargeChunkRecords. Records are pushed in
// reverse, so recs[0] comes off the free list first and records are handed out in address order.
ElementRecord* Database::Allocate()
{
    if (m_free.empty()) {
        const size_t records = m_chunks.empty() ? kChunkRecords : kLargeChunkRecords;
        const size_t bytes = records * sizeof(ElementRecord);
        std::unique_ptr<uint8_t[], FreeChunk> chunk(
            static_cast<uint8_t*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)));
        if (!chunk) return nullptr;
        if (records == kLargeChunkRecords) madvise(chunk.get(), bytes, MADV_HUGEPAGE);   // a hint only
        ElementRecord* recs = reinterpret_cast<ElementRecord*>(chunk.get());
        // All three vectors are reserved before anything is pushed, so the push_backs that follow
        // cannot reallocate once the chunk is registered.
        m_free.reserve(m_free.size() + records);
        m_chunks.reserve(m_chunks.size() + 1);
        m_chunkRecords.reserve(m_chunks.size() + 1);
        for (size_t i = records; i-- > 0;) m_free.push_back(&recs[i]);
        RegisterChunk(reinterpret_cast<uintptr_t>(chunk.get()), bytes, this);
        m_chunks.push_back(std::move(chunk));
        m_chunkRecords.push_back(records);
    }
    // Free records are zero already: fresh pages, or cleared by Release.
    ElementRecord* e = m_free.back();
    m_free.pop_back();
    e->owner = this;
    // Serials rise with each allocation and are not given back by Release.
    e->serial = nextSerial++;
    return e;
}

// The record leaves every mark, its box, raster and extension data are freed, and it is zeroed,
// which Allocate relies on when it hands the record out again.
void Database::Release(ElementRecord* e)
{
    if (!e) return;
    ForgetInMarks(e);
    if (e->type == ELT_BOX && e->box.data) GlobalFree(e->box.data);
    if (e->type == ELT_RASTER) {
        if (e->raster.compressed) VirtualFree(e->raster.compressed, 0, MEM_RELEASE);
        if (e->raster.pixels) VirtualFree(e->raster.pixels, 0, MEM_RELEASE);
    }
    delete static_cast<ElementExt*>(e->ext);
    std::memset(e, 0, sizeof(ElementRecord));
    e->engineFlags = STATE_FREE;
    m_free.push_back(e);
}

// Members are collected before any release, since Release zeroes the member links the walk
// follows.
void Database::ReleaseTree(ElementRecord* e)
{
    if (!e) return;
    if (HasMembers(e))
        for (ElementRecord* m : AllMembers(e)) Release(m);
    Release(e);
}

// True for any record-aligned pointer into this database's chunks, whatever the record's state.
bool Database::IsElement(const void* p) const { return OwnerOf(p) == this; }

ElementExt& Database::Ext(ElementRecord* e)
{
    if (!e->ext) e->ext = new ElementExt();
    return *static_cast<ElementExt*>(e->ext);
}

void Database::LinkLast(ElementRecord* e) { LinkAfter(e, last); }

// A null after inserts at the front; last moves only when the record lands at the end. The element
// count and the spatial index follow each link.
void Database::LinkAfter(ElementRecord* e, ElementRecord* after)
{
    ++structureVersion;
    if (after) {
        e->prev = after;
        e->next = after->next;
        if (after->next) after->next->prev = e; else last = e;
        after->next = e;
    } else {
        e->prev = nullptr;
        e->next = first;
        if (first) first->prev = e; else last = e;
        first = e;
    }
    e->engineFlags = (e->engineFlags & ~kStateMask) | STATE_CHAIN;
    ++count;
    IndexInsert(e);
}

// The record keeps its data and becomes detached; it is not released.
void Database::Unlink(ElementRecord* e)
{
    ++structureVersion;
    IndexRemove(e);
    if (e->prev) e->prev->next = e->next; else first = e->next;
    if (e->next) e->next->prev = e->prev; else last = e->prev;
    e->next = e->prev = nullptr;
    e->engineFlags = (e->engineFlags & ~kStateMask) | STATE_DETACHED;
    --count;
}

// Figure headers live on a chain of their own: appended, not counted and not indexed.
void Database::LinkHeader(ElementRecord* e)
{
    e->prev = lastHeader;
    e->next = nullptr;
    if (lastHeader) lastHeader->next = e; else firstHeader = e;
    lastHeader = e;
    e->engineFlags = (e->engineFlags & ~kStateMask) | STATE_HEADER;
}

// All members of a group, nested ones included, hang on one member chain in depth-first order;
// pending counts the members still ahead. Group g with members a (holding a1) and b: pending 2,
// after a 2, after a1 1, after b 0, so b is returned.
ElementRecord* LastDescendant(ElementRecord* group)
{
    ElementRecord* last = group;
    int pending = HasMembers(group) ? group->memberCount : 0;
    int guard = 0;
    for (ElementRecord* m = group->member; m && pending > 0 && guard < kWalkLimit; m = m->member, ++guard) {
        last = m;
        --pending;
        if (HasMembers(m)) pending += m->memberCount;
    }
    return last;
}

std::vector<ElementRecord*> AllMembers(const ElementRecord* group)
{
    std::vector<ElementRecord*> out;
    int pending = HasMembers(group) ? group->memberCount : 0;
    int guard = 0;
    for (ElementRecord* m = group->member; m && pending > 0 && guard < kWalkLimit; m = m->member, ++guard) {
        out.push_back(m);
        --pending;
        if (HasMembers(m)) pending += m->memberCount;
    }
    return out;
}

// Nested members are skipped: only those whose group header is this group are kept.
std::vector<ElementRecord*> DirectMembers(const ElementRecord* group)
{
    std::vector<ElementRecord*> out;
    for (ElementRecord* m : AllMembers(group))
        if (m->groupHeader == group) out.push_back(m);
    return out;
}

// With no after the member goes behind the group's last descendant, the end of its subtree; m's
// own members are spliced in with it.
void Database::AddMember(ElementRecord* group, ElementRecord* m, ElementRecord* after)
{
    ++structureVersion;
    if (!after) after = LastDescendant(group);
    ElementRecord* tail = LastDescendant(m);   // m and its own members move together
    ElementRecord* next = after->member;
    after->member = m;
    m->memberLink = after;
    tail->member = next;
    if (next) next->memberLink = tail;
    m->groupHeader = group;
    m->engineFlags = (m->engineFlags & ~kStateMask) | STATE_MEMBER;
    // Every group above counts its direct members only; the chain grew for all of them.
    ++group->memberCount;
    RefreshAncestors(group);
}

// Cuts m and its whole subtree out of the chain; m keeps its group header and its own member
// count.
void Database::RemoveMember(ElementRecord* m)
{
    ++structureVersion;
    ElementRecord* group = m->groupHeader;
    if (!group) return;
    ElementRecord* tail = LastDescendant(m);
    ElementRecord* prev = m->memberLink;
    ElementRecord* next = tail->member;
    if (prev) prev->member = next;
    if (next) next->memberLink = prev;
    tail->member = nullptr;
    m->memberLink = nullptr;
    m->engineFlags = (m->engineFlags & ~kStateMask) | STATE_DETACHED;
    if (group->memberCount > 0) --group->memberCount;
    RefreshAncestors(group);
}

// Walks up from the group: a chain element is reindexed, a figure header drops the whole index,
// and the walk stops at the first record that is not a member.
void Database::RefreshAncestors(ElementRecord* group)
{
    for (ElementRecord* top = group; top; top = top->groupHeader) {
        const uint32_t state = top->engineFlags & kStateMask;
        if (state == STATE_CHAIN) {
            IndexRemove(top);
            IndexInsert(top);
        } else if (state == STATE_HEADER) {
            index.reset();   // its references moved: rebuilt on the next search
        }
        if (state != STATE_MEMBER) break;
    }
}

// Only blocks that still point at this database are written.
void Database::SyncBlock(DrawingDb* db)
{
    for (DrawingDb* b : {home, db}) {
        if (!b || b->engine != this) continue;
        b->firstElement = first;
        b->pageInfo0 = m_page0.get();
    }
}

namespace {

// Copies a caller string of at most max-1 bytes; a missing or unreadable
// string gives "".
std::string BoundedString(const char* s, size_t max)
{
    if (!s) return std::string();
    if (IsBadStringPtrA(s, max)) return std::string();
    return std::string(s, strnlen(s, max - 1));
}

}  // namespace

// The text is copied out of src before the memcpy overwrites e's fields; it then lives in the
// extension, and the record's string pointer is set to that copy. A record with pageKind 1 is
// stored on page 0.
bool Database::StoreData(ElementRecord* e, const ElementRecord* src)
{
    // Take over the caller's block handles and buffers as they are (the caller
    // hands them to the engine); the text string is copied.
    std::string text;
    if (src->type == ELT_TEXT) text = BoundedString(src->text.string, kTextStringSize);
    std::memcpy(e, src, kElementDataSize);
    if (e->pageKind == 1) e->page = 0;
    if (e->type == ELT_TEXT) {
        ElementExt& x = Ext(e);
        x.text = text;
        e->text.string = x.text.c_str();
    } else if (ElementExt* x = ExtIf(e)) {
        x->text.clear();
    }
    return true;
}

void Database::CopyDataOut(const ElementRecord* e, ElementRecord* out) const
{
    std::memcpy(out, e, kElementDataSize);
}

// Both the page bit of the home block's display mask and the layer bit must be set; a layer number
// outside 0 .. kLayerCount - 1 does not hide the element.
bool Database::Displayed(const ElementRecord* e) const
{
    int page = e->page;
    if (page < 0 || page > kMaxPage) return false;
    const PageState& ps = home->pageState;
    if (!TestPageBit(ps.pageDisplayMask, page)) return false;
    PageInfo* info = const_cast<Database*>(this)->Info(page);
    if (!info) return false;
    if (e->layer >= 0 && e->layer < kLayerCount && !TestLayerBit(info->layers.displayMask, e->layer))
        return false;
    return true;
}

bool Database::Detectable(const ElementRecord* e) const
{
    int page = e->page;
    if (page < 0 || page > kMaxPage) return false;
    if (!TestPageBit(home->pageState.pageDetectMask, page)) return false;
    PageInfo* info = const_cast<Database*>(this)->Info(page);
    if (!info) return false;
    if (e->layer >= 0 && e->layer < kLayerCount && !TestLayerBit(info->layers.detectMask, e->layer))
        return false;
    return true;
}

// A missing page or a layer number out of range counts as not locked.
bool Database::OnLockedLayer(const ElementRecord* e) const
{
    PageInfo* info = const_cast<Database*>(this)->Info(e->page);
    if (!info || e->layer < 0 || e->layer >= kLayerCount) return false;
    return TestLayerBit(info->layers.lockMask, e->layer);
}

void Database::ForgetInMarks(void* item)
{
    for (MarkImpl* m : marks) m->Remove(item);
}

// The index may be null, for example after RefreshAncestors dropped it; changes are then not
// tracked until it is rebuilt.
void Database::IndexInsert(ElementRecord* e)
{
    if (index) index->Insert(*this, e);
}

void Database::IndexRemove(ElementRecord* e)
{
    if (index) index->Remove(e);
}

// A database already installed in the block is deleted first; the block's fields are then set from
// the new database and its undo pointers cleared.
void Install(DrawingDb* db, std::unique_ptr<Database> impl)
{
    if (Database* old = FromBlock(db)) delete old;
    impl->home = db;
    db->engine = impl.release();
    db->attach = db->engine->attachRecord;
    db->pageInfo0 = db->engine->Info(0);
    db->firstElement = db->engine->first;
    db->undoOldest = nullptr;
    db->undoCurrent = nullptr;
}

}  // namespace kelvora_engine
