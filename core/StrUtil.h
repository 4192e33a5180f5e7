#pragma once
#include <cstddef>
#include <string>

// Small helpers for code page 932 text. Every scan of a name or path steps over
// double-byte characters as pairs, since a trail byte may equal '\\' or '"'.

// 1 when the byte (only its low 8 bits count) opens a double-byte character.
int IsSjisLeadByte(unsigned int byte);

// 0 when every character is a decimal digit (an empty text too), else -1.
int IsAllDigits(const char* text);

// Length of the longest prefix of text[0..length) that is no longer than limit
// bytes and does not end inside a double-byte character.
size_t SjisPrefixLength(const char* text, size_t length, size_t limit);

// Copies text into dest (size bytes, size > 0), cutting at a character boundary
// when it does not fit; dest is always terminated. Returns false when it was cut.
bool CopyTextBounded(char* dest, size_t size, const char* text);
bool CopyTextBounded(char* dest, size_t size, const std::string& text);

template <size_t N>
inline bool CopyTextBounded(char (&dest)[N], const char* text) {
    return CopyTextBounded(dest, N, text);
}
template <size_t N>
inline bool CopyTextBounded(char (&dest)[N], const std::string& text) {
    return CopyTextBounded(dest, N, text);
}

// Splits text at the first ch that is not a trail byte: head before it, tail
// after it. Without ch, head is the whole text, tail is empty and the result false.
bool SplitAtChar(const std::string& text, char ch, std::string& head, std::string& tail);
