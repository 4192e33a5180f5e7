// Marks: selection sets of one database, walked in the order elements were added.
#include "engine/db/MarkImpl.h"
#include "engine/db/Database.h"
#include "engine/EngineDb.h"

#include <unordered_set>

namespace kelvora_engine {

namespace {
// Every MarkImpl that has been constructed and not yet destroyed is listed here. It is a
// function-local static, so it exists on first use from any constructor.
std::unordered_set<MarkImpl*>& LiveMarks()
{
    static std::unordered_set<MarkImpl*> marks;
    return marks;
}
}  // namespace

// The static_cast only computes an address. The result is returned, and so dereferenced by
// callers, only when the registry holds it; null and stale handles give null.
MarkImpl* MarkFrom(ElementMark* mark)
{
    MarkImpl* m = static_cast<MarkImpl*>(mark);
    return (mark && LiveMarks().count(m)) ? m : nullptr;
}

// The mark registers itself both globally and in its owner's marks set; the destructor undoes
// both.
MarkImpl::MarkImpl(DrawingDb* block, Database* owner, bool linkMark) : m_owner(owner), m_link(linkMark)
{
    db = block;
    LiveMarks().insert(this);
    if (owner) owner->marks.insert(this);
}

MarkImpl::~MarkImpl()
{
    // An orphaned mark has no owner, so only the global entry is removed.
    if (m_owner) m_owner->marks.erase(this);
    LiveMarks().erase(this);
}

// Null and duplicate items are refused. Each item's position is its index in m_items: adding A
// then B gives m_items [A, B] and m_pos {A:0, B:1}. Any change drops the cached member walk.
bool MarkImpl::Add(void* item)
{
    if (!item || m_pos.count(item)) return false;
    m_extValid = false;
    m_pos.emplace(item, m_items.size());
    m_items.push_back(item);
    return true;
}

bool MarkImpl::Remove(void* item)
{
    auto it = m_pos.find(item);
    if (it == m_pos.end()) return false;
    m_extValid = false;
    // The slot is left as a hole so the positions of later items stay valid without reindexing.
    m_items[it->second] = nullptr;
    m_pos.erase(it);
    // Compaction waits until there are more than 64 holes and they make up more than half the
    // vector. Example: with 200 slots, the 100th removal gives 200 > 200, false, and the 101st
    // compacts.
    if (++m_holes > 64 && m_holes * 2 > m_items.size()) Compact();
    return true;
}

// Survivors keep their relative order, and positions are rebuilt from scratch. The method is const
// because the storage is mutable, which lets it run from Remove.
void MarkImpl::Compact() const
{
    std::vector<void*> kept;
    kept.reserve(m_pos.size());
    for (void* p : m_items)
        if (p) kept.push_back(p);
    m_items.swap(kept);
    m_pos.clear();
    for (size_t i = 0; i < m_items.size(); ++i) m_pos.emplace(m_items[i], i);
    m_holes = 0;
}

void* MarkImpl::Next(void* item) const
{
    // A null item starts the walk at the first slot. An item not in the mark ends the walk with
    // null.
    size_t i = 0;
    if (item) {
        auto it = m_pos.find(item);
        if (it == m_pos.end()) return nullptr;
        i = it->second + 1;
    }
    for (; i < m_items.size(); ++i)
        if (m_items[i]) return m_items[i];
    return nullptr;
}

void* MarkImpl::Back(void* item) const
{
    size_t i = m_items.size();
    if (item) {
        auto it = m_pos.find(item);
        if (it == m_pos.end()) return nullptr;
        i = it->second;
    }
    // The post-decrement stops at zero without wrapping the unsigned index, and starts just before
    // the given item.
    while (i-- > 0)
        if (m_items[i]) return m_items[i];
    return nullptr;
}

namespace {

// Appends the element and, for groups, all their members in chain order.
void Expand(ElementRecord* e, std::vector<void*>& out)
{
    out.push_back(e);
    // Groups are followed directly by their members. An element that is also marked on its own
    // therefore appears twice in the walk.
    if (IsGroupType(e->type))
        for (ElementRecord* m : AllMembers(e)) out.push_back(m);
}

}  // namespace

void* MarkImpl::ExtNext(void* item) const
{
    // Link marks hold undo records, which have no members, so their extended walk is the plain
    // walk.
    if (m_link) return Next(item);
    const uint64_t version = m_owner ? m_owner->structureVersion : 0;
    // The cache is rebuilt after any Add, Remove or Clear of this mark, and whenever the owner's
    // structureVersion moves. An orphaned mark uses version 0.
    if (!m_extValid || m_extVersion != version) {
        m_ext.clear();
        m_extPos.clear();
        for (void* p : m_items)
            if (p) Expand(static_cast<ElementRecord*>(p), m_ext);
        // emplace keeps the first index for a duplicate, so a walk reaching a duplicated item
        // continues from its first appearance.
        for (size_t i = 0; i < m_ext.size(); ++i) m_extPos.emplace(m_ext[i], i);
        m_extVersion = version;
        m_extValid = true;
    }
    if (!item) return m_ext.empty() ? nullptr : m_ext.front();
    auto it = m_extPos.find(item);
    if (it == m_extPos.end()) return nullptr;
    return it->second + 1 < m_ext.size() ? m_ext[it->second + 1] : nullptr;
}

void MarkImpl::Clear()
{
    // The vectors keep their capacity; only contents and counters reset.
    m_extValid = false;
    m_items.clear();
    m_pos.clear();
    m_holes = 0;
}

void MarkImpl::Orphan()
{
    // After this, every API call on the mark fails its Owner check in Acceptable, and the
    // destructor skips the database.
    Clear();
    m_owner = nullptr;
    db = nullptr;
}

// Returns a copy without holes, so callers may change the mark while iterating it.
std::vector<void*> MarkImpl::Items() const
{
    std::vector<void*> out;
    out.reserve(m_pos.size());
    for (void* p : m_items)
        if (p) out.push_back(p);
    return out;
}

}  // namespace kelvora_engine

using namespace kelvora_engine;

// Returns null for an unknown database. The caller owns the mark and frees it with
// MZioDestroyMark.
ElementMark* MZioCreateMark(DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return nullptr;
    return new MarkImpl(db, d, false);
}

ElementMark* MZioCreateLinkMark(DrawingDb* db)
{
    Database* d = FromBlock(db);
    if (!d) return nullptr;
    return new MarkImpl(db, d, true);
}

// Unknown or already destroyed handles return 0, so a second destroy is refused rather than
// freeing twice.
int MZioDestroyMark(ElementMark* mark)
{
    MarkImpl* m = MarkFrom(mark);
    if (!m) return 0;
    delete m;
    return 1;
}

namespace {

// An item a mark may hold: a live element of its database, or for a link mark
// an undo record of it.
bool Acceptable(MarkImpl* m, void* item)
{
    if (!item || !m->Owner()) return false;
    // A link mark accepts only records the owner's undoRecords contains; other marks require an
    // element of this database that is still live.
    if (m->IsLinkMark()) return m->Owner()->undoRecords.Contains(item);
    return OwnerOf(item) == m->Owner() && IsLive(static_cast<ElementRecord*>(item));
}

}  // namespace

int MZioSetMark(void* element, ElementMark* mark)
{
    MarkImpl* m = MarkFrom(mark);
    if (!m || !Acceptable(m, element)) return 0;
    // An item already present still reports 1, since the result of Add is not used.
    m->Add(element);
    return 1;
}

int MZioDelMark(void* element, ElementMark* mark)
{
    MarkImpl* m = MarkFrom(mark);
    if (!m) return 0;
    // Returns 0 when the item was not in the mark.
    return m->Remove(element) ? 1 : 0;
}

int MZioChkMark(void* element, ElementMark* mark)
{
    MarkImpl* m = MarkFrom(mark);
    return (m && element && m->Contains(element)) ? 1 : 0;
}

int MZioGetMarkNum(ElementMark* mark)
{
    MarkImpl* m = MarkFrom(mark);
    return m ? m->Count() : 0;
}

ElementRecord* MZioGetNextMark(void* element, ElementMark* mark)
{
    MarkImpl* m = MarkFrom(mark);
    return m ? static_cast<ElementRecord*>(m->Next(element)) : nullptr;
}

ElementRecord* MZioGetBackMark(void* element, ElementMark* mark)
{
    MarkImpl* m = MarkFrom(mark);
    return m ? static_cast<ElementRecord*>(m->Back(element)) : nullptr;
}

ElementRecord* MZioGetExtNextMark(void* element, ElementMark* mark)
{
    MarkImpl* m = MarkFrom(mark);
    return m ? static_cast<ElementRecord*>(m->ExtNext(element)) : nullptr;
}
