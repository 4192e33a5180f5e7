#pragma once
// The right-click menu file: the user's own popup entries, read once at start-up
// into a flat buffer of strings and replayed every time the popup is built.
//
// Records in the buffer (each string NUL-terminated, the buffer ended by an empty
// string):  entry      the command id in decimal, then the caption
//           separator  "SEPARATOR"
//           group      "[POPUP]", then the group's caption ... "[END]"
// A group ended by the end of the file has no "[END]" record.
#include <windows.h>

#include <cstddef>

constexpr size_t kPopupMenuBufferSize = 65535;

struct PopupMenuDef {
    char* writeCursor = nullptr;  // next free byte while the file is read
    char line[257] = {};          // the line being parsed
    char text[259] = {};          // the caption parsed from it
    char* readCursor = nullptr;   // the walk while the entries are replayed
    char* buffer = nullptr;       // kPopupMenuBufferSize bytes
};

// What a replay of the buffer produces, one call per record.
class PopupMenuSink {
public:
    virtual ~PopupMenuSink() = default;
    virtual void Entry(int flags, int id, const char* caption) = 0;
    virtual void Separator(int flags) = 0;
    virtual void BeginGroup(int flags, const char* caption) = 0;
    virtual void EndGroup() = 0;
};

// Allocates the buffer (committed read-write pages); 1, or 0 when it cannot be had.
int AllocPopupMenuBuffer(PopupMenuDef& def);
// Releases the buffer; 1.
int FreePopupMenuBuffer(PopupMenuDef& def);
// Reads the file into the buffer. 1 when it was read whole; 0 when it cannot be
// opened (or is a folder), or when its records do not fit: then the whole records
// that fit are kept. The buffer always ends with its empty string.
int LoadPopupMenuFile(PopupMenuDef& def, const char* path);
// Replays the buffer into sink: flags go to the first record only, separators
// carry 0x800 and groups 0x10. Every group is ended (EndGroup) before the walk
// stops at the terminator, whether or not the file closed it.
int ReplayPopupMenu(PopupMenuDef& def, int flags, PopupMenuSink& sink);
