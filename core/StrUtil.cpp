/*
 * Byte-level helpers for code page 932 text that treat a lead byte and the byte after it as one
 * character when measuring, cutting and splitting.
 */
#include "core/StrUtil.h"

#include <cstring>

int IsSjisLeadByte(unsigned int byte) {
    unsigned int b = byte & 0xFF;
    return ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 1 : 0;
}

int IsAllDigits(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
    }
    return 0;
}

size_t SjisPrefixLength(const char* text, size_t length, size_t limit) {
    // E.g. three bytes with a lead byte at index 1 and limit 2: index 0 is taken, the pair at 1
    // would pass the limit, so the result is 1. A lead byte in the last position counts as a
    // single byte.
    if (length <= limit) return length;
    size_t pos = 0;
    while (pos < limit) {
        size_t step = (IsSjisLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < length) ? 2 : 1;
        if (pos + step > limit) break;
        pos += step;
    }
    return pos;
}

bool CopyTextBounded(char* dest, size_t size, const char* text) {
    if (size == 0) return false;
    // A null text gives length 0, so SjisPrefixLength returns 0 without reading it, dest becomes
    // empty and the result is true.
    size_t length = text ? std::strlen(text) : 0;
    size_t keep = SjisPrefixLength(text, length, size - 1);
    if (keep) std::memcpy(dest, text, keep);
    dest[keep] = '\0';
    return keep == length;
}

bool CopyTextBounded(char* dest, size_t size, const std::string& text) {
    if (size == 0) return false;
    size_t keep = SjisPrefixLength(text.data(), text.size(), size - 1);
    if (keep) std::memcpy(dest, text.data(), keep);
    dest[keep] = '\0';
    return keep == text.size();
}

bool SplitAtChar(const std::string& text, char ch, std::string& head, std::string& tail) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A lead byte in the last position is compared with ch itself.
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (text[i] == ch) {
            head = text.substr(0, i);
            tail = text.substr(i + 1);
            return true;
        }
    }
    head = text;
    tail.clear();
    return false;
}
