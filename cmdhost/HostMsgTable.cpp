#include "cmdhost/HostMsgTable.h"

#include <cstdio>

const HostMsgEntry* FindHostMsg(const HostMsgEntry* table, size_t count, UINT msg)
{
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
