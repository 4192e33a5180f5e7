/*
 * Keeps named layer patterns in one profile file whose path comes from the main window. Section
 * PLISTNAME lists the pattern names under keys 0, 1, … up to the first empty value. Each pattern
 * is a section of its own: key i holds a four-digit layer number, a display flag, a detect flag
 * and the layer name, and key i followed by "Grp" holds the group name; this list also ends at the
 * first empty key. Listing converts files that lack the VER key first. Patterns are saved from the
 * input layer's row of g_layerModel and come back either into the engine's page 0
 * (ApplyLayerPattern) or into that row of the model (LoadLayerPatternToPage).
 */
#include "document/LayerPattern.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/StrUtil.h"
#include "document/DocumentServices.h"
#include "document/LayerModel.h"
#include "engine/EngineDb.h"

namespace {

const char kListSection[] = "PLISTNAME";
const char kVerSection[] = "VER";
const char kVersion[] = "3.0";
// Size of the read buffer for every value.
const int kValueSize = 1024;

std::string FormatWithName(int textId, const char* name) {
    char text[512];
    std::snprintf(text, sizeof text, GetMsgText(textId), name ? name : "");
    return text;
}

void Warn(HWND owner, const std::string& text, const char* caption, UINT buttons = MB_OK) {
    CadMessageBox(owner, text.c_str(), caption, buttons | MB_ICONWARNING);
}

// The default is empty, so a missing key and an empty value both give "".
std::string ReadValue(const char* section, const char* key, const std::string& file, DWORD size = kValueSize) {
    std::vector<char> buffer(size, '\0');
    ReadQuotedProfileString(section, key, "", buffer.data(), size, file.c_str());
    return buffer.data();
}

void WriteRaw(const char* section, const char* key, const char* value, const std::string& file) {
    WritePrivateProfileStringA(section, key, value, file.c_str());
}

std::vector<std::string> ReadNames(const std::string& file) {
    std::vector<std::string> names;
    for (int i = 0; i < kLayerPatternMax; ++i) {
        // Reading stops at the first missing or empty key or at kLayerPatternMax, so a gap in the
        // key numbers hides every name after it.
        std::string name = ReadValue(kListSection, std::to_string(i).c_str(), file);
        if (name.empty()) break;
        names.push_back(name);
    }
    return names;
}

bool IsListed(const std::string& file, const char* name) {
    for (const std::string& n : ReadNames(file))
        if (n == name) return true;
    return false;
}

bool FourDigits(const std::string& value) {
    // Needs at least six characters: four digits, then the display and detect characters. "0012"
    // alone fails.
    if (value.size() < 6) return false;
    for (int i = 0; i < 4; ++i)
        if (value[i] < '0' || value[i] > '9') return false;
    return true;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// For example, layer 12 with display '1', detect '0' and name "Wall" gives "001210Wall" under key
// index, and the group goes under key index followed by "Grp".
void WriteEntry(const char* section, int index, int layer, char display, char detect, const char* name,
                const char* group, const std::string& file) {
    char value[8 + kLayerNameSize];
    std::snprintf(value, sizeof value, "%04d%c%c%s", layer, display, detect, name);
    WriteQuotedProfileString(section, std::to_string(index).c_str(), value, file.c_str());
    WriteQuotedProfileString(section, (std::to_string(index) + "Grp").c_str(), group, file.c_str());
}

void WriteTerminator(const char* section, int index, const std::string& file) {
    // Empty values end the lists that readers walk, so entries after index are not read even when
    // their keys remain in the file.
    WriteRaw(section, std::to_string(index).c_str(), "", file);
    WriteRaw(section, (std::to_string(index) + "Grp").c_str(), "", file);
}

// Rewrites a file of the old layout (no "VER" key) into the current one: every entry read is
// rewritten, layers 0..1023 kept in order, anything else dropped with a log line.
void ConvertOldFormat(const std::string& file) {
    // A file with any VER value counts as already converted.
    if (!ReadValue(kVerSection, kVerSection, file).empty()) return;
    for (const std::string& pattern : ReadNames(file)) {
        struct Old { int layer; char display, detect; std::string group, name; };
        std::vector<Old> kept;
        int read = 0;
        // Reading ends at the first empty key or after kLayerCount keys; dropped entries still
        // count toward that limit.
        for (; read < kLayerCount; ++read) {
            const std::string value = ReadValue(pattern.c_str(), std::to_string(read).c_str(), file);
            if (value.empty()) break;
            const int layer = FourDigits(value) ? std::atoi(value.substr(0, 4).c_str()) : -1;
            if (layer < 0 || layer >= kLayerCount) {
                WriteLog(0, "layer pattern %s: entry %d dropped (%s)", pattern.c_str(), read, value.c_str());
                continue;
            }
            // Without a '-' at position 16, the whole tail from position 6 is the name and the
            // group is empty.
            Old o{layer, value[4], value[5], std::string(), value.substr(6)};
            // Old grouped entries hold ten group characters at 6..15, then '-', then the name. For
            // example, "001211" + "ABC" padded with spaces to position 16 + "-Wall" gives layer
            // 12, group "ABC", name "Wall".
            if (value.size() > 16 && value[16] == '-') {
                o.group = TrimRight(value.substr(6, 10));
                o.name = value.substr(17);
            }
            kept.push_back(o);
        }
        for (size_t i = 0; i < kept.size(); ++i) {
            char name[kLayerNameSize], group[kGroupNameSize];
            // Name and group are cut to the current record sizes.
            CopyTextBounded(name, sizeof name, kept[i].name);
            CopyTextBounded(group, sizeof group, kept[i].group);
            WriteEntry(pattern.c_str(), static_cast<int>(i), kept[i].layer, kept[i].display, kept[i].detect, name,
                       group, file);
        }
        // Empties keys kept.size() through read, so the renumbered list leaves no stale entry at
        // its end. For example, with 5 entries read and one dropped, 4 are written and keys 4 and
        // 5 are emptied.
        for (int i = static_cast<int>(kept.size()); i <= read; ++i) WriteTerminator(pattern.c_str(), i, file);
    }
    WriteRaw(kVerSection, kVerSection, kVersion, file);
}

// Reads the pattern's usable entries in order. A pattern the program writes
// holds one entry for each layer at most: entries past that many are not read
// (each key is looked up through the whole section, so a file of many more
// would cost time growing with the square of its size).
std::vector<LayerPatternEntry> ReadEntries(const char* pattern) {
    std::vector<LayerPatternEntry> entries;
    LayerPatternEntry e;
    // A result of 0 ends the list and -1 is skipped; skipped indexes still use up one of the
    // kLayerCount reads.
    for (int i = 0; i < kLayerCount; ++i) {
        const int got = ReadLayerPatternEntry(&e, pattern, i);
        if (got == 0) return entries;
        if (got > 0) entries.push_back(e);
    }
    // One key past the limit is probed only to log that more entries exist.
    if (ReadLayerPatternEntry(&e, pattern, kLayerCount) != 0)
        WriteLog(0, "layer pattern %s: entries past %d not read", pattern, kLayerCount);
    return entries;
}

bool NoPathRefusal(HWND owner, std::string& file, const char* caption) {
    // On success the path is left in file for the caller to use.
    if (GetLayerPatternPath(file)) return false;
    Warn(owner, "レイヤパターンファイルが設定されていません。", caption);
    return true;
}

}  // namespace

// Asks the main window for the configured "LAYER" path, using a CmdConfigRequest whose section
// field is the reply buffer. No main window or an empty reply gives false and an empty path.
bool GetLayerPatternPath(std::string& path) {
    path.clear();
    HWND main = GetMainWnd();
    if (!main) return false;
    char buffer[MAX_PATH] = {};
    CmdConfigRequest request = {};
    request.pszSection = buffer;
    request.pszKeyOrValue = const_cast<char*>("LAYER");
    SendMessageA(main, CWM_CFG_GET_PATH, 0, reinterpret_cast<LPARAM>(&request));
    // The buffer is terminated whatever the handler wrote into it.
    buffer[MAX_PATH - 1] = '\0';
    path = buffer;
    return !path.empty();
}

int WriteQuotedProfileString(const char* section, const char* key, const char* value, const char* file) {
    // The quotes keep leading and trailing spaces that the profile functions trim from unquoted
    // values. A null value is written as "".
    std::string quoted = std::string("\"") + (value ? value : "") + "\"";
    return WritePrivateProfileStringA(section, key, quoted.c_str(), file);
}

int ReadQuotedProfileString(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                            const char* file) {
    if (!buffer || size == 0) return 0;
    const int length = static_cast<int>(GetPrivateProfileStringA(section, key, def, buffer, size, file));
    size_t n = std::strlen(buffer);
    if (n > 0 && buffer[0] == '"') {
        // Moving n bytes shifts the text and its terminator left by one. A closing quote is then
        // dropped when present.
        std::memmove(buffer, buffer + 1, n);
        --n;
        if (n > 0 && buffer[n - 1] == '"') buffer[n - 1] = '\0';
    }
    // Returns the length the profile call reported, counted before the quotes were stripped.
    return length;
}

int TruncateMbcs(char* text, size_t n) {
    if (!text) return 1;
    const size_t length = std::strlen(text);
    // Cuts the text at the prefix length SjisPrefixLength gives for limit n. It returns 1 in every
    // case, null text included.
    text[SjisPrefixLength(text, length, n)] = '\0';
    return 1;
}

int ReadLayerPatternEntry(LayerPatternEntry* entry, const char* pattern, int index) {
    std::string file;
    // 0 here means both "no entry" and "cannot read", and callers stop at it.
    if (!entry || !pattern || !GetLayerPatternPath(file)) return 0;
    std::vector<char> value(kValueSize, '\0');
    ReadQuotedProfileString(pattern, std::to_string(index).c_str(), "", value.data(), kValueSize, file.c_str());
    const std::string text = value.data();
    if (text.empty()) return 0;
    // -1 marks an entry that exists but cannot be used; ReadEntries and the preview skip it and go
    // on.
    if (!FourDigits(text)) return -1;
    const int layer = std::atoi(text.substr(0, 4).c_str());
    if (layer < 0 || layer >= kLayerCount) return -1;
    *entry = LayerPatternEntry{};
    entry->layer = layer;
    entry->display = text[4];
    entry->detect = text[5];
    // Pattern entries carry no lock state, so every entry read here is unlocked.
    entry->lock = '0';
    std::vector<char> name(text.begin() + 6, text.end());
    name.push_back('\0');
    TruncateMbcs(name.data(), kLayerNameSize - 1);
    // An empty name is stored as one space.
    CopyTextBounded(entry->name, sizeof entry->name, name[0] ? name.data() : " ");
    std::vector<char> group(kValueSize, '\0');
    ReadQuotedProfileString(pattern, (std::to_string(index) + "Grp").c_str(), "", group.data(), kValueSize,
                            file.c_str());
    // The group comes from its own key and is cut to the group field size; a missing "Grp" key
    // gives an empty group.
    TruncateMbcs(group.data(), kGroupNameSize - 1);
    CopyTextBounded(entry->group, sizeof entry->group, group.data());
    return 1;
}

int ListLayerPatterns(HWND dialog) {
    std::string file;
    if (!GetLayerPatternPath(file)) return 0;
    ConvertOldFormat(file);
    // The list box has control id 403. Without it, patterns are still counted and the file is
    // still converted.
    HWND list = GetDlgItem(dialog, 403);
    int count = 0;
    for (const std::string& name : ReadNames(file)) {
        if (list) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        ++count;
    }
    return count;
}

int ReadLayerPatternNames(char (*names)[kLayerPatternNameSize]) {
    std::string file;
    if (!names || !GetLayerPatternPath(file)) return 0;
    ConvertOldFormat(file);
    const std::vector<std::string> list = ReadNames(file);
    // names needs room for as many rows as ReadNames returns, which is at most kLayerPatternMax.
    for (size_t i = 0; i < list.size(); ++i) {
        std::memset(names[i], 0, kLayerPatternNameSize);
        CopyTextBounded(names[i], kLayerPatternNameSize, list[i]);
    }
    return static_cast<int>(list.size());
}

int SaveLayerPattern(HWND owner, const char* rawName) {
    const char* caption = GetMsgText(7537);
    std::string file;
    if (NoPathRefusal(owner, file, caption)) return 0;
    char name[kLayerPatternNameSize] = {};
    CopyTextBounded(name, sizeof name, rawName ? rawName : "");
    // An empty name would end the list; a "]" would break the section header.
    if (!name[0] || std::strchr(name, ']') || std::strchr(name, '[')) {
        Warn(owner, "パターン名に使えない文字が含まれているか、名前がありません。", caption);
        return 0;
    }
    const std::vector<std::string> names = ReadNames(file);
    bool exists = false;
    for (const std::string& n : names) exists = exists || n == name;
    // Overwriting an existing pattern needs a Yes. A new name is appended at the next index only
    // while the list has room.
    if (exists) {
        if (CadMessageBox(owner, FormatWithName(7102, name).c_str(), caption, MB_YESNO | MB_ICONWARNING) != IDYES)
            return 0;
    } else {
        if (names.size() >= static_cast<size_t>(kLayerPatternMax)) {
            Warn(owner, "これ以上パターンは登録できません。", caption);
            return 0;
        }
        WriteQuotedProfileString(kListSection, std::to_string(names.size()).c_str(), name, file.c_str());
    }
    int index = 0;
    const LayerModel& model = g_layerModel;
    if (model.rows && model.rowCount > 0) {
        // Entries come from the row holding the input layer, in group order and then layer order;
        // index counts across all groups.
        const LayerPageRec& row = model.rows[FindInputLayerRow(&model)];
        for (int g = 0; row.groups && g < row.groupCount; ++g) {
            const LayerGroupRec& grp = row.groups[g];
            for (int l = 0; grp.layers && l < grp.layerCount; ++l, ++index) {
                const LayerRec& rec = grp.layers[l];
                char group[kGroupNameSize];
                CopyTextBounded(group, sizeof group, grp.name);
                // Only a flag value of exactly 1 is saved as '1'.
                WriteEntry(name, index, rec.layer, rec.displayed == 1 ? '1' : '0', rec.detectable == 1 ? '1' : '0',
                           rec.name, group, file);
            }
        }
    }
    // The terminator after the last entry hides any longer earlier content of an overwritten
    // pattern.
    WriteTerminator(name, index, file);
    // VER is written so that later listing skips the conversion.
    WriteRaw(kVerSection, kVerSection, kVersion, file);
    return 1;
}

int DeleteLayerPattern(HWND owner, const char* name) {
    const char* caption = GetMsgText(7416);
    std::string file;
    if (!name || NoPathRefusal(owner, file, caption)) return 0;
    std::vector<std::string> names = ReadNames(file);
    int found = -1;
    // The last matching index wins.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) found = static_cast<int>(i);
    if (found < 0) {
        Warn(owner, FormatWithName(7103, name), caption);
        return 0;
    }
    if (CadMessageBox(owner, FormatWithName(7105, name).c_str(), caption, MB_YESNO | MB_ICONWARNING) != IDYES)
        return 0;
    // The list is rewritten shifted down by one, and the surplus last key is then deleted by the
    // null value.
    names.erase(names.begin() + found);
    for (size_t i = 0; i < names.size(); ++i)
        WriteQuotedProfileString(kListSection, std::to_string(i).c_str(), names[i].c_str(), file.c_str());
    WriteRaw(kListSection, std::to_string(names.size()).c_str(), nullptr, file);
    // The whole section goes in one write (one key at a time, each write
    // rewriting the file, would cost the square of its size).
    WritePrivateProfileStringA(name, nullptr, nullptr, file.c_str());
    return 1;
}

int CopyLayerPatternFile(HWND owner, int exportFile) {
    char chosen[MAX_PATH] = {};
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // The filter is pairs of nul-separated strings, ended by a double nul.
    ofn.lpstrFilter = "PTNファイル\0*.PTN\0All Files\0*.*\0";
    ofn.lpstrFile = chosen;
    ofn.nMaxFile = sizeof chosen;
    ofn.lpstrDefExt = "PTN";
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    ofn.lpstrTitle = exportFile ? "ファイル書出" : "ファイル読込";
    // Export picks a target through the save dialog and import picks a source through the open
    // dialog; cancelling returns 0.
    const BOOL picked = exportFile ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!picked) return 0;
    return ExchangeLayerPatternFile(owner, exportFile, chosen);
}

int ExchangeLayerPatternFile(HWND owner, int exportFile, const char* chosen) {
    const char* caption = exportFile ? "書出" : "読込";
    std::string file;
    if (!chosen || NoPathRefusal(owner, file, caption)) return 0;
    if (exportFile) {
        // FALSE lets CopyFileA overwrite an existing target.
        if (!CopyFileA(file.c_str(), chosen, FALSE)) {
            WriteLog(0, "layer pattern export to %s failed (%lu)", chosen, GetLastError());
            Warn(owner, std::string("ファイルを書き出せませんでした。\n") + chosen, caption);
            return 0;
        }
        return 1;
    }
    char first[kValueSize] = {};
    // Read without quote stripping; any non-empty first list entry makes the file accepted as a
    // pattern file.
    GetPrivateProfileStringA(kListSection, "0", "", first, sizeof first, chosen);
    if (!first[0]) {
        Warn(owner, "指定のファイルはレイヤパターンではありません。", caption);
        return 0;
    }
    // Import replaces the configured pattern file as a whole.
    if (!CopyFileA(chosen, file.c_str(), FALSE)) {
        WriteLog(0, "layer pattern import from %s failed (%lu)", chosen, GetLastError());
        Warn(owner, std::string("ファイルを読み込めませんでした。\n") + chosen, caption);
        return 0;
    }
    return 1;
}

int ApplyLayerPattern(HWND owner, const char* name, DrawingDb* db) {
    std::string file;
    // A missing path and an unlisted name both report the name as not found.
    if (!name || !GetLayerPatternPath(file) || !IsListed(file, name)) {
        Warn(owner, FormatWithName(7103, name), "Loading");
        return 0;
    }
    PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    if (!info) return 0;
    // kLayerCount lies outside 0..1023 and serves as a marker; if nothing below changes it, the
    // input layer becomes 0.
    info->layers.inputLayer = kLayerCount;
    for (const LayerPatternEntry& e : ReadEntries(name)) {
        // The layer block pointer is fetched again after each name write rather than held across
        // it.
        MZioSetLayerName(0, e.layer, e.name, db);
        PageLayerBlock& lb = MZioGetDbInfoPtr(0, db)->layers;
        CopyTextBounded(lb.groupNames[e.layer], kGroupNameSize, e.group);
        // Flags are only cleared: a '1' leaves the page's existing bit as it is.
        if (e.display == '0') SetLayerBit(lb.displayMask, e.layer, false);
        if (e.detect == '0') SetLayerBit(lb.detectMask, e.layer, false);
    }
    db->pageState.currentPage = 0;
    PageLayerBlock& lb = MZioGetDbInfoPtr(0, db)->layers;
    if (lb.inputLayer == kLayerCount) lb.inputLayer = 0;
    return 1;
}

int LoadLayerPatternToPage(HWND owner, const char* name) {
    LayerModel& model = g_layerModel;
    if (!model.rows || model.rowCount <= 0) return 0;
    // Works on the row FindInputLayerRow picks, the same row SaveLayerPattern writes from.
    LayerPageRec& row = model.rows[FindInputLayerRow(&model)];
    std::string file;
    if (!name || !GetLayerPatternPath(file) || !IsListed(file, name)) {
        Warn(owner, FormatWithName(7103, name), "Loading");
        return 0;
    }
    std::vector<LayerPatternEntry> entries;
    std::vector<char> taken(kLayerCount, 0);
    for (const LayerPatternEntry& e : ReadEntries(name)) {
        if (taken[e.layer]) continue;   // a layer listed twice keeps its first entry
        taken[e.layer] = 1;
        entries.push_back(e);
    }
    // The page's used layers are kept: those the pattern does not name come after it.
    for (int g = 0; row.groups && g < row.groupCount; ++g) {
        const LayerGroupRec& grp = row.groups[g];
        for (int l = 0; grp.layers && l < grp.layerCount; ++l) {
            const LayerRec& rec = grp.layers[l];
            // Unused layers that the pattern does not name are dropped, and a layer already taken
            // is not added twice.
            if (!rec.used || rec.layer < 0 || rec.layer >= kLayerCount || taken[rec.layer]) continue;
            taken[rec.layer] = 1;
            LayerPatternEntry e{};
            e.layer = rec.layer;
            e.display = rec.displayed ? '1' : '0';
            e.detect = rec.detectable ? '1' : '0';
            e.lock = rec.locked ? '1' : '0';
            CopyTextBounded(e.name, sizeof e.name, rec.name);
            CopyTextBounded(e.group, sizeof e.group, grp.name);
            entries.push_back(e);
        }
    }
    std::vector<std::string> groupNames;
    std::vector<std::vector<const LayerPatternEntry*>> members;
    for (const LayerPatternEntry& e : entries) {
        // Groups follow first-seen order across the pattern entries and then the kept layers, and
        // each group keeps its entries in that order.
        size_t g = 0;
        while (g < groupNames.size() && groupNames[g] != e.group) ++g;
        if (g == groupNames.size()) {
            groupNames.push_back(e.group);
            members.emplace_back();
        }
        members[g].push_back(&e);
    }
    // The row's old arrays are freed and replaced. The new records start with zero node ids and
    // tree handles, and the other rows are left unchanged.
    for (int g = 0; row.groups && g < row.groupCount; ++g) LayerModelFree(row.groups[g].layers);
    LayerModelFree(row.groups);
    row.groups = LayerModelAllocOf<LayerGroupRec>(groupNames.size());
    // A failed allocation leaves the row with 0 groups.
    row.groupCount = row.groups ? static_cast<int32_t>(groupNames.size()) : 0;
    WORD used[kLayerCount / 16] = {};
    // used bits come from the drawing for the row's page, not from the entries.
    CollectUsedLayers(nullptr, used, row.page);
    for (int g = 0; g < row.groupCount; ++g) {
        LayerGroupRec& grp = row.groups[g];
        CopyTextBounded(grp.name, kGroupNameSize, groupNames[g]);
        grp.layers = LayerModelAllocOf<LayerRec>(members[g].size());
        grp.layerCount = grp.layers ? static_cast<int32_t>(members[g].size()) : 0;
        // Every group has at least one member, since a group is only created together with its
        // first entry.
        grp.firstLayer = members[g].front()->layer;
        for (int l = 0; l < grp.layerCount; ++l) {
            const LayerPatternEntry& e = *members[g][l];
            LayerRec& rec = grp.layers[l];
            rec.layer = e.layer;
            rec.used = TestLayerBit(used, e.layer) ? 1 : 0;
            // Any flag character other than '1' means off.
            rec.displayed = e.display == '1' ? 1 : 0;
            rec.detectable = e.detect == '1' ? 1 : 0;
            rec.locked = e.lock == '1' ? 1 : 0;
            CopyTextBounded(rec.name, sizeof rec.name, e.name);
        }
    }
    return 1;
}

int ShowLayerPatternPreview(HWND dialog, const char* name) {
    std::string file, text;
    if (name && GetLayerPatternPath(file)) {
        LayerPatternEntry e;
        // Only the first 16 entry indexes are shown; malformed ones among them are skipped, so
        // fewer lines can appear.
        for (int i = 0; i < 16; ++i) {
            const int got = ReadLayerPatternEntry(&e, name, i);
            if (got == 0) break;
            if (got < 0) continue;
            char shortName[kLayerPatternNameSize + 1];
            // The name is cut to fit kLayerPatternNameSize + 1 bytes.
            CopyTextBounded(shortName, sizeof shortName, e.name);
            char line[64];
            // The 1-based number is right-aligned in four columns. For example, layer 4 named
            // "Wall" gives "   5 Wall".
            std::snprintf(line, sizeof line, "%4d %s\n", e.layer + 1, shortName);
            text += line;
        }
    }
    // Control 407 is set even when the text is empty, for example when no name or path is
    // available.
    SetDlgItemTextA(dialog, 407, text.c_str());
    return 1;
}
