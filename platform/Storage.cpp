/*
 * Stores byte values as text values. EncodeStorageBytes writes each byte as two hex digits and a
 * blank, and DecodeStorageBytes reads them back. GetBytes first asks for the text's size, then
 * reads the text, decodes it and copies the bytes into the caller's buffer.
 */
#include "platform/Storage.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {
constexpr long kErrMoreData = 234;
constexpr long kErrInvalidData = 13;
}  // namespace

std::string EncodeStorageBytes(const void* bytes, unsigned long count) {
    static const char digits[] = "0123456789abcdef";
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::string text;
    text.reserve(count * 3);
    for (unsigned long i = 0; i < count; ++i) {
        text.push_back(digits[p[i] >> 4]);
        text.push_back(digits[p[i] & 0xF]);
        text.push_back(' ');
    }
    return text;
}

bool DecodeStorageBytes(const char* text, std::string& out) {
    out.clear();
    const char* p = text;
    while (*p) {
        while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        unsigned long value = 0;
        int digits = 0;
        while (*p && !isspace(static_cast<unsigned char>(*p))) {
            int c = tolower(static_cast<unsigned char>(*p));
            // Upper-case digits pass through tolower; any other character makes the whole text
            // invalid.
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            // A token longer than two digits keeps only its low byte: "1ff" gives 0xff.
            value = (value << 4) | static_cast<unsigned long>(d);
            ++digits;
            ++p;
        }
        if (digits) out.push_back(static_cast<char>(value & 0xFF));
    }
    return true;
}

long IStorge::SetBytes(const char* name, const void* bytes, unsigned long count) {
    return SetString(name, EncodeStorageBytes(bytes, count).c_str());
}

long IStorge::GetBytes(const char* name, void* buffer, unsigned long* size) {
    unsigned long need = 0;
    char probe[1] = {};
    long r = GetString(name, probe, &need);
    // The probe passes a size of 0 only to learn the needed length; 0 or 234 go on to the real
    // read, and any other error is returned.
    if (r != 0 && r != kErrMoreData) return r;
    // The zero-filled spare bytes end the text for the decoder.
    std::vector<char> text(need + 2, '\0');
    unsigned long got = static_cast<unsigned long>(text.size());
    r = GetString(name, text.data(), &got);
    if (r != 0) return r;
    std::string bytes;
    if (!DecodeStorageBytes(text.data(), bytes)) return kErrInvalidData;
    unsigned long room = size ? *size : 0;
    // The byte count is reported even when it does not fit, so the caller can size a buffer and
    // read again; a null size counts as a room of 0.
    if (size) *size = static_cast<unsigned long>(bytes.size());
    if (bytes.size() > room) return kErrMoreData;
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    return 0;
}
