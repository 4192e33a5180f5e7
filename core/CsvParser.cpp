#include "core/CsvParser.h"

#include "core/StrUtil.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Blanks off both ends, then double quotes off both ends. No trail byte of a
// double-byte character is a blank or a quote, so the ends are tested as bytes.
std::string FinishField(const std::string& field) {
    size_t begin = 0, end = field.size();
    while (begin < end && IsBlank(field[begin])) ++begin;
    while (end > begin && IsBlank(field[end - 1])) --end;
    while (begin < end && field[begin] == '"') ++begin;
    while (end > begin && field[end - 1] == '"') --end;
    return field.substr(begin, end - begin);
}

}  // namespace

CCsvParser::CCsvParser() = default;

CCsvParser::CCsvParser(const char* line) { Parse(line ? line : ""); }

CCsvParser::~CCsvParser() = default;

int CCsvParser::Parse(std::string line) {
    clear();
    std::string field;
    bool quoted = false;
    // Single-byte backslashes at the end of the field; a 0x5C that is the second
    // byte of a double-byte character never escapes a quote.
    size_t backslashes = 0;
    const size_t n = line.size();
    for (size_t p = 0; p < n; ++p) {
        char c = line[p];
        if (IsSjisLeadByte(static_cast<unsigned char>(c)) && p + 1 < n) {
            field += c;
            field += line[++p];
            backslashes = 0;
            continue;
        }
        if (c == '"') {
            if (!quoted && p + 1 < n && line.find('"', p + 1) == std::string::npos) {
                field += c;  // a lone opening quote is an ordinary character
            } else if (backslashes > 0) {
                field.erase(field.size() - backslashes);
                field += c;
            } else {
                quoted = !quoted;
                field += c;
            }
            backslashes = 0;
        } else if (c == ',' && !quoted) {
            push_back(FinishField(field));
            field.clear();
            backslashes = 0;
        } else {
            field += c;
            backslashes = c == '\\' ? backslashes + 1 : 0;
        }
    }
    push_back(FinishField(field));
    return 0;
}
