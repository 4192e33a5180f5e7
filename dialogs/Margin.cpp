/*
 * Reads and writes margin pattern files. Load splits the bytes into lines and checks the header.
 * It then hands each non-blank line to ParseLine, which tests the fields with ReadNumber and
 * IsMarginValue. Save builds the header line and one FormatLine per pattern, then replaces the
 * target file. A refused line is only counted in m_refused, so the list never holds part of a
 * pattern.
 */
#include "dialogs/Margin.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "core/CsvParser.h"
#include "core/FileUtil.h"
#include "core/NumUtil.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"

namespace {

const char kHeader[] = "Kelvora Margin Data Ver.1.0";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The whole field as a number; false for an empty field or trailing text.
bool ReadNumber(const std::string& field, double& value) {
    if (field.empty()) return false;
    const char* begin = field.c_str();
    char* end = nullptr;
    // strtod skips leading white space and trailing white space is allowed after the number, so "
    // 1.5 " gives 1.5 while "1.5mm" or "x" is refused.
    value = strtod(begin, &end);
    if (end == begin) return false;
    while (*end && IsSpace(*end)) ++end;
    return *end == '\0';
}

}  // namespace

void CMarginData::Set(const char* name, const double* values) {
    if (name) m_name = name;
    for (int i = 0; i < kMarginValues; ++i) m_values[i] = values[i];
}

CMargin::CMargin() {
    m_path = GetUserLocalAppDataDir(true);
    // The separator is added only when it is missing, so a folder given with or without its final
    // backslash yields the same path.
    if (!m_path.empty() && m_path.back() != '\\') m_path += '\\';
    m_path += "margin.dat";
}

const char* CMargin::Header() { return kHeader; }

bool CMargin::IsMarginValue(double value) {
    // The 1e-8 test refuses a value such as 99.999999999, which is 100 in all but rounding;
    // infinities and NaN fail isfinite.
    auto ok = [](double v) { return std::isfinite(v) && v >= 0.0 && v < 100.0 && std::fabs(v - 100.0) >= 1e-8; };
    // The list shows and stores two decimals: 99.996 would come back as 100.
    return ok(value) && ok(std::round(value * 100.0) / 100.0);
}

int CMargin::ParseLine(const std::string& line, CMarginData& pattern) {
    CCsvParser fields(line.c_str());
    // Nine fields, the name and eight values; a line with one value too few or too many is refused
    // whole.
    if (fields.GetCount() != 1 + kMarginValues) return -1;
    const std::string& name = fields.GetAt(0);
    if (name.empty() || name.size() > kMarginNameBytes || name.find_first_of(",\"") != std::string::npos)
        return -1;
    double values[kMarginValues];
    for (int i = 0; i < kMarginValues; ++i)
        if (!ReadNumber(fields.GetAt(i + 1), values[i]) || !IsMarginValue(values[i])) return -1;
    pattern.Set(name.c_str(), values);
    return 0;
}

std::string CMargin::FormatLine(const CMarginData& pattern) {
    std::string line = pattern.m_name;
    for (double v : pattern.m_values) line += ", " + FormatDouble(v, 15, 1);
    return line;
}

int CMargin::Load(const char* path) {
    m_refused = 0;
    std::string bytes, error;
    if (!ReadWholeFile(path ? path : m_path, bytes, error) || bytes.empty()) return -1;
    // Lines end at LF; a CR before it belongs to the line end.
    std::vector<std::string> lines;
    std::vector<bool> ended;
    // Example: "H\r\nA,1\r\nB" gives the lines "H", "A,1" and "B" with ended true, true and false.
    // A final LF adds no empty last line, because pos then reaches the end of the bytes.
    for (size_t pos = 0; pos < bytes.size();) {
        size_t lf = bytes.find('\n', pos);
        const bool hasEnd = lf != std::string::npos;
        std::string line = bytes.substr(pos, (hasEnd ? lf : bytes.size()) - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        ended.push_back(hasEnd);
        pos = hasEnd ? lf + 1 : bytes.size();
    }
    // lines cannot be empty here because bytes is non-empty; white space after the header text is
    // ignored.
    std::string header = lines[0];
    while (!header.empty() && IsSpace(header.back())) header.pop_back();
    if (header != kHeader) return -2;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        bool blank = true;
        // Lines of only white space are skipped and are not counted as refused.
        for (char c : line) blank = blank && IsSpace(c);
        if (blank) continue;
        CMarginData pattern;
        // A line is taken only whole: within the line length and with its line end.
        if (line.size() > kMarginLineBytes || !ended[i] || ParseLine(line, pattern) != 0) {
            ++m_refused;
            continue;
        }
        // Load appends to m_list without clearing it, so two loads into one object give both
        // files' patterns.
        m_list.push_back(pattern);
    }
    return 0;
}

int CMargin::Save(const char* path) const {
    // Lines are always written with CR LF, whatever line ends the file was read with.
    std::string bytes = std::string(kHeader) + "\r\n";
    for (const CMarginData& pattern : m_list) bytes += FormatLine(pattern) + "\r\n";
    const std::string target = path ? path : m_path;
    // A read-only file stays as it is, as Windows keeps it when a file is moved over it.
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return -1;
    return WriteFileReplacing(target, bytes) ? 0 : -1;
}
