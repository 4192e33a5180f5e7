/*
 * Validates the lParam pointers that command modules pass before a host service reads them. Each
 * check first refuses addresses below 64 KB, then asks Windows whether the memory can be read or
 * written. Texts are probed page by page until a zero byte turns up. CheckHostArg maps a table
 * entry's ArgKind and size to one of these checks.
 */
#include "cmdhost/RequestCheck.h"

#include "cmdhost/HostInterface.h"

namespace {

// The lowest 64 KB are never mapped; small numbers passed as pointers land there.
constexpr UINT_PTR kLowestAddress = 0x10000;

bool PlausibleAddress(const void* p)
{
    return reinterpret_cast<UINT_PTR>(p) >= kLowestAddress;
}

}  // namespace

bool IsReadableBlock(const void* p, size_t size)
{
    if (!PlausibleAddress(p))
        return false;
    // A zero-size block needs no probe once the address itself is plausible.
    return size == 0 || !IsBadReadPtr(p, size);
}

bool IsWritableBlock(void* p, size_t size)
{
    if (!PlausibleAddress(p))
        return false;
    return size == 0 || !IsBadWritePtr(p, size);
}

bool IsReadableText(const char* p, size_t maxLen)
{
    if (!PlausibleAddress(p))
        return false;
    // Page by page: a text may end just before an unmapped page.
    const char* cur = p;
    size_t left = maxLen + 1;  // the terminating zero must lie within maxLen + 1 bytes
    while (left > 0) {
        const UINT_PTR addr = reinterpret_cast<UINT_PTR>(cur);
        // The probe stops at the page end: at address 0x1FF0 the chunk is 16 bytes, so the next
        // page is probed only when no zero came first.
        size_t chunk = 4096 - (addr & 4095);
        if (chunk > left)
            chunk = left;
        if (IsBadReadPtr(cur, chunk))
            return false;
        for (size_t i = 0; i < chunk; ++i)
            if (cur[i] == '\0')
                return true;
        cur += chunk;
        left -= chunk;
    }
    // No zero within maxLen + 1 bytes means the text is too long.
    return false;
}

bool CheckHostArg(ArgKind kind, size_t size, WPARAM wParam, LPARAM lParam)
{
    void* p = reinterpret_cast<void*>(lParam);
    switch (kind) {
    case ArgKind::None:
    case ArgKind::Value:
    case ArgKind::PageRequest:  // checked by the page part per sub-function
        return true;
    case ArgKind::Request:
        return IsWritableBlock(p, sizeof(CmdRequest));
    case ArgKind::PBoxReq:
        return IsWritableBlock(p, sizeof(PBoxRequest));
    case ArgKind::ConfigReq:
        return IsWritableBlock(p, sizeof(CmdConfigRequest));
    case ArgKind::WaitReq:
        return IsWritableBlock(p, sizeof(CmdWaitRequest));
    case ArgKind::Text:
        return IsReadableText(static_cast<const char*>(p), size);
    case ArgKind::TextOrNull:
        return lParam == 0 || IsReadableText(static_cast<const char*>(p), size);
    case ArgKind::InBlock:
        return IsReadableBlock(p, size);
    case ArgKind::OutBlock:
    case ArgKind::InOutBlock:
        return IsWritableBlock(p, size);
    case ArgKind::PathBuffer:
        // For a text the size counts the zero, so at most size - 1 characters may come before it.
        return wParam == 0 ? IsWritableBlock(p, size) : IsReadableText(static_cast<const char*>(p), size - 1);
    }
    return false;
}
