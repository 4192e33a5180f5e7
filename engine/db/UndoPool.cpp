/*
 * Hands out undo records from chunks made with VirtualAlloc, plus a separate array of live flags
 * for each chunk. A free stack holds slot ids packed as chunk<<32|index. New pops an id, adding a
 * chunk only when the stack is empty, and Delete pushes the id back. m_starts maps each chunk's
 * start address to its number, which lets Locate check any pointer against the chunks. Chunk
 * memory is held until the pool is destroyed.
 */
#include "engine/db/UndoPool.h"

#include <cstring>
#include <new>

#include <sys/mman.h>

namespace kelvora_engine {

void UndoPool::FreeRecords::operator()(UndoRecord* p) const { VirtualFree(p, 0, MEM_RELEASE); }

UndoRecord* UndoPool::New()
{
    if (m_free.empty()) {
        Chunk c;
        c.count = m_chunks.empty() ? kChunkRecords : kLargeChunkRecords;
        const size_t bytes = c.count * sizeof(UndoRecord);
        // Fresh pages of the system's: zero already.
        c.records.reset(static_cast<UndoRecord*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)));
        // The trailing () value-initializes every live flag to false.
        c.live.reset(new (std::nothrow) bool[c.count]());
        if (!c.records || !c.live) return nullptr;
        if (c.count == kLargeChunkRecords) madvise(c.records.get(), bytes, MADV_HUGEPAGE);   // a hint only
        const size_t number = m_chunks.size();
        const uintptr_t start = reinterpret_cast<uintptr_t>(c.records.get());
        // Every allocation that can throw happens before the chunk is added. On failure the
        // unique_ptrs free the chunk, and the push_back calls below fit the reserved capacity.
        try {
            m_free.reserve(m_free.size() + c.count);
            m_chunks.reserve(number + 1);
            m_starts.emplace(start, number);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        // Ids are pushed in reverse, so index 0 is popped first.
        for (size_t i = c.count; i-- > 0;) m_free.push_back(uint64_t(number) << 32 | i);
        m_chunks.push_back(std::move(c));
    }
    const uint64_t id = m_free.back();
    m_free.pop_back();
    Chunk& c = m_chunks[size_t(id >> 32)];
    const size_t index = size_t(id & 0xFFFFFFFFu);
    c.live[index] = true;
    ++m_live;
    UndoRecord* r = &c.records[index];
    // A reused slot still holds its old contents, so it is zeroed on every New.
    std::memset(r, 0, sizeof *r);
    return r;
}

void UndoPool::Delete(UndoRecord* r)
{
    size_t chunk = 0, index = 0;
    // Foreign or already freed addresses are ignored, so a repeated Delete never pushes a
    // duplicate id.
    if (!Locate(r, chunk, index) || !m_chunks[chunk].live[index]) return;
    m_chunks[chunk].live[index] = false;
    --m_live;
    m_free.push_back(uint64_t(chunk) << 32 | index);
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
    // An address is rejected if it lies past the chunk or off a record boundary. For example,
    // start + 2*sizeof(UndoRecord) is index 2, while start + 1 is refused.
    if (offset >= m_chunks[it->second].count * sizeof(UndoRecord) || offset % sizeof(UndoRecord) != 0) return false;
    chunk = it->second;
    index = offset / sizeof(UndoRecord);
    return true;
}

}  // namespace kelvora_engine
