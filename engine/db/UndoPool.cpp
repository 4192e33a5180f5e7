#include "engine/db/UndoPool.h"

#include <cstring>
#include <new>

namespace kelvora_engine {

UndoRecord* UndoPool::New()
{
    if (m_free.empty()) {
        Chunk c;
        c.records.reset(new (std::nothrow) UndoRecord[kChunkRecords]);
        c.live.reset(new (std::nothrow) bool[kChunkRecords]());
        if (!c.records || !c.live) return nullptr;
        const size_t number = m_chunks.size();
        const uintptr_t start = reinterpret_cast<uintptr_t>(c.records.get());
        try {
            m_free.reserve(m_free.size() + kChunkRecords);
            m_chunks.reserve(number + 1);
            m_starts.emplace(start, number);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        m_chunks.push_back(std::move(c));
        for (size_t i = kChunkRecords; i-- > 0;) m_free.push_back(uint64_t(number) * kChunkRecords + i);
    }
    const uint64_t id = m_free.back();
    m_free.pop_back();
    Chunk& c = m_chunks[size_t(id / kChunkRecords)];
    c.live[id % kChunkRecords] = true;
    ++m_live;
    UndoRecord* r = &c.records[id % kChunkRecords];
    std::memset(r, 0, sizeof *r);
    return r;
}

void UndoPool::Delete(UndoRecord* r)
{
    size_t chunk = 0, index = 0;
    if (!Locate(r, chunk, index) || !m_chunks[chunk].live[index]) return;
    m_chunks[chunk].live[index] = false;
    --m_live;
    m_free.push_back(uint64_t(chunk) * kChunkRecords + index);
}

bool UndoPool::Contains(const void* p) const
{
    size_t chunk = 0, index = 0;
    return Locate(p, chunk, index) && m_chunks[chunk].live[index];
}

bool UndoPool::Locate(const void* p, size_t& chunk, size_t& index) const
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    auto it = m_starts.upper_bound(a);
    if (it == m_starts.begin()) return false;
    --it;
    const uintptr_t offset = a - it->first;
    if (offset >= kChunkRecords * sizeof(UndoRecord) || offset % sizeof(UndoRecord) != 0) return false;
    chunk = it->second;
    index = offset / sizeof(UndoRecord);
    return true;
}

}  // namespace kelvora_engine
