/*
 * Reads and writes the shortcut-key file and builds the program's accelerator table from it. Raw
 * bytes become trimmed lines with comments removed (ReadKeyFileLines). The part of a section
 * between BEGIN and END becomes ACCEL entries (ReadKeySection, ParseKeyEntry). ReadKeyFile then
 * sorts these entries into the caller's list, the numeric-pad list m_numKeys and, in editor mode,
 * m_systemKeys. Load reads in non-editor mode, so both custom and system entries reach its table.
 * WriteKeyFile returns -1 until m_systemKeys holds entries. TranslateNumKey matches m_numKeys
 * against key messages itself, because those entries are never given to Windows.
 */
#include "panels/MainAccelerator.h"

#include <cstdlib>
#include <cstring>

#include "core/CsvParser.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/PathUtil.h"
#include "core/ProfileAccess.h"
#include "core/SettingsFile.h"
#include "panels/VirtualKeyNames.h"

namespace {

// One flag bit with its word. The table serves both the writer (AccelFlagsToText) and the reader
// (AccelFlagWordValue).
struct FlagWord {
    BYTE bit;
    const char* word;
};
// In the order the writer puts them.
constexpr FlagWord kFlagWords[] = {{kAccelVirtKey, "VIRTKEY"}, {kAccelNoInvert, "NOINVERT"},
                                   {kAccelShift, "SHIFT"},     {kAccelControl, "CONTROL"},
                                   {kAccelAlt, "ALT"},         {kAccelNum, "NUM"}};

bool StartsWith(const std::string& text, const char* head) { return text.compare(0, std::strlen(head), head) == 0; }

bool IsFullPath(const char* name) {
    // A colon anywhere, or a leading slash or backslash, marks a full path, so "C:\a.key" and
    // "\a.key" are both taken unchanged.
    return name && (std::strchr(name, ':') || name[0] == '\\' || name[0] == '/');
}

}  // namespace

std::string GetKeyFilePath(const char* name, bool fromProgramFolder) {
    // A null or empty name falls back to kKeyFileName.
    std::string file = name && *name ? name : kKeyFileName;
    if (IsFullPath(file.c_str())) return file;
    if (fromProgramFolder) {
        std::string dir;
        GetModuleDir(dir);
        return dir + "\\" + file;
    }
    std::string path;
    // The name is appended straight after the placeholder, with no separator added here, and
    // ResolveSettingsPath produces the user's path from it.
    ResolveSettingsPath(("%USER_LOCAL_APPDATA%" + file).c_str(), path);
    return path;
}

std::string AccelFlagsToText(BYTE flags) {
    std::string text;
    for (const FlagWord& f : kFlagWords) {
        // Bits are tested in table order: flags 9 (1 | 8) give "VIRTKEY,CONTROL".
        if (!(flags & f.bit)) continue;
        if (!text.empty()) text += ',';
        text += f.word;
    }
    return text;
}

BYTE AccelFlagWordValue(const std::string& word) {
    for (const FlagWord& f : kFlagWords)
        if (word == f.word) return f.bit;
    return 0;
}

std::string KeyEntryToText(const AccelEntry& entry) {
    return "\"" + KeyToText(entry.key, false) + "\"," + std::to_string(static_cast<long>(entry.cmd)) + "," +
           AccelFlagsToText(entry.fVirt);
}

std::string StripKeyComment(const std::string& field, bool* hadMark) {
    // ';' is searched for first, so "SHIFT//x;y" is cut at ';' to "SHIFT//x", even though "//"
    // comes earlier.
    size_t cut = field.find(';');
    if (cut == std::string::npos) cut = field.find("//");
    if (hadMark) *hadMark = cut != std::string::npos;
    return cut == std::string::npos ? field : field.substr(0, cut);
}

bool ParseKeyEntry(const std::string& line, AccelEntry& entry) {
    CCsvParser fields(line.c_str());
    // The entry is reset so that a rejected line leaves it zeroed; key 0 means the key text was
    // not recognised.
    entry = AccelEntry{};
    if (fields.GetCount() < 1) return false;
    entry.key = VirtualKeyFromText(fields.GetAt(0));
    if (entry.key == 0) return false;
    // A missing or non-numeric command field leaves cmd 0, which ReadKeyFile drops outside editor
    // mode; the WORD cast keeps only the low 16 bits.
    if (fields.GetCount() > 1) entry.cmd = static_cast<WORD>(std::atoi(fields.GetAt(1).c_str()));
    // Flag words are ORed together, and unknown words add nothing. The field holding a comment
    // mark still gives its part before the mark, but no field after it is read.
    for (int i = 2; i < fields.GetCount(); ++i) {
        bool hadMark = false;
        std::string word = StripKeyComment(fields.GetAt(i), &hadMark);
        if (!word.empty()) entry.fVirt |= AccelFlagWordValue(word);
        if (hadMark) break;
    }
    return true;
}

std::vector<std::string> ReadKeyFileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        // For a last line without '\n', pos becomes size + 1 and the loop ends.
        pos = end + 1;
        if (line.size() > kKeyFileLineMax) line.resize(kKeyFileLineMax);  // the rest of the line is skipped
        size_t first = line.find_first_not_of(" \t\r\v\f");
        // A line of blanks only is dropped here.
        if (first == std::string::npos) continue;
        line.erase(0, first);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // Comment lines are tested after trimming, so indented comments are dropped too; comments
        // after an entry are left to StripKeyComment.
        if (line[0] == ';' || StartsWith(line, "//")) continue;
        lines.push_back(line);
    }
    return lines;
}

int ReadKeySection(const std::vector<std::string>& lines, const char* section, AccelList& list) {
    list.clear();
    size_t i = 0;
    while (i < lines.size() && !StartsWith(lines[i], section)) ++i;
    if (i == lines.size()) return -1;
    ++i;
    while (i < lines.size() && !StartsWith(lines[i], "BEGIN")) ++i;
    // Without a BEGIN, i equals the size, and ++i takes it past the end, so no entry is read and
    // -1 is returned.
    for (++i; i < lines.size() && !StartsWith(lines[i], "END"); ++i) {
        AccelEntry entry;
        if (ParseKeyEntry(lines[i], entry)) list.push_back(entry);
    }
    // -1 stands both for a missing section and for a section with no recognised entry.
    return list.empty() ? -1 : 0;
}

CMainAccelerator::~CMainAccelerator() {
    if (m_hAccel) DestroyAcceleratorTable(m_hAccel);
}

int CMainAccelerator::LoadLines(const char* name, bool fromProgramFolder, std::vector<std::string>& lines) const {
    std::string path = GetKeyFilePath(name, fromProgramFolder);
    std::string bytes, error;
    // On failure the caller's lines are left untouched.
    if (path.empty() || !ReadWholeFile(path, bytes, error)) return -1;
    lines = ::ReadKeyFileLines(bytes);
    return 0;
}

int CMainAccelerator::ReadKeyFile(const char* name, AccelList& list, bool editorMode, bool fromProgramFolder) {
    std::vector<std::string> lines;
    if (LoadLines(name, fromProgramFolder, lines) != 0) return -1;
    // Only non-editor reads rebuild the numeric-pad list.
    if (!editorMode) m_numKeys.clear();

    auto distribute = [&](const AccelList& entries) {
        for (const AccelEntry& e : entries) {
            if (e.cmd == 0) continue;
            // Any flag byte of 64 or more goes to the numeric-pad list, for example 65 (VIRTKEY |
            // NUM).
            if (e.fVirt >= kAccelNum)
                m_numKeys.push_back(e);
            else
                list.push_back(e);
        }
    };
    AccelList work;
    // Only the custom section decides the result; the system section's outcome is not returned.
    int result = ReadKeySection(lines, "[CustomKey]", work);
    if (editorMode)
        list.insert(list.end(), work.begin(), work.end());
    else
        distribute(work);

    m_systemKeys.clear();
    // ReadKeySection clears work first, so no custom entry is handled twice.
    ReadKeySection(lines, "[SystemKey]", work);
    if (editorMode)
        m_systemKeys = work;
    else
        distribute(work);
    return result;
}

int CMainAccelerator::Load(const char* name) {
    // Once a table exists, later calls do not read the file again; the destructor frees m_hAccel.
    if (m_hAccel) return 1;
    AccelList work;
    // The custom section may be empty: the system keys still make a table.
    ReadKeyFile(name, work, false, false);
    work.insert(work.end(), m_systemKeys.begin(), m_systemKeys.end());
    if (work.empty()) return -1;
    m_hAccel = CreateAcceleratorTableA(work.data(), static_cast<int>(work.size()));
    if (!m_hAccel) {
        WriteLog(1, "[KeyFile     ] : accelerator table not built (%lu)", GetLastError());
        return -1;
    }
    return 0;
}

int CMainAccelerator::WriteKeyFile(const char* name, const AccelList& customList) {
    if (customList.empty() || m_systemKeys.empty()) return -1;
    // CRLF line ends and a four-space indent inside BEGIN/END; the reader's trimming removes the
    // indent again.
    std::string text = "[CustomKey]\r\nBEGIN\r\n";
    for (const AccelEntry& e : customList) text += "    " + KeyEntryToText(e) + "\r\n";
    text += "END\r\n[SystemKey]\r\nBEGIN\r\n";
    for (const AccelEntry& e : m_systemKeys) text += "    " + KeyEntryToText(e) + "\r\n";
    text += "END\r\n";
    // Always written to the user's copy, never the program folder.
    std::string path = GetKeyFilePath(name, false);
    if (path.empty() || !WriteFileReplacing(path, text)) {
        WriteLog(1, "[KeyFile     ] : %s not written", path.c_str());
        return -1;
    }
    return 0;
}

int CMainAccelerator::TranslateNumKey(HWND hWnd, const MSG* msg, int flags) {
    if (!msg) return 0;
    // Virtual-key entries answer key presses only: the character that follows
    // a key press may carry the same number (0x61 is VK_NUMPAD1 and "a").
    const bool keyPress = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    for (const AccelEntry& e : m_numKeys) {
        // Flags must match exactly: an entry of 65 (kNumKeyFlags) answers only flags 65, so an
        // entry that also has SHIFT needs SHIFT in flags.
        if (e.key != msg->wParam || e.fVirt != flags) continue;
        if ((e.fVirt & kAccelVirtKey) && !keyPress) continue;
        // The command id goes in wParam with notification code 0 and lParam 0.
        SendMessageA(hWnd, WM_COMMAND, e.cmd, 0);
        return 1;
    }
    return 0;
}
