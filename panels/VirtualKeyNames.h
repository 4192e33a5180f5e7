#pragma once
// The names of the virtual keys as the key file and the shortcut-key editor
// write them ("VK_F1") and show them ("F1", "Esc", "←").
#include <windows.h>

#include <string>

struct VirtualKeyName {
    WORD code;
    const char* name;     // the Windows virtual-key name
    const char* display;  // the name shown to the user
};

constexpr int kVirtualKeyNameCount = 154;
// Rows in ascending code order, followed by a row with code 0.
extern const VirtualKeyName VirtualKeyNameTable[kVirtualKeyNameCount + 1];

// The code of an exact virtual-key name, 0 when no row has that name.
WORD VirtualKeyFromName(const char* name);
// The name (or display name) of the first row with the code; for a code with
// no row the letter or digit itself, otherwise the hexadecimal form "0x%02X",
// which VirtualKeyFromText reads back.
std::string KeyToText(WORD key, bool displayName);
// The key of a key-file field: one letter or digit stands for its own code as
// written (so "a" is 0x61), "0x" and hexadecimal digits for that code, anything
// else a virtual-key name; 0 when unrecognised.
WORD VirtualKeyFromText(const std::string& field);
