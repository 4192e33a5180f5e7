#pragma once
// The undo records of one database, kept in chunks of their own: a record is
// made and dropped without a trip to the heap, and an address handed in from
// outside is checked against the chunks and a live flag kept beside them (never
// in the record, which callers may write).
#include "engine/ElementRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kelvora_engine {

class UndoPool {
public:
    UndoPool() = default;
    UndoPool(const UndoPool&) = delete;
    UndoPool& operator=(const UndoPool&) = delete;

    // A zeroed record, 0 when memory runs out.
    UndoRecord* New();
    void Delete(UndoRecord* r);
    // A live record of this pool.
    bool Contains(const void* p) const;
    size_t Size() const { return m_live; }
    // Every live record, in no particular order.
    template <class F> void ForEach(F f)
    {
        for (Chunk& c : m_chunks)
            for (size_t i = 0; i < c.count; ++i)
                if (c.live[i]) f(&c.records[i]);
    }

private:
    // The first chunk is small; the later ones are large and asked to be backed
    // by huge pages (one fault per 2 MiB for the records of a big import).
    static constexpr size_t kChunkRecords = 4096;
    static constexpr size_t kLargeChunkRecords = (size_t(8) << 20) / sizeof(UndoRecord);
    struct FreeRecords {
        void operator()(UndoRecord* p) const;
    };
    struct Chunk {
        std::unique_ptr<UndoRecord[], FreeRecords> records;
        std::unique_ptr<bool[]> live;
        size_t count = 0;
    };
    bool Locate(const void* p, size_t& chunk, size_t& index) const;
    std::vector<Chunk> m_chunks;
    std::map<uintptr_t, size_t> m_starts;   // chunk start -> chunk number
    std::vector<uint64_t> m_free;           // chunk number << 32 | index
    size_t m_live = 0;
};

}  // namespace kelvora_engine
