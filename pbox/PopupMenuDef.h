#pragma once
// The right-click menu definition held by the system object.
#include <cstdint>

struct PopupMenuDef {
    unsigned char items[1200];  // the menu's item block
    int itemCount;
    char path[260];             // the menu file
    int mode;
    char title1[257];
    char title2[257];
    int flags;
    void* buffer;               // the 65535-byte file buffer
};
