// The check of a whole DXF file before anything is made: the file must be
// pairs of a group code and a value up to "0 EOF", within DXF's line length,
// with counts that fit in the file; entities the import leaves out are counted.
#define NOMINMAX
#include "DxfScan.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "DxfTexts.h"

namespace dxf {

namespace {

// Entities whose text (group 1, and for an MTEXT the chunks of group 3 before
// it) becomes text elements.
bool ShowsText(const std::string& kind, int code) {
    return (code == 1 && (kind == "TEXT" || kind == "MTEXT" || kind == "ATTRIB")) || (code == 3 && kind == "MTEXT");
}

// Entities whose counts size arrays inside the reader.
bool HasCounts(const std::string& kind) {
    return kind == "LWPOLYLINE" || kind == "SPLINE" || kind == "LEADER" || kind == "HATCH" || kind == "MLINE";
}

}  // namespace

bool LineCursor::Next(std::string_view& line) {
    for (;;) {
        const char* from = m_bytes.data() + m_at;
        const char* stop = m_bytes.data() + m_have;
        // One pass to the first CR or LF.
        const char* e = from;
        while (e < stop && *e != '\n' && *e != '\r') ++e;
        size_t end = 1;  // the bytes of the line end
        // The CRs before a LF belong to its line end. A CR of a run already
        // found without a LF after it (before m_lone) ends its line alone.
        if (e < stop && *e == '\r' && static_cast<size_t>(e - m_bytes.data()) >= m_lone) {
            const char* f = e + 1;
            while (f < stop && *f == '\r') ++f;
            // A run of CRs at the end of the piece may go on in the next one.
            if (f == stop && !m_ended) {
                Refill();
                continue;
            }
            if (f < stop && *f == '\n')
                end = static_cast<size_t>(f - e) + 1;
            else
                m_lone = static_cast<size_t>(f - m_bytes.data());
        }
        if (e < stop) {
            line = std::string_view(from, static_cast<size_t>(e - from));
            m_at = static_cast<size_t>(e - m_bytes.data()) + end;
            ++m_number;
            return true;
        }
        if (m_ended) {
            if (from == stop) return false;
            line = std::string_view(from, static_cast<size_t>(stop - from));
            m_at = m_have;
            ++m_number;
            return true;
        }
        Refill();
    }
}

void LineCursor::Refill() {
    std::memmove(m_bytes.data(), m_bytes.data() + m_at, m_have - m_at);
    m_have -= m_at;
    m_at = 0;
    m_lone = 0;
    if (m_have == m_bytes.size()) m_bytes.resize(m_bytes.size() * 2);
    DWORD got = 0;
    if (!ReadFile(m_file, m_bytes.data() + m_have, static_cast<DWORD>(m_bytes.size() - m_have), &got, nullptr) ||
        got == 0)
        m_ended = true;
    m_have += got;
}

const std::set<std::string>& HandledEntities() {
    static const std::set<std::string> names = {
        "LINE",   "POINT", "CIRCLE", "ARC",    "ELLIPSE", "TEXT",   "MTEXT",  "LWPOLYLINE", "POLYLINE",
        "VERTEX", "SEQEND", "SPLINE", "INSERT", "ATTRIB",  "ATTDEF", "DIMENSION", "BLOCK", "ENDBLK", "ENDSEC"};
    return names;
}

std::string_view TextOf(std::string_view line) {
    const size_t nul = line.find('\0');
    return nul == std::string_view::npos ? line : line.substr(0, nul);
}

std::string Trimmed(std::string_view line) {
    line = TextOf(line);
    size_t a = 0, b = line.size();
    while (a < b && (line[a] == ' ' || line[a] == '\t')) ++a;
    while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t')) --b;
    return std::string(line.substr(a, b - a));
}

int GroupCode(std::string_view line) {
    // Most codes are digits with blanks before them.
    size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    if (at < line.size() && line.size() - at <= 4) {
        int code = 0;
        size_t i = at;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) code = code * 10 + (line[i] - '0');
        if (i == line.size()) return code <= 1071 ? code : -1;
    }
    const std::string text = Trimmed(line);
    if (text.empty() || text.size() > 9) return -1;
    char* stop = nullptr;
    const long code = strtol(text.c_str(), &stop, 10);
    return *stop || code < 0 || code > 1071 ? -1 : static_cast<int>(code);
}

bool Refuse(DxfFault& fault, int detail, size_t line, int message) {
    fault.message = message;
    fault.detail = detail;
    fault.line = line;
    return false;
}

bool Scan(const DxfFile& file, DxfScan& scan, DxfFault& fault) {
    LineCursor cursor(file.Handle());
    std::string_view codeLine, valueLine;
    // The count that reaches furthest, as the line it must fit in, and its own line:
    // the number of lines is known at the end.
    size_t furthest = 0, furthestAt = 0;
    std::map<std::string, int>& skipped = scan.skipped;
    std::string section, entity;
    bool sawEof = false, sawEntities = false;
    // The texts decide the code page of a file that names none; an MTEXT's
    // chunks are one text, as a pair of bytes may be split between two.
    TextCodePage texts;
    std::string text;
    while (cursor.Next(codeLine)) {
        if (cursor.Number() == 1 && codeLine.substr(0, 18) == "AutoCAD Binary DXF")
            return Refuse(fault, kTextBinaryDxf, 0, kTextFormatUnsupported);
        if (codeLine.size() > kDxfMaxLine) return Refuse(fault, kTextLineTooLong, cursor.Number());
        const int code = GroupCode(codeLine);
        if (code < 0) return Refuse(fault, kTextCodeNotANumber, cursor.Number());
        if (!cursor.Next(valueLine)) return Refuse(fault, kTextCodeWithoutValue, cursor.Number());
        const size_t line = cursor.Number();
        if (valueLine.size() > kDxfMaxLine) return Refuse(fault, kTextLineTooLong, line);
        if (code == 0 || code == 2 || (code >= 70 && code <= 99)) {
            const std::string value = Trimmed(valueLine);
            if (code == 0) {
                texts.Add(text);
                text.clear();
                entity = value;
                if (value == "EOF") {
                    sawEof = true;
                    break;
                }
                if (value == "ENDSEC") section.clear();
                if ((section == "ENTITIES" || section == "BLOCKS") && !HandledEntities().count(value)) ++skipped[value];
            } else if (code == 2 && entity == "SECTION") {
                section = value;
                scan.blocksAfterEntities = scan.blocksAfterEntities || (sawEntities && value == "BLOCKS");
                scan.tablesAfterEntities = scan.tablesAfterEntities || (sawEntities && value == "TABLES");
                sawEntities = sawEntities || value == "ENTITIES";
            } else if (code == 2 && entity == "LAYER" && section == "TABLES") {
                texts.Add(TextOf(valueLine));
            } else if (HasCounts(entity) && ((code >= 72 && code <= 79) || code >= 90)) {
                const long count = strtol(value.c_str(), nullptr, 10);
                if (count < 0) return Refuse(fault, kTextCountTooLarge, line);
                if (line + static_cast<size_t>(count) > furthest) {
                    furthest = line + static_cast<size_t>(count);
                    furthestAt = line;
                }
            }
        } else if (ShowsText(entity, code) && (section == "ENTITIES" || section == "BLOCKS")) {
            text += TextOf(valueLine);
        }
    }
    scan.textCodePage = texts.CodePage();
    while (cursor.Next(codeLine)) {
    }
    if (furthest > cursor.Number()) return Refuse(fault, kTextCountTooLarge, furthestAt);
    if (!sawEof) return Refuse(fault, kTextNoEndMark);
    if (!sawEntities) return Refuse(fault, kTextNoEntities);
    return true;
}

}  // namespace dxf
