/*
 * A process-wide list of file paths whose drawing information is loaded only when asked for.
 * Entries are appended by number into blocks taken from VirtualAlloc and chained through the next
 * field of each block's slot 0. Slot finds an entry's place and allocates blocks only when adding.
 * An entry's information database is loaded once on request, and the tried flag stops repeated
 * loads of a damaged file until the information is released. File-name text helpers that keep code
 * page 932 double-byte characters whole sit at the end.
 */
#include "document/FileList.h"

#include <cstring>

#include "core/StrUtil.h"
#include "document/DrawingFileType.h"
#include "engine/EngineDb.h"

namespace {

// Entries 0..100 live in the first block's slots 0..100; each later block holds
// the next hundred entries in its slots 1..100.
int g_fileListCount = 0;
FileListBlock* g_fileListFirst = nullptr;

FileListBlock* NewBlock() {
    // Committed pages come back zero-filled, so a new block starts with no next link, empty paths
    // and no loaded engine.
    return static_cast<FileListBlock*>(VirtualAlloc(nullptr, sizeof(FileListBlock), MEM_COMMIT, PAGE_READWRITE));
}

// The slot of entry n, allocating the missing blocks when asked to.
FileListEntry* Slot(int n, bool allocate) {
    if (n < 0) return nullptr;
    if (!g_fileListFirst) {
        if (!allocate || !(g_fileListFirst = NewBlock())) return nullptr;
    }
    FileListBlock* block = g_fileListFirst;
    int s = n;
    // Worked numbers with 101 slots: entry 100 is slot 100 of the first block, entry 101 is slot 1
    // of the second, and entry 250 is slot 50 of the third. A later block's slot 0 is never
    // returned, because it holds the link.
    while (s > kFileListSlots - 1) {
        // A reference to the link, so a newly allocated block is stored straight into the chain.
        FileListBlock*& next = block->slots[0].next;
        if (!next) {
            if (!allocate || !(next = NewBlock())) return nullptr;
        }
        block = next;
        s -= kFileListSlots - 1;
    }
    return &block->slots[s];
}

void FreeEntryInfo(FileListEntry& e) {
    if (e.info.previewBitmap) DeleteObject(e.info.previewBitmap);
    e.info.previewBitmap = nullptr;
    MZioDeleteDB(&e.info);
    // The information is zeroed, so info.engine reads as unloaded, and the failed-load flag is
    // reset.
    std::memset(&e.info, 0, sizeof e.info);
    e.tried = 0;
}

}  // namespace

int GetFileListCount() { return g_fileListCount; }

void AddFileListEntry(const char* path) {
    // The count goes up even when no slot can be had, so later entries keep their numbers.
    FileListEntry* e = Slot(g_fileListCount++, true);
    if (!e) return;
    CopyTextBounded(e->path, path ? path : "");
    e->selected = 0;
    e->tried = 0;
}

FileListEntry* GetFileListEntry(int n) {
    if (n < 0 || n >= g_fileListCount) return nullptr;
    FileListEntry* e = Slot(n, false);
    // An entry with an empty path reads as absent too.
    return e && e->path[0] ? e : nullptr;
}

const char* GetFileListEntryPath(int n) {
    FileListEntry* e = GetFileListEntry(n);
    return e ? e->path : "";
}

DrawingDb* GetFileListEntryDb(int n) {
    FileListEntry* e = GetFileListEntry(n);
    return e ? &e->info : nullptr;
}

int IsFileListEntrySelected(int n) {
    FileListEntry* e = GetFileListEntry(n);
    return e ? e->selected : 0;
}

int ToggleFileListEntry(int n) {
    FileListEntry* e = GetFileListEntry(n);
    if (!e) return 0;
    const int was = e->selected ? 1 : 0;
    e->selected = !was;
    return was;
}

void ReleaseFileListEntryInfo(int n) {
    if (FileListEntry* e = GetFileListEntry(n)) FreeEntryInfo(*e);
}

int LoadFileListEntryInfo(int n) {
    FileListEntry* e = GetFileListEntry(n);
    if (!e) return 0;
    // A loaded entry returns 1 without reading again; an entry whose load failed returns 0 until
    // its information is released.
    if (e->info.engine) return 1;
    if (e->tried) return 0;
    const int type = GetDrawingFileType(e->path);
    if (type != kFileTypeOtcf && type != kFileTypeTcf) return 0;
    // A damaged file is read once; its cell keeps the grey picture.
    e->tried = 1;
    int flags = 1;
    const int loaded = type == kFileTypeOtcf ? MZioLoadInfoOfCWU(e->path, &e->info, &flags)
                                             : MZioLoadInfoOfCWX(e->path, &e->info, &flags);
    if (loaded && e->info.engine) {
        // Success clears the flag again.
        e->tried = 0;
        return 1;
    }
    // A failed load frees whatever was partly built; that clears the flag, so it is set once more.
    FreeEntryInfo(*e);
    e->tried = 1;
    return 0;
}

void ClearFileList() {
    // The count is cleared first; then every slot with a loaded engine, slot 0 included, is freed
    // before its block.
    g_fileListCount = 0;
    for (FileListBlock* block = g_fileListFirst; block;) {
        for (int s = kFileListSlots - 1; s >= 0; --s)
            if (block->slots[s].info.engine) FreeEntryInfo(block->slots[s]);
        // The link is read before its block is released.
        FileListBlock* next = block->slots[0].next;
        VirtualFree(block, 0, MEM_RELEASE);
        block = next;
    }
    g_fileListFirst = nullptr;
}

int ScanFolderIntoFileList(const char* folder, const char* mask) {
    const std::string base = folder ? folder : "";
    WIN32_FIND_DATAA fd;
    // The folder is joined to the mask as it is, so it needs its trailing backslash (see
    // AppendBackslash). No match still returns 1.
    HANDLE find = FindFirstFileA((base + (mask ? mask : "")).c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return 1;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!std::strcmp(fd.cFileName, ".") || !std::strcmp(fd.cFileName, "..")) continue;
        AddFileListEntry((base + fd.cFileName).c_str());
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return 1;
}

void ScanFolderWithPattern(const char* folder, const char* pattern) {
    const std::string masks = pattern ? pattern : "";
    // Splits on ';' and skips empty masks: "*.tcf;;*.otcf;" runs two scans. The loop ends once
    // start passes the end.
    for (size_t start = 0; start <= masks.size();) {
        size_t end = masks.find(';', start);
        if (end == std::string::npos) end = masks.size();
        const std::string mask = masks.substr(start, end - start);
        if (!mask.empty()) ScanFolderIntoFileList(folder, mask.c_str());
        start = end + 1;
    }
}

std::vector<std::string> GetSelectedFileListPaths() {
    std::vector<std::string> paths;
    for (int n = 0; n < g_fileListCount; ++n)
        if (IsFileListEntrySelected(n)) paths.push_back(GetFileListEntryPath(n));
    return paths;
}

int GetFileListBlockCount() {
    int n = 0;
    for (FileListBlock* b = g_fileListFirst; b; b = b->slots[0].next) ++n;
    return n;
}

const char* GetFileNamePart(const char* text) {
    if (!text) return "";
    const char* part = text;
    for (const char* p = text; *p; ++p) {
        // A lead byte jumps over its trail byte, so a trail byte of 0x5C is never taken for a
        // separator. A lead byte at the very end counts as a single byte.
        if (IsSjisLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (*p == '\\') part = p + 1;
    }
    return part;
}

int ShortenDisplayName(int max, const char* text, std::string& out) {
    const std::string s = text ? text : "";
    if (int(s.size()) < max) {
        out = s;
        return 1;
    }
    size_t pos = 0;
    // Worked numbers with max 10: twelve single-byte characters stop pos at 8, giving 8 bytes plus
    // "..". A double-byte character starting at byte 7 moves pos to 9, giving 11 bytes.
    while (pos < s.size() && int(pos) <= max - 3)
        pos += IsSjisLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
    if (int(pos) <= max - 3) {
        out = s;
        return 0;
    }
    out = s.substr(0, pos) + "..";
    return 1;
}

int TruncateDbcsText(char* text, int max) {
    // A negative max leaves the text alone. A text of exactly max bytes fits and returns 0.
    if (!text || max < 0) return 0;
    const size_t len = std::strlen(text);
    if (len <= size_t(max)) return 0;
    text[SjisPrefixLength(text, len, size_t(max))] = '\0';
    return -1;
}

void AppendBackslash(std::string& path) {
    bool ends = false;
    for (size_t i = 0; i < path.size(); ++i) {
        // Only the last whole character decides, so a double-byte character ending in 0x5C does
        // not count as a backslash. An empty path becomes "\".
        const bool lead = IsSjisLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size();
        ends = !lead && path[i] == '\\';
        if (lead) ++i;
    }
    if (!ends) path += '\\';
}
