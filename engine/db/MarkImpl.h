#pragma once
// A selection set: an ordered list of element (or undo record) addresses of
// one database, with a position index for the walks.
#include "engine/ElementRecords.h"

#include <unordered_map>
#include <vector>

namespace kelvora_engine {

class Database;

class MarkImpl : public ElementMark {
public:
    MarkImpl(DrawingDb* block, Database* owner, bool linkMark);
    ~MarkImpl();

    bool Add(void* item);
    bool Remove(void* item);
    bool Contains(void* item) const { return m_pos.count(item) != 0; }
    int Count() const { return int(m_pos.size()); }
    void* Next(void* item) const;       // item 0: the first
    void* Back(void* item) const;       // item 0: the last
    void* ExtNext(void* item) const;    // the walk with group members
    void Clear();
    void Orphan();                      // the database went away
    bool IsLinkMark() const { return m_link; }
    Database* Owner() const { return m_owner; }
    std::vector<void*> Items() const;

private:
    void Compact() const;
    Database* m_owner;
    bool m_link;
    mutable std::vector<void*> m_items;             // 0 where an item was removed
    mutable std::unordered_map<void*, size_t> m_pos;
    mutable size_t m_holes = 0;
    // The walk with members, kept until the mark or its database changes.
    mutable std::vector<void*> m_ext;
    mutable std::unordered_map<void*, size_t> m_extPos;
    mutable uint64_t m_extVersion = 0;
    mutable bool m_extValid = false;
};

// The mark behind a public handle, 0 when it is no live mark.
MarkImpl* MarkFrom(ElementMark* mark);

}  // namespace kelvora_engine
