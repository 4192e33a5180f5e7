// The feeding of a scanned DXF file to dxflib: our own loop over the file's
// lines hands dxflib one checked group at a time, reads LINE entities itself
// and leaves out the records that nothing of reaches the drawing.
#define NOMINMAX
#include "DxfFeed.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <limits>
#include <streambuf>
#include <string>
#include <string_view>

#include "DxfScan.h"

namespace dxf {

namespace {

// The records (by the value of their "0" group) that dxflib is given: the
// sections, the layer table and the entities the import takes. dxflib keeps
// the groups of others in memory (the loops and edges of a hatch, ten times the
// bytes they take in the file), and nothing of them reaches the drawing.
bool ForDxflib(const std::string& record) {
    return HandledEntities().count(record) || record == "SECTION" || record == "EOF" || record == "TABLE" ||
           record == "ENDTAB" || record == "LAYER";
}

// One group at a time for dxflib's reader: the code line and the value line,
// each ended by LF and cut to what the reader's line buffer holds (longer
// values are texts and names that the drawing cuts shorter still).
class GroupBuffer : public std::streambuf {
public:
    void Set(std::string_view code, std::string_view value) {
        m_text.assign(Cut(code));
        m_text += '\n';
        m_text.append(Cut(value));
        m_text += '\n';
        setg(&m_text[0], &m_text[0], &m_text[0] + m_text.size());
    }

private:
    static std::string_view Cut(std::string_view line) { return line.substr(0, DL_DXF_MAXLINE - 1); }
    std::string m_text;
};

// A value of blanks only. dxflib reads no number from it and leaves its
// result unset: the coordinate would be whatever its stack held before.
bool Blank(std::string_view value) {
    for (char c : value)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Group codes of real numbers.
bool RealCode(int code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// A real number as dxflib reads it (a string stream, "," taken for ".", the
// number at the start of the text, 0 when there is none, the largest double
// beyond it), without its stream for the plain decimal numbers of most files.
double RealValue(DL_Dxf& dxf, const std::string& text) {
    if (Blank(text)) return 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    double value = 0;
    const auto read = std::from_chars(first, last, value);
    if (first < last && read.ec == std::errc() && read.ptr == last && std::isfinite(value) &&
        (value == 0 || std::fabs(value) >= std::numeric_limits<double>::min()))
        return value;
    return dxf.toReal(text);
}

// The groups of a LINE, read here instead of by dxflib: nearly every entity of
// a big drawing is a line, and dxflib reads each number of it through a string
// stream of its own. Only the usual groups are taken here, and of each code only
// the last, as dxflib keeps it: a line of any number of groups holds no more than
// one value per code. A line with a group beyond the usual ones (extended data,
// comments, codes that end an entity for dxflib) goes to dxflib.
class QuickLine {
public:
    void Start() { m_given = 0; }
    // False, keeping nothing, for a group beyond the usual ones.
    bool Take(int code, std::string_view value) {
        const int slot = Slot(code);
        if (slot < 0) return false;
        // What dxflib's line buffer holds of the value, up to a NUL byte.
        m_values[slot].assign(TextOf(value.substr(0, DL_DXF_MAXLINE - 1)));
        m_given |= 1u << slot;
        return true;
    }

    // The groups taken, the last of each code, for dxflib.
    template <class Give>
    void Replay(Give give) const {
        for (int k = 0; k < kSlots; ++k)
            if (Given(k)) give(kCodes[k], m_values[k]);
    }

    // The line with the values dxflib gives: the layer is "0", the colour
    // 256 (by layer) and the space the model's when not given.
    void Emit(DL_Dxf& dxf, Collector& to) const {
        double v[6];
        for (int k = 0; k < 6; ++k) v[k] = Given(kPoints + k) ? RealValue(dxf, m_values[kPoints + k]) : 0.0;
        static const std::string kLayerZero = "0";
        to.AddQuickLine(Given(kLayer) ? m_values[kLayer] : kLayerZero,
                        Given(kColor) ? static_cast<int>(strtol(m_values[kColor].c_str(), nullptr, 10)) : kByLayer,
                        Given(kSpace) && strtol(m_values[kSpace].c_str(), nullptr, 10) != 0,
                        DL_LineData(v[0], v[1], v[2], v[3], v[4], v[5]));
    }

private:
    // Codes that dxflib only stores for a line: layer, colour, the points (x, y,
    // z of the start, then of the end), handle, line type, thickness, line type
    // scale, visibility, space, subclass, extrusion, owner, line weight, true colour.
    static constexpr int kCodes[] = {8,  62, 10, 20, 30,  11,  21,  31,  5,   6,   39,
                                     48, 60, 67, 100, 210, 220, 230, 330, 370, 420};
    static constexpr int kSlots = static_cast<int>(std::size(kCodes));
    static constexpr int kLayer = 0, kColor = 1, kPoints = 2, kSpace = 13;
    static_assert(kCodes[kSpace] == 67, "the slot of the space");

    // The slot of a usual code, or -1.
    static int Slot(int code) {
        static const std::array<signed char, 421> slots = [] {
            std::array<signed char, 421> t;
            t.fill(-1);
            for (int k = 0; k < kSlots; ++k) t[kCodes[k]] = static_cast<signed char>(k);
            return t;
        }();
        return code >= 0 && code < static_cast<int>(slots.size()) ? slots[code] : -1;
    }
    bool Given(int slot) const { return (m_given >> slot) & 1u; }

    std::string m_values[kSlots];  // kept between lines, so their strings are reused
    uint32_t m_given = 0;          // a bit for each slot that holds a value
};

// A "0" group no reader knows: dxflib ends the entity it was reading and then
// waits for the next "0" group, while the module takes a line apart itself.
const char kReadHere[] = "KV_READ_HERE";

}  // namespace

void Feed(const DxfFile& file, DL_Dxf& dxf, Collector& to) {
    LineCursor cursor(file.Handle());
    std::string_view codeLine, valueLine;
    GroupBuffer group;
    std::istream stream(&group);
    // The code goes as its number (the code line itself may be gone, see below); a
    // blank real value goes as 0 (see Blank).
    auto give = [&](int code, std::string_view value) {
        char text[8];
        const char* end = std::to_chars(text, text + sizeof text, code).ptr;
        group.Set(std::string_view(text, static_cast<size_t>(end - text)),
                  RealCode(code) && Blank(TextOf(value)) ? "0" : value);
        if ((code == 1 || code == 3) && value.size() >= DL_DXF_MAXLINE) to.TextCut();
        stream.clear();
        dxf.readDxfGroups(stream, &to);
    };
    QuickLine line;
    bool inLine = false;   // the groups of a LINE are being taken
    bool waiting = false;  // dxflib's last group was kReadHere: it has nothing pending
    bool skipping = false;  // the groups of a record that dxflib is not given (ForDxflib)
    auto endLine = [&] {
        inLine = false;
        if (!waiting) give(0, kReadHere);  // the entity before the line comes first
        waiting = true;
        line.Emit(dxf, to);
    };
    while (cursor.Next(codeLine)) {
        // Read before the value line: reading that one may refill the cursor's
        // buffer, and then codeLine shows other bytes.
        const int code = GroupCode(codeLine);
        if (!cursor.Next(valueLine)) break;
        if (inLine) {
            if (code != 0) {
                // A group beyond the usual ones: dxflib reads the line, from the
                // groups taken so far on.
                if (!line.Take(code, valueLine)) {
                    inLine = false;
                    give(0, "LINE");
                    line.Replay(give);
                    give(code, valueLine);
                    waiting = false;
                }
                continue;
            }
            endLine();
        }
        if (code == 0 && TextOf(valueLine) == "LINE") {
            line.Start();
            inLine = true;
            skipping = false;
            continue;
        }
        std::string record;
        if (code == 0) {
            record = Trimmed(valueLine);
            skipping = !ForDxflib(record);
        }
        if (skipping) {
            if (!waiting) give(0, kReadHere);  // the entity before it ends
            waiting = true;
            continue;
        }
        give(code, valueLine);
        waiting = false;
        if (record == "EOF") break;
    }
    if (inLine) endLine();
}

}  // namespace dxf
