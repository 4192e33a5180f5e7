// Checks of the request records and buffers that command modules pass in lParam. A module's
// record is never trusted: it may be null, point into nothing, be shorter than the record, or
// hold a text without its terminating zero.
#pragma once

#include <windows.h>
#include <cstddef>

// True when [p, p + size) can be read (and written, with `writable`).
bool IsReadableBlock(const void* p, size_t size);
bool IsWritableBlock(void* p, size_t size);
// True when p is a readable zero-terminated text of at most maxLen bytes before the zero.
bool IsReadableText(const char* p, size_t maxLen);

// The record at lParam when the whole record can be read and written, else null.
template <class T>
T* CheckedRecord(LPARAM lParam)
{
    T* p = reinterpret_cast<T*>(lParam);
    return IsWritableBlock(p, sizeof(T)) ? p : nullptr;
}

// How an entry of the host-message table checks lParam before its service sees it.
enum class ArgKind {
    None,           // lParam not read
    Value,          // a number or a handle, passed on unchanged
    Request,        // CmdRequest (read and written)
    PageRequest,    // CWM_PAGE: CmdPageRequest or a value, by sub-function
    PBoxReq,        // PBoxRequest
    ConfigReq,      // CmdConfigRequest
    WaitReq,        // CmdWaitRequest
    Text,           // zero-terminated text of at most `size` bytes
    TextOrNull,     // the same, or 0
    InBlock,        // `size` readable bytes
    OutBlock,       // `size` writable bytes
    InOutBlock,     // `size` bytes read and written back (checked writable)
    PathBuffer,     // wParam 0: a `size`-byte out buffer; otherwise a text shorter than `size`
};

// Checks lParam for an entry; false when the service must not see it.
bool CheckHostArg(ArgKind kind, size_t size, WPARAM wParam, LPARAM lParam);
