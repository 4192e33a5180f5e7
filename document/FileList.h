#pragma once
// The thumbnail file list store: one entry per drawing file of a folder with
// its preview information, in a chain of blocks of 101 slots, one store per
// process. The list dialog fills it, the open dialog reads the ticked entries,
// and the open and paste roads clear it. The text functions for file names
// that the list and the open dialog share live here too.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DrawingRecords.h"

struct FileListBlock;

#pragma pack(push, 1)
struct FileListEntry {
    FileListBlock* next;     // slot 0 of a block only: the next block, or 0
    char path[270];
    int32_t selected;
    int32_t tried;           // a load of its information was tried (and failed)
    DrawingDb info;          // the entry's information database; info.engine set once loaded
};
#pragma pack(pop)

constexpr int kFileListSlots = 101;
struct FileListBlock {
    FileListEntry slots[kFileListSlots];
};

int GetFileListCount();
// Writes the path into entry number "count" (allocating a block when needed)
// and counts it; when no block can be had the entry reads as absent.
void AddFileListEntry(const char* path);
// The entry's slot, or 0 when there is no such entry.
FileListEntry* GetFileListEntry(int n);
const char* GetFileListEntryPath(int n);          // "" without the entry
DrawingDb* GetFileListEntryDb(int n);             // 0 without the entry
int IsFileListEntrySelected(int n);               // 0 without the entry
// Flips the tick: 1 when it was set before, else 0.
int ToggleFileListEntry(int n);
// Deletes the entry's preview and information database and clears them.
void ReleaseFileListEntryInfo(int n);
// Loads the information of an own-format drawing into the entry: 1 loaded
// (also when it was loaded before), 0 for other types or a failed load.
int LoadFileListEntryInfo(int n);
// Empties the store and gives back every block.
void ClearFileList();
// Every file (never a folder) of folder + mask becomes an entry; 1.
int ScanFolderIntoFileList(const char* folder, const char* mask);
// Scans each mask of a pattern ("*.tcf;*.otcf") in turn.
void ScanFolderWithPattern(const char* folder, const char* pattern);
// The paths of the ticked entries, in list order.
std::vector<std::string> GetSelectedFileListPaths();
// Blocks of the chain (for checks of the layout).
int GetFileListBlockCount();

// Text functions over code page 932 (double-byte characters kept whole).
// The text after the last backslash (the whole text without one).
const char* GetFileNamePart(const char* text);
// A text shorter than max bytes is copied (1); a longer one is cut at the
// first character boundary beyond max - 3 bytes and ".." appended (1); a text
// that never passes that boundary is copied whole (0).
int ShortenDisplayName(int max, const char* text, std::string& out);
// Keeps the longest prefix of at most max bytes ending on a character
// boundary: -1 when it cut, 0 when the text fitted.
int TruncateDbcsText(char* text, int max);
// Appends "\" unless the path ends in a backslash character.
void AppendBackslash(std::string& path);
