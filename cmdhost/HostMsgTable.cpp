#include "cmdhost/HostMsgTable.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// Every host message walks several tables before it finds its own, so each table gets an
// index by message number, made at its first use: the entry number + 1 of each message
// from the table's smallest to its largest (0: none; the first entry of a message wins,
// as in a walk).
struct TableIndex {
    const HostMsgEntry* table = nullptr;
    size_t count = 0;
    UINT first = 0;
    std::vector<uint16_t> slots;
};

constexpr UINT kMaxIndexSpan = 0x4000;

TableIndex MakeIndex(const HostMsgEntry* table, size_t count)
{
    TableIndex index{table, count, 0, {}};
    if (count == 0 || count >= 0xFFFF)
        return index;
    UINT lo = table[0].msg, hi = table[0].msg;
    for (size_t i = 1; i < count; ++i) {
        lo = std::min(lo, table[i].msg);
        hi = std::max(hi, table[i].msg);
    }
    if (hi - lo >= kMaxIndexSpan)
        return index;  // too sparse: walked
    index.first = lo;
    index.slots.assign(hi - lo + 1, 0);
    for (size_t i = count; i-- > 0;)
        index.slots[table[i].msg - lo] = static_cast<uint16_t>(i + 1);
    return index;
}

// The indexes made so far, for every thread: published once made, never changed or freed
// (the tables live as long as the program). A look-up reads them without a lock.
class IndexRegistry {
public:
    const TableIndex* Find(const HostMsgEntry* table, size_t count) const
    {
        const size_t n = m_used.load(std::memory_order_acquire);
        for (size_t i = 0; i < n; ++i) {
            const TableIndex* index = m_indexes[i].load(std::memory_order_acquire);
            if (index && index->table == table && index->count == count)
                return index;
        }
        return nullptr;
    }
    // The index of a table, made and published at its first use; null when there is no room
    // (the caller walks the table).
    const TableIndex* Get(const HostMsgEntry* table, size_t count)
    {
        if (const TableIndex* index = Find(table, count))
            return index;
        std::lock_guard<std::mutex> lock(m_making);
        if (const TableIndex* index = Find(table, count))
            return index;
        const size_t n = m_used.load(std::memory_order_relaxed);
        if (n == kMaxTables)
            return nullptr;
        const TableIndex* index = new TableIndex(MakeIndex(table, count));
        m_indexes[n].store(index, std::memory_order_release);
        m_used.store(n + 1, std::memory_order_release);
        return index;
    }

private:
    static constexpr size_t kMaxTables = 32;
    std::atomic<const TableIndex*> m_indexes[kMaxTables] = {};
    std::atomic<size_t> m_used{0};
    std::mutex m_making;
};

}  // namespace

const HostMsgEntry* FindHostMsg(const HostMsgEntry* table, size_t count, UINT msg)
{
    static IndexRegistry registry;
    const TableIndex* index = registry.Get(table, count);
    if (index && !index->slots.empty()) {
        if (msg < index->first || msg - index->first >= index->slots.size())
            return nullptr;
        const uint16_t slot = index->slots[msg - index->first];
        return slot ? &table[slot - 1] : nullptr;
    }
    for (size_t i = 0; i < count; ++i)
        if (table[i].msg == msg)
            return &table[i];
    return nullptr;
}

LRESULT RunHostEntry(const HostMsgEntry& entry, HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (!CheckHostArg(entry.kind, entry.size, wParam, lParam)) {
        char line[128];
        snprintf(line, sizeof line, "host message %u: request record refused (lParam %p)\n",
                 entry.msg, reinterpret_cast<void*>(lParam));
        OutputDebugStringA(line);
        return 0;
    }
    return entry.service ? entry.service(hWnd, wParam, lParam) : 0;
}
