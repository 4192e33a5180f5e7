#pragma once
// The layer pattern file: named lists of layers (number, name, group, display and
// detect state) saved from a page and loaded into a page or a new drawing. All
// patterns live in one ini file whose path the main window gives under the
// configuration key "LAYER"; without a path nothing is read or written.
#include <windows.h>

#include <string>

#include "engine/DrawingRecords.h"

constexpr int kLayerPatternMax = 300;
constexpr int kLayerPatternNameSize = 21;   // a pattern name: 20 bytes and the NUL

// One entry of a pattern.
struct LayerPatternEntry {
    int32_t layer;
    char display;                 // '0' or '1'
    char detect;
    char lock;
    char name[kLayerNameSize];
    char group[kGroupNameSize];
};

// The pattern file's path from the main window; false when none is configured.
bool GetLayerPatternPath(std::string& path);

// Profile access with the value wrapped in double quotes.
int WriteQuotedProfileString(const char* section, const char* key, const char* value, const char* file);
// Reads the value and drops one leading and one trailing double quote; the length read.
int ReadQuotedProfileString(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                            const char* file);
// Cuts the text in place to at most n bytes without splitting a double-byte character; 1.
int TruncateMbcs(char* text, size_t n);

// Entry index of the pattern: 0 when the key is empty or missing (the end of the pattern),
// -1 for an entry that cannot be used (too short, not a number, a layer outside 0..1023;
// it is skipped), 1 when read.
int ReadLayerPatternEntry(LayerPatternEntry* entry, const char* pattern, int index);

// Names of the pattern list into list 403 of the dialog; their count.
int ListLayerPatterns(HWND dialog);
// Up to 300 names (each cleared to 21 zero bytes first); their count.
int ReadLayerPatternNames(char (*names)[kLayerPatternNameSize]);
// Saves the input-layer row of g_layerModel under the name; 0 when refused or declined.
int SaveLayerPattern(HWND owner, const char* name);
// 1 when deleted.
int DeleteLayerPattern(HWND owner, const char* name);
// Export (copy the pattern file over a chosen file) or import (the reverse, only for a file
// holding a pattern list) through a file dialog; 0 when cancelled or failed.
int CopyLayerPatternFile(HWND owner, int exportFile);
// The copy itself with the chosen file given; 0 when refused or failed (after a message).
int ExchangeLayerPatternFile(HWND owner, int exportFile, const char* chosen);
// Applies the pattern to page 0 of the database of a new drawing; 0 when not listed.
int ApplyLayerPattern(HWND owner, const char* name, DrawingDb* db);
// Loads the pattern into the input-layer row of g_layerModel; 0 when not listed.
int LoadLayerPatternToPage(HWND owner, const char* name);
// The first 16 entries into static 407 of the dialog; 1.
int ShowLayerPatternPreview(HWND dialog, const char* name);
