// The check of a whole DXF file before anything is made, and what it shares
// with the feeding of the file to dxflib: the file's lines read a piece at a
// time, group codes, the text of a value line and the entities the import takes.
#pragma once
#include <windows.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "DxfReader.h"

namespace dxf {

// The lines of a file, read a piece at a time: a line ends at LF with any CRs
// before it (CR LF, and CR CR LF of a file written once more in text mode), or at
// a CR that no LF follows (files with CR line ends); a line break at the end makes
// no empty last line. A line longer than a piece makes the piece grow.
class LineCursor {
public:
    explicit LineCursor(HANDLE file) : m_file(file), m_bytes(kPiece) {}

    // The next line without its end; false after the last one. The line
    // before it may no longer be there (the buffer is refilled from its start).
    bool Next(std::string_view& line);
    // The number of the line Next gave last (the first is 1).
    size_t Number() const { return m_number; }

private:
    static constexpr size_t kPiece = 1 << 20;

    void Refill();

    HANDLE m_file;
    std::vector<char> m_bytes;
    size_t m_at = 0, m_have = 0;
    // The end of the last run of CRs that no LF follows: each CR before it is a line end.
    size_t m_lone = 0;
    size_t m_number = 0;
    bool m_ended = false;
};

// A line as text: a NUL byte ends it, as it ends a C string.
std::string_view TextOf(std::string_view line);

// The text of a line without the blanks around it.
std::string Trimmed(std::string_view line);

// A group code: a number 0..1071 alone on its line, or -1.
int GroupCode(std::string_view line);

// The entities the import takes, with the records that end blocks and sections.
const std::set<std::string>& HandledEntities();

// Fills the fault and returns false.
bool Refuse(DxfFault& fault, int detail, size_t line = 0, int message = kTextNotADrawing);

// Walks the group codes: the file must be pairs of a numeric code and a value
// ending in "0 EOF", no line longer than DXF allows, counts must fit in what is
// left of the file. Entities dxflib or the engine cannot take are counted by name.
bool Scan(const DxfFile& file, DxfScan& scan, DxfFault& fault);

}  // namespace dxf
