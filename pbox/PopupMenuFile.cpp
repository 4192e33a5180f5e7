#include "pbox/PopupMenuDef.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/CadSystem.h"
#include "core/SettingsFile.h"
#include "pbox/PBoxClasses.h"

namespace {

constexpr int kLineChars = 254;  // characters read of one line

const char kSeparator[] = "SEPARATOR";
const char kGroup[] = "[POPUP]";
const char kGroupEnd[] = "[END]";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsWith(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

// Writes whole records into the buffer, always leaving room for the closing empty
// string; a record that does not fit is dropped and marks the file as too large.
class BufferWriter {
public:
    explicit BufferWriter(PopupMenuDef& def) : m_def(def) { m_def.writeCursor = m_def.buffer; }

    void Record(const char* a, const char* b = nullptr) {
        if (m_full) return;
        size_t need = strlen(a) + 1 + (b ? strlen(b) + 1 : 0);
        size_t used = static_cast<size_t>(m_def.writeCursor - m_def.buffer);
        if (used + need + 1 > kPopupMenuBufferSize) {
            m_full = true;
            return;
        }
        Put(a);
        if (b) Put(b);
    }
    void Finish() { *m_def.writeCursor = '\0'; }
    bool Full() const { return m_full; }

private:
    void Put(const char* s) {
        size_t n = strlen(s) + 1;
        memcpy(m_def.writeCursor, s, n);
        m_def.writeCursor += n;
    }
    PopupMenuDef& m_def;
    bool m_full = false;
};

// The file's lines as a text-mode read gives them: CR LF becomes LF.
class LineSource {
public:
    explicit LineSource(const std::string& bytes) : m_bytes(bytes) {}
    // Up to max characters of the next line, with its LF when it fits; false at the end.
    bool Read(char* out, size_t max) {
        size_t n = 0;
        while (n < max && m_pos < m_bytes.size()) {
            char c = m_bytes[m_pos++];
            if (c == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') continue;
            out[n++] = c;
            if (c == '\n') break;
        }
        out[n] = '\0';
        return n > 0;
    }
    // Drops the rest of the current line.
    void SkipLine() {
        while (m_pos < m_bytes.size() && m_bytes[m_pos++] != '\n') {
        }
    }

private:
    const std::string& m_bytes;
    size_t m_pos = 0;
};

// Reads the next line that is not skipped into def.line with its leading blanks
// removed; null at the end of the file. The rest of an over-long line is dropped.
const char* NextLine(PopupMenuDef& def, LineSource& in) {
    for (;;) {
        memset(def.line, 0, sizeof def.line);
        if (!in.Read(def.line, kLineChars)) return nullptr;
        // Bytes after a NUL do not count; the line is what strlen sees.
        const char* nl = static_cast<const char*>(memchr(def.line, '\n', kLineChars));
        if (!nl) in.SkipLine();
        const char* p = def.line;
        while (IsBlank(*p)) ++p;
        if (*p == ';' || strlen(p) < 3) continue;
        return p;
    }
}

// Parses "caption, id [, flag]" into def.text; answers the id (0 without a comma).
int ParseEntry(PopupMenuDef& def, const char* p) {
    while (IsBlank(*p)) ++p;
    size_t n = 0;
    const size_t max = sizeof def.text - 1;
    for (;;) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ',' || c < 0x20) break;
        if (IsDBCSLeadByteEx(932, c)) {
            unsigned char t = static_cast<unsigned char>(p[1]);
            if (t < 0x20) break;  // a lone lead byte at the line end is dropped
            if (n + 2 > max) break;
            def.text[n++] = static_cast<char>(c);
            def.text[n++] = static_cast<char>(t);
            p += 2;
            continue;
        }
        if (n + 1 > max) break;
        def.text[n++] = static_cast<char>(c);
        ++p;
    }
    def.text[n] = '\0';
    if (*p != ',') return 0;
    ++p;
    while (IsBlank(*p)) ++p;
    return atoi(p);
}

void StoreEntry(PopupMenuDef& def, BufferWriter& out, const char* p) {
    int id = ParseEntry(def, p);
    char number[16];
    snprintf(number, sizeof number, "%ld", static_cast<long>(id));
    out.Record(number, def.text);
}

// Reads lines up to the end of the file, or up to "[END]" when inGroup.
void ReadRecords(PopupMenuDef& def, LineSource& fp, BufferWriter& out, bool inGroup) {
    while (!out.Full()) {
        const char* p = NextLine(def, fp);
        if (!p) return;
        if (StartsWith(p, kGroup)) {
            ParseEntry(def, p + strlen(kGroup));
            out.Record(kGroup, def.text);
            ReadRecords(def, fp, out, true);
        } else if (inGroup && StartsWith(p, kGroupEnd)) {
            out.Record(kGroupEnd);
            return;
        } else if (StartsWith(p, kSeparator)) {
            out.Record(kSeparator);
        } else {
            StoreEntry(def, out, p);
        }
    }
}

// The walk of the replay: one string at a time, never past the terminator or the buffer.
class BufferReader {
public:
    explicit BufferReader(PopupMenuDef& def) : m_def(def), m_end(def.buffer + kPopupMenuBufferSize) {
        m_def.readCursor = m_def.buffer;
    }
    // The next string; null at the terminator.
    const char* Next() {
        char* p = m_def.readCursor;
        if (p >= m_end || *p == '\0') return nullptr;
        char* nul = static_cast<char*>(memchr(p, '\0', static_cast<size_t>(m_end - p)));
        if (!nul) return nullptr;
        m_def.readCursor = nul + 1;
        return p;
    }
    // The string that belongs to a record (a caption, which may be empty).
    const char* Part() {
        char* p = m_def.readCursor;
        if (p >= m_end) return "";
        char* nul = static_cast<char*>(memchr(p, '\0', static_cast<size_t>(m_end - p)));
        if (!nul) return "";
        m_def.readCursor = nul + 1;
        return p;
    }

private:
    PopupMenuDef& m_def;
    char* m_end;
};

}  // namespace

int AllocPopupMenuBuffer(PopupMenuDef& def) {
    if (def.buffer) return 1;
    def.buffer = static_cast<char*>(VirtualAlloc(nullptr, kPopupMenuBufferSize, MEM_COMMIT, PAGE_READWRITE));
    if (!def.buffer) return 0;
    def.buffer[0] = '\0';
    def.writeCursor = def.readCursor = def.buffer;
    return 1;
}

int FreePopupMenuBuffer(PopupMenuDef& def) {
    if (def.buffer) VirtualFree(def.buffer, 0, MEM_RELEASE);
    def.buffer = def.writeCursor = def.readCursor = nullptr;
    return 1;
}

int LoadPopupMenuFile(PopupMenuDef& def, const char* path) {
    if (!def.buffer) return 0;
    BufferWriter out(def);
    out.Finish();
    DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes, error)) return 0;
    LineSource in(bytes);
    ReadRecords(def, in, out, false);
    out.Finish();
    return out.Full() ? 0 : 1;
}

int ReplayPopupMenu(PopupMenuDef& def, int flags, PopupMenuSink& sink) {
    if (!def.buffer) return 1;
    BufferReader in(def);
    int depth = 0;
    int first = flags;
    while (const char* s = in.Next()) {
        if (strcmp(s, kSeparator) == 0) {
            sink.Separator(0x800 | first);
        } else if (strcmp(s, kGroup) == 0) {
            sink.BeginGroup(0x10 | first, in.Part());
            ++depth;
        } else if (strcmp(s, kGroupEnd) == 0) {
            if (depth > 0) {
                sink.EndGroup();
                --depth;
            }
        } else {
            int id = atoi(s);
            sink.Entry(first, id, in.Part());
        }
        first = 0;
    }
    for (; depth > 0; --depth) sink.EndGroup();
    return 1;
}

// The system's menu, read at start-up and released at shutdown.
int AllocPopupMenuBuffer() { return AllocPopupMenuBuffer(GetCadSystem().m_popupMenu); }
void FreePopupMenuBuffer() { FreePopupMenuBuffer(GetCadSystem().m_popupMenu); }
int LoadPopupMenuFile(const char* path) { return LoadPopupMenuFile(GetCadSystem().m_popupMenu, path); }
