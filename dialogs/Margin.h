#pragma once
// Margin patterns: a named set of eight paper margins in millimetres, and the
// list of them read from and written to a margin file ("margin.dat" in the user
// settings folder, or an exchange file ".mgn"). The file is code page 932 text:
// the header line, then one line per pattern "name, v1, ..., v8", each ending
// in CR LF (bare LF reads the same).
#include <string>
#include <vector>

constexpr int kMarginValues = 8;         // landscape top, bottom, left, right; portrait the same
constexpr size_t kMarginNameBytes = 30;  // the longest name a pattern takes
constexpr size_t kMarginLineBytes = 1022;

class CMarginData {
public:
    virtual ~CMarginData() = default;
    // Sets the name (when one is given) and the eight values.
    void Set(const char* name, const double* values);

    std::string m_name;
    double m_values[kMarginValues] = {};
};

class CMargin {
public:
    // The list of "margin.dat" in the user settings folder (created when missing).
    CMargin();
    virtual ~CMargin() = default;

    // Appends the patterns of the file (the object's own path for none): 0 read,
    // -1 the file cannot be opened, cannot be read or is empty, -2 the first line
    // is not the header. Lines that give no whole pattern are refused and counted
    // in m_refused, never taken.
    int Load(const char* path = nullptr);
    // Writes the list (to the object's own path for none) through a temporary
    // file, so that a failed write leaves the previous file as it was: 0 written,
    // -1 not.
    int Save(const char* path = nullptr) const;

    // 0 when the line (without its line end) gives a pattern: exactly nine fields,
    // a name of 1..30 bytes without a comma or a double quote, and eight numbers
    // that are margins (0 <= v < 100, also after rounding to two decimals); else -1.
    static int ParseLine(const std::string& line, CMarginData& pattern);
    // "name, v1, ..., v8" with each value as FormatDouble(v, 15, 1) gives it.
    static std::string FormatLine(const CMarginData& pattern);
    // The header line of every margin file.
    static const char* Header();
    // Whether a margin value passes the rule, without telling anyone.
    static bool IsMarginValue(double value);

    std::string m_path;
    std::vector<CMarginData> m_list;
    int m_refused = 0;  // lines the last Load refused
};
