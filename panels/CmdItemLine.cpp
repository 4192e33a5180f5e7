/*
 * Splits a command item line into its CSV fields, then checks and cuts the pieces: the id field
 * becomes a command number, and captions and tooltips are shortened by bytes without splitting a
 * code page 932 character.
 */
#include "panels/CmdItemLine.h"

#include <cstdlib>

#include "core/CsvParser.h"

#include <windows.h>

CmdItemLine ParseCmdItemLine(const char* text) {
    CCsvParser parser(text ? text : "");
    CmdItemLine line;
    line.fields = parser.GetCount();
    if (line.fields > 0) line.caption = parser.GetAt(0);
    if (line.fields > 1) line.idText = parser.GetAt(1);
    if (line.fields > 2) line.third = parser.GetAt(2);
    return line;
}

bool ParseCommandId(const std::string& text, int& id) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    size_t last = text.find_last_not_of(" \t");
    std::string digits = text.substr(first, last - first + 1);
    // Five digits at most keeps strtol far from overflow; " 00042 " gives 42, while "0", "70000"
    // and "1 2" are refused.
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    long value = std::strtol(digits.c_str(), nullptr, 10);
    if (value < 1 || value > 65535) return false;
    id = static_cast<int>(value);
    return true;
}

std::string CutForDisplay(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = 0;
    while (end < text.size()) {
        // A lead byte in the last position counts alone. With maxBytes 5, "ab" and then two
        // double-byte characters, end goes 1, 2, 4 and stops, because the next step would reach 6.
        size_t step = IsDBCSLeadByteEx(932, static_cast<BYTE>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + step > maxBytes) break;
        end += step;
    }
    return text.substr(0, end);
}
