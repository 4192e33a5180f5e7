// Texts of a DXF drawing: code pages, escapes and MTEXT formatting codes.
#define NOMINMAX
#include "DxfTexts.h"

#include <algorithm>

namespace dxf {

namespace {

const char16_t kPhi = u'\x03C6';

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool IsDiameter(char16_t c) { return c == u'\x00D8' || c == u'\x00F8' || c == u'\x2205' || c == u'\x2300'; }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// The value of the four hex digits at in[at], or -1.
int Hex4(const std::u16string& in, size_t at) {
    if (at + 4 > in.size()) return -1;
    int v = 0;
    for (size_t k = at; k < at + 4; ++k) {
        const int h = HexValue(in[k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

// A \U+XXXX escape at in[i]: its character goes to out, and i to its last digit.
bool UnicodeEscape(const std::u16string& in, size_t& i, std::u16string& out) {
    if (in.compare(i, 3, u"\\U+") != 0) return false;
    const int v = Hex4(in, i + 3);
    if (v < 0) return false;
    out += static_cast<char16_t>(v);
    i += 6;
    return true;
}

// The double-byte code page that the digit of a \M+ escape names, or 0.
UINT EscapeCodePage(char16_t n) {
    switch (n) {
    case u'1': return 932;   // Japanese
    case u'2': return 950;   // Traditional Chinese
    case u'3': return 949;   // Korean
    case u'4': return 1361;  // Johab
    case u'5': return 936;   // Simplified Chinese
    default: return 0;
    }
}

// A \M+nXXXX escape at in[i], a character of a double-byte code page that the
// file's own lacks: n names the code page, XXXX its two bytes, lead byte first.
// Its character goes to out, and i to its last digit; bytes that are no
// character of the code page make no escape.
bool MultiByteEscape(const std::u16string& in, size_t& i, std::u16string& out) {
    if (i + 8 > in.size() || in.compare(i, 3, u"\\M+") != 0) return false;
    const UINT codePage = EscapeCodePage(in[i + 3]);
    const int v = Hex4(in, i + 4);
    if (codePage == 0 || v < 0) return false;
    const char bytes[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    if (!IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[0]))) return false;
    WCHAR w[2];
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, 2, w, 2) != 1) return false;
    out += static_cast<char16_t>(w[0]);
    i += 7;
    return true;
}

// A %% code at in[i]: what it shows goes to out, and i to its letter. %%u and
// %%o switch underline and overline, which show nothing here.
bool PercentCode(const std::u16string& in, size_t& i, std::u16string& out) {
    if (i + 2 >= in.size() || in[i] != u'%' || in[i + 1] != u'%') return false;
    switch (in[i + 2]) {
    case u'c': case u'C': out += kPhi; break;
    case u'd': case u'D': out += u'\x00B0'; break;
    case u'p': case u'P': out += u'\x00B1'; break;
    case u'%': out += u'%'; break;
    case u'u': case u'U': case u'o': case u'O': break;
    default: return false;
    }
    i += 2;
    return true;
}

// Any escape at in[i], a character's (\U+, \M+) or a %% code: what it shows
// goes to out, and i to its last character.
bool Escape(const std::u16string& in, size_t& i, std::u16string& out) {
    return UnicodeEscape(in, i, out) || MultiByteEscape(in, i, out) || PercentCode(in, i, out);
}

// The stacked text of an MTEXT (the groups after \S up to ';', from in[i]) as
// it reads on one line: a/b and a#b (fractions) as a/b, a^b (one above the
// other, as tolerances, or a power alone) as "a b". Returns the index of its ';'.
size_t Stacked(const std::u16string& in, size_t i, std::u16string& out) {
    std::u16string part[2];
    char16_t split = 0;
    for (; i < in.size() && in[i] != u';'; ++i) {
        char16_t c = in[i];
        if (c == u'\\' && i + 1 < in.size() && (in[i + 1] == u'/' || in[i + 1] == u'#' || in[i + 1] == u'^' ||
                                               in[i + 1] == u';' || in[i + 1] == u'\\')) {
            c = in[++i];
        } else if (!split && (c == u'/' || c == u'#' || c == u'^')) {
            split = c;
            continue;
        }
        part[split ? 1 : 0] += c;
    }
    out += DecodeEscapes(part[0]);
    if (split == u'/' || split == u'#') out += u'/';
    if (split == u'^' && !part[0].empty() && !part[1].empty()) out += u' ';
    out += DecodeEscapes(part[1]);
    return i;
}

}  // namespace

std::u16string Widen(const std::string& s, UINT codePage) {
    if (s.empty()) return std::u16string();
    int n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) {
        codePage = 1252;
        n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    }
    std::u16string w(static_cast<size_t>(std::max(n, 0)), u'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), reinterpret_cast<WCHAR*>(&w[0]), n);
    return w;
}

std::string Narrow932(const std::u16string& in, bool* lost) {
    if (lost) *lost = false;
    if (in.empty()) return std::string();
    std::u16string w;
    w.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (IsDiameter(in[i])) {
            w += kPhi;
        } else if (IsHighSurrogate(in[i]) && i + 1 < in.size() && IsLowSurrogate(in[i + 1])) {
            w += u'\xFFFD';  // one character, which the code page lacks
            ++i;
        } else {
            w += in[i];
        }
    }
    const WCHAR* text = reinterpret_cast<const WCHAR*>(w.data());
    const int size = static_cast<int>(w.size());
    const int n = WideCharToMultiByte(932, 0, text, size, nullptr, 0, "?", nullptr);
    std::string s(static_cast<size_t>(std::max(n, 0)), '\0');
    BOOL usedDefault = FALSE;
    if (n > 0) WideCharToMultiByte(932, 0, text, size, &s[0], n, "?", &usedDefault);
    if (lost) *lost = usedDefault != FALSE;
    return s;
}

size_t Fit932(const std::string& s, size_t most) {
    if (s.size() <= most) return s.size();
    size_t end = 0;
    while (end < s.size()) {
        const size_t n = IsDBCSLeadByteEx(932, static_cast<BYTE>(s[end])) && end + 1 < s.size() ? 2 : 1;
        if (end + n > most) break;
        end += n;
    }
    return end;
}

std::u16string DecodeEscapes(const std::u16string& in) {
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i)
        if (!Escape(in, i, out)) out += in[i];
    return out;
}

std::vector<std::u16string> MTextLines(const std::u16string& in) {
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c == u'{' || c == u'}') continue;  // groups of formatting
        if (c == u'\n') {
            lines.emplace_back();
            continue;
        }
        if (Escape(in, i, lines.back())) continue;
        if (c != u'\\' || i + 1 == in.size()) {
            lines.back() += c;
            continue;
        }
        switch (in[i + 1]) {
        case u'P':  // paragraph
        case u'N':  // column
        case u'X':  // a dimension's text below its line
            lines.emplace_back();
            break;
        case u'~': lines.back() += u' '; break;
        case u'\\': case u'{': case u'}': lines.back() += in[i + 1]; break;
        case u'L': case u'l': case u'O': case u'o': case u'K': case u'k': break;  // under, over, through lines
        case u'S': i = Stacked(in, i + 2, lines.back()); continue;
        case u'A': case u'C': case u'c': case u'F': case u'f': case u'H': case u'Q': case u'T': case u'W': case u'p': {
            const size_t end = in.find(u';', i);  // a value up to ';'
            i = end == std::u16string::npos ? in.size() : end;
            continue;
        }
        default:  // not a code: the backslash shows, and what follows is read on
            lines.back() += c;
            continue;
        }
        ++i;
    }
    return lines;
}

}  // namespace dxf
