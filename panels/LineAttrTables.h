#pragma once
// The tables of the line attributes that the choosers, the line settings dialog
// and the attribute pick-up offer: drawing colours, line types, line-end
// symbols and line widths. Each starts with the current value 0 and the mode
// word 2 (the choosers' style flags).
#include <windows.h>

#include <string>
#include <vector>

#include "engine/DrawingRecords.h"

constexpr int kMaxDashes = 16;

struct LineColorEntry {
    int number;
    COLORREF color;
};

struct LineTypeEntry {
    int number = 0;
    std::string name;
    int dashCount = 0;              // 0..16
    double dashes[kMaxDashes] = {};  // millimetres
};

struct LineEndTypeEntry {
    int code;
    std::string name;
    int symbolType;
    int flag;
};

struct LineWidthEntry {
    int number;
    std::string name;
    double width;  // millimetres
};

struct LineColorTable {
    int current = 0;
    int mode = 2;
    std::vector<LineColorEntry> entries;
    const ColorRecord* palette = nullptr;  // the active drawing's, 0 without one

    // Appends entries 1 .. n - 1 of the colours; without colours 1 .. 256 of the
    // engine's default palette.
    void SetPalette(const COLORREF* colors, int n);
    // The palette of the active drawing, or 0.
    void AttachDbPalette();
    int GetCount() const;
    // The colour of list index i: with a palette colour number i + 1 (black
    // outside 1..256) made visible on the drawing background; else the entry's.
    COLORREF GetColor(int index) const;
    // The colour number of list index i, -1 outside the table.
    int GetNumber(int index) const;
};

struct LineTypeTable {
    int current = 0;
    int mode = 2;
    std::vector<LineTypeEntry> entries;

    // CSV lines "number,name,count,lengths..."; without lines the line styles
    // of the active drawing or, without one, the engine's defaults.
    void Load(const std::vector<std::string>* lines);
    // 32 line-style records; the dash count is held to 0..16.
    void LoadStyles(const LineStyleRecord* styles);
    // Entry i, or entry 0 for an index outside the table (0 for an empty table).
    const LineTypeEntry* EntryOrFirst(int i) const;
};

struct LineEndTypeTable {
    int current = 0;
    int mode = 2;
    std::vector<LineEndTypeEntry> entries;

    // CSV lines "code,name,symbol"; without lines the built-in fifteen.
    void Load(const std::vector<std::string>* lines);
    const LineEndTypeEntry* EntryOrFirst(int i) const;
};

struct LineWidthTable {
    int current = 0;
    int mode = 2;
    int source = 0;
    std::vector<LineWidthEntry> entries;

    // CSV lines of exactly three fields "number,name,width"; without lines the built-in sixteen.
    void Load(const std::vector<std::string>* lines);
    // The width in mm of pen-width index i of the active drawing (engine
    // defaults without one); index 0 for an index outside 0..15.
    double GetWidth(int i) const;
    // That width as text ("0.13"); empty outside 0..15.
    std::string GetName(int i) const;
};
