// Texts of a DXF drawing: code pages, escapes and MTEXT formatting codes.
#define NOMINMAX
#include "DxfTexts.h"

#include <algorithm>

namespace dxf {

namespace {

const char16_t kPhi = u'\x03C6';
// What bytes of no character become, and what a character the drawing lacks goes
// to on its way to "?".
const char16_t kNoCharacter = u'\xFFFD';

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

// Texts of a file that names no code page: how their bytes read.

bool BeyondAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Every byte beyond ASCII is a character of code page 932 of its own: a
// half-width katakana (0xA1..0xDF), or the lead byte of a pair the code page
// maps, and not to the private use area (the pairs of leads 0xF0..0xF9 are
// characters a user defined). 0x80, 0xA0 and 0xFD..0xFF lead nothing.
bool Reads932(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const BYTE b = static_cast<BYTE>(s[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) continue;
        if (i + 1 == s.size() || !IsDBCSLeadByteEx(932, b)) return false;
        WCHAR w[2];
        if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, s.data() + i, 2, w, 2) != 1) return false;
        if (w[0] >= 0xE000 && w[0] <= 0xF8FF) return false;
        ++i;
    }
    return true;
}

// No byte is one that code page 1252 leaves without a character.
bool Reads1252(std::string_view s) {
    for (char c : s) {
        const BYTE b = static_cast<BYTE>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return false;
    }
    return true;
}

bool AsciiLetter(BYTE b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// Read in code page 1252, every byte beyond ASCII is a letter of Latin-1 in a
// word (an ASCII letter before or after it), or one of the signs ° ± ² ³ µ and
// the diameter Ø ø among ASCII characters. A text that reads in code page 932 as well reads as
// words of a Latin language then ("commun\xE9ment" is a kanji in 932); a
// Japanese text read in code page 1252 is signs and letters out of words.
bool LatinWords(std::string_view s) {
    auto at = [&s](size_t i) { return i < s.size() ? static_cast<BYTE>(s[i]) : BYTE(0); };
    for (size_t i = 0; i < s.size(); ++i) {
        const BYTE b = at(i);
        if (b < 0x80) continue;
        const BYTE before = i > 0 ? at(i - 1) : 0, after = at(i + 1);
        const bool letter = b >= 0xC0 && b != 0xD7 && b != 0xF7;
        const bool sign = b == 0xB0 || b == 0xB1 || b == 0xB2 || b == 0xB3 || b == 0xB5 || b == 0xD8 || b == 0xF8;
        if (letter && (AsciiLetter(before) || AsciiLetter(after))) continue;
        if (sign && before < 0x80 && after < 0x80) continue;
        return false;
    }
    return true;
}

}  // namespace

std::u16string Widen(const std::string& s, UINT codePage) {
    if (s.empty()) return std::u16string();
    if (codePage != CP_UTF8 && !IsValidCodePage(codePage)) codePage = 1252;
    const int size = static_cast<int>(s.size());
    // UTF-8 is read by its own rules, one U+FFFD for each byte of no character.
    const DWORD flags = codePage == CP_UTF8 ? 0 : MB_ERR_INVALID_CHARS;
    const int n = MultiByteToWideChar(codePage, flags, s.data(), size, nullptr, 0);
    if (n > 0) {
        std::u16string w(static_cast<size_t>(n), u'\0');
        MultiByteToWideChar(codePage, flags, s.data(), size, reinterpret_cast<WCHAR*>(&w[0]), n);
        return w;
    }
    // Some bytes make no character: one at a time. A double-byte code page
    // maps a pair it lacks to one default character, and the byte after the
    // lead byte, a letter say, would go with it.
    std::u16string w;
    w.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const bool pair = i + 1 < s.size() && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(s[i]));
        WCHAR c[2];
        if (pair && MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, s.data() + i, 2, c, 2) == 1) {
            w += static_cast<char16_t>(c[0]);
            ++i;
        } else if (!pair && MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, s.data() + i, 1, c, 2) == 1) {
            w += static_cast<char16_t>(c[0]);
        } else {
            w += kNoCharacter;
        }
    }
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
            w += kNoCharacter;  // one character, which the code page lacks
            ++i;
        } else if (in[i] >= 0x80 && in[i] <= 0x9F) {
            w += kNoCharacter;  // a control character, which a drawing's text does not show
        } else {
            w += in[i];
        }
    }
    const WCHAR* text = reinterpret_cast<const WCHAR*>(w.data());
    const int size = static_cast<int>(w.size());
    // Without a best fit: a character the code page lacks becomes "?", not
    // a look-alike (u for ü), so that it is counted.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int n = WideCharToMultiByte(932, flags, text, size, nullptr, 0, "?", nullptr);
    std::string s(static_cast<size_t>(std::max(n, 0)), '\0');
    BOOL usedDefault = FALSE;
    if (n > 0) WideCharToMultiByte(932, flags, text, size, &s[0], n, "?", &usedDefault);
    if (lost) *lost = usedDefault != FALSE;
    return s;
}

void TextCodePage::Add(std::string_view raw) {
    if (!BeyondAscii(raw)) return;
    const bool japanese = Reads932(raw), latin = Reads1252(raw);
    if (japanese && !(latin && LatinWords(raw)))
        ++m_japanese;
    else if (latin)
        ++m_latin;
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
