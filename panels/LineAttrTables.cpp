/*
 * Fills and reads the tables behind the line-attribute choosers. Colours, line types and pen
 * widths come from the active drawing's page info when a drawing is active, otherwise from style
 * defaults fetched with MzioStyleGet; line ends and the width names come from built-in CSV lines
 * unless the caller passes its own. Every Load clears its table first, so a reload replaces it,
 * while SetPalette appends. Most lookups map an out-of-range index to entry 0; GetColor with a
 * palette answers black instead and GetNumber answers -1.
 */
#include "panels/LineAttrTables.h"

#include <cstring>
#include <memory>

#include "cmdhost/ViewServices.h"
#include "core/CsvParser.h"
#include "core/NumUtil.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

namespace {

// Null when no drawing is active; callers then fall back to the style defaults.
const PageInfo* ActiveInfo() {
    DrawingDb* db = GetActiveDb();
    return db ? MZioGetDbInfoPtr(0, db) : nullptr;
}

// Copies the built-in texts into strings so they run through the same parse loop as caller lines.
std::vector<std::string> Lines(const char* const* texts, size_t n) { return {texts, texts + n}; }

// Built-in CSV lines with three fields each, the minimum LineEndTypeTable::Load accepts.
const char* const kLineEnds[] = {" 0,無し, 0",    " 1,矢印, 1",     " 2,黒丸, 2",  " 3,四角, 3",  " 4,斜め, 4",
                                 " 5,黒三角, 5",  " 6,丸, 6",       " 7,白丸, 7",  " 8,黒四角, 8", " 9,片矢印, 9",
                                 "10,上付き線, 10", "11,三角, 11", "12,三角２, 12", "13,波線, 13", "14,無し, 0"};

// Exactly three fields each, the count LineWidthTable::Load requires.
const char* const kWidths[] = {"0,0.13,0.13", "1,0.3,0.3", "2,0.6,0.6",   "3,0.18,0.18", "4,0.25,0.25", "5,0.35,0.35",
                               "6,0.5,0.5",   "7,0.7,0.7", "8,1.4,1.4",   "9,1.0,1.0",   "10,2.0,2.0",  "11,3.0,3.0",
                               "12,4.0,4.0",  "13,1.5,1.5", "14,1.6,1.6", "15,1.7,1.7"};

// Masks each component to a byte, so 256 becomes 0 rather than spilling into the next channel.
COLORREF RecordColor(const ColorRecord& r) {
    return RGB(r.red & 0xFF, r.green & 0xFF, r.blue & 0xFF);
}

}  // namespace

// --- colours ---------------------------------------------------------------------

void LineColorTable::SetPalette(const COLORREF* colors, int n) {
    // Element 0 is skipped and each entry keeps its array index as its number, so entry k holds
    // number k + 1; n counts elements, element 0 included. Existing entries are kept.
    if (colors) {
        for (int i = 1; i < n; ++i) entries.push_back({i, colors[i]});
        return;
    }
    // The records start zeroed before MzioStyleGet fills them.
    std::unique_ptr<ColorRecord[]> defaults(new ColorRecord[kColorCount]());
    MzioStyleGet(STYLE_COLORS, defaults.get());
    for (int i = 1; i < kColorCount; ++i) entries.push_back({i, RecordColor(defaults[i])});
}

void LineColorTable::AttachDbPalette() {
    const PageInfo* info = ActiveInfo();
    // While palette is set, GetCount, GetColor and GetNumber read the page info and ignore
    // entries.
    palette = info ? info->colors : nullptr;
}

// Colour number 0 is not listed, hence one fewer.
int LineColorTable::GetCount() const { return palette ? kColorCount - 1 : static_cast<int>(entries.size()); }

COLORREF LineColorTable::GetColor(int index) const {
    if (palette) {
        // Index 0 is colour number 1, matching SetPalette's numbering.
        const int number = index + 1;
        if (number < 1 || number >= kColorCount) return RGB(0, 0, 0);
        return GetVisibleColor(RecordColor(palette[number]));
    }
    // Out of range shows the first entry; an empty table gives black.
    if (index < 0 || index >= static_cast<int>(entries.size())) index = 0;
    return entries.empty() ? RGB(0, 0, 0) : entries[static_cast<size_t>(index)].color;
}

int LineColorTable::GetNumber(int index) const {
    // -1 marks an index outside the list.
    if (index < 0 || index >= GetCount()) return -1;
    return palette ? index + 1 : entries[static_cast<size_t>(index)].number;
}

// --- line types --------------------------------------------------------------------

void LineTypeTable::Load(const std::vector<std::string>* lines) {
    // With no lines the table mirrors the active drawing's line styles, or the defaults when none
    // is active.
    entries.clear();
    if (!lines) {
        if (const PageInfo* info = ActiveInfo()) {
            LoadStyles(info->lineStyles);
        } else {
            std::unique_ptr<LineStyleRecord[]> defaults(new LineStyleRecord[kLineStyleCount]());
            MzioStyleGet(STYLE_LINE_STYLES, defaults.get());
            LoadStyles(defaults.get());
        }
        return;
    }
    for (const std::string& line : *lines) {
        CCsvParser f(line.c_str());
        // Field 2 is the dash count and dashes start at field 3: "2,x,2,3.0,1.5" gives number 2,
        // dashCount 2 and dashes 3.0 and 1.5. Lines with fewer than three fields are skipped.
        if (f.GetCount() < 3) continue;
        LineTypeEntry e;
        e.number = atoi(f[0].c_str());
        e.name = f[1];
        for (int k = 0; k < kMaxDashes && k + 3 < f.GetCount(); ++k) e.dashes[k] = atof(f[k + 3].c_str());
        const int count = atoi(f[2].c_str());
        e.dashCount = count < 0 ? 0 : count > kMaxDashes ? kMaxDashes : count;
        entries.push_back(e);
    }
}

// Each record becomes one entry numbered by its position, so numbers run 0..kLineStyleCount-1.
void LineTypeTable::LoadStyles(const LineStyleRecord* styles) {
    entries.clear();
    for (int i = 0; i < kLineStyleCount; ++i) {
        const LineStyleRecord& s = styles[i];
        LineTypeEntry e;
        e.number = i;
        // A name without its zero in the record is cut at the record's end.
        e.name.assign(s.name, strnlen(s.name, sizeof s.name));
        const int count = s.dashCount;
        e.dashCount = count < 0 ? 0 : count > kMaxDashes ? kMaxDashes : count;
        // Only the first dashCount dashes are copied.
        for (int k = 0; k < e.dashCount; ++k) e.dashes[k] = s.dashes[k];
        entries.push_back(e);
    }
}

// Null only for an empty table.
const LineTypeEntry* LineTypeTable::EntryOrFirst(int i) const {
    if (entries.empty()) return nullptr;
    if (i < 0 || i >= static_cast<int>(entries.size())) i = 0;
    return &entries[static_cast<size_t>(i)];
}

// --- line ends -----------------------------------------------------------------------

void LineEndTypeTable::Load(const std::vector<std::string>* lines) {
    entries.clear();
    const std::vector<std::string> builtIn = Lines(kLineEnds, std::size(kLineEnds));
    // Lines with fewer than three fields are skipped; extra fields are ignored.
    for (const std::string& line : lines ? *lines : builtIn) {
        CCsvParser f(line.c_str());
        if (f.GetCount() < 3) continue;
        entries.push_back({atoi(f[0].c_str()), f[1], atoi(f[2].c_str()), 1});
    }
}

const LineEndTypeEntry* LineEndTypeTable::EntryOrFirst(int i) const {
    if (entries.empty()) return nullptr;
    if (i < 0 || i >= static_cast<int>(entries.size())) i = 0;
    return &entries[static_cast<size_t>(i)];
}

// --- widths ----------------------------------------------------------------------------

void LineWidthTable::Load(const std::vector<std::string>* lines) {
    entries.clear();
    const std::vector<std::string> builtIn = Lines(kWidths, std::size(kWidths));
    for (const std::string& line : lines ? *lines : builtIn) {
        CCsvParser f(line.c_str());
        // Unlike the other tables, any line without exactly three fields is dropped.
        if (f.GetCount() != 3) continue;
        entries.push_back({atoi(f[0].c_str()), f[1], atof(f[2].c_str())});
    }
}

double LineWidthTable::GetWidth(int i) const {
    // The width comes from the page info or the style defaults, never from the loaded entries; an
    // index out of range reads width 0.
    if (i < 0 || i >= kPenWidthCount) i = 0;
    if (const PageInfo* info = ActiveInfo()) return info->penWidths[i];
    double widths[kPenWidthCount] = {};
    MzioStyleGet(STYLE_PEN_WIDTHS, widths);
    return widths[i];
}

std::string LineWidthTable::GetName(int i) const {
    // The empty name for an index out of range is what makes CLineWidthListBox skip the item.
    if (i < 0 || i >= kPenWidthCount) return std::string();
    return FormatDouble(GetWidth(i), 15, 1);
}
