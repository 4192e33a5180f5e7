// Texts of a DXF drawing: code pages, escapes and MTEXT formatting codes.
#define NOMINMAX
#include "DxfTexts.h"

#include <algorithm>

namespace dxf {

namespace {

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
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

std::string Narrow932(const std::u16string& w) {
    if (w.empty()) return std::string();
    const int n = WideCharToMultiByte(932, 0, reinterpret_cast<const WCHAR*>(w.data()), static_cast<int>(w.size()), nullptr, 0, "?", nullptr);
    std::string s(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0) WideCharToMultiByte(932, 0, reinterpret_cast<const WCHAR*>(w.data()), static_cast<int>(w.size()), &s[0], n, "?", nullptr);
    return s;
}

std::u16string DecodeEscapes(const std::u16string& in) {
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'\\' && i + 6 < in.size() + 1 && in.compare(i, 3, u"\\U+") == 0 && i + 7 <= in.size()) {
            int v = 0;
            bool ok = true;
            for (size_t k = i + 3; k < i + 7; ++k) {
                const int h = HexValue(in[k]);
                if (h < 0) ok = false;
                v = v * 16 + h;
            }
            if (ok) {
                out += static_cast<char16_t>(v);
                i += 6;
                continue;
            }
        }
        if (in[i] == u'%' && i + 2 < in.size() && in[i + 1] == u'%') {
            const char16_t c = static_cast<char16_t>(in[i + 2] >= u'A' && in[i + 2] <= u'Z' ? in[i + 2] + 32 : in[i + 2]);
            const char16_t* sub = nullptr;
            if (c == u'd') sub = u"\x00B0";
            else if (c == u'p') sub = u"\x00B1";
            else if (c == u'c') sub = u"\x2205";
            else if (c == u'%') sub = u"%";
            else if (c == u'u' || c == u'o') sub = u"";
            if (sub) {
                out += sub;
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

std::vector<std::u16string> MTextLines(const std::u16string& in) {
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c == u'{' || c == u'}') continue;
        if (c == u'\n') {
            lines.emplace_back();
            continue;
        }
        if (c != u'\\' || i + 1 >= in.size()) {
            lines.back() += c;
            continue;
        }
        const char16_t k = in[++i];
        switch (k) {
        case u'P': lines.emplace_back(); break;
        case u'~': lines.back() += u' '; break;
        case u'\\': case u'{': case u'}': lines.back() += k; break;
        case u'u': case u'l': case u'O': case u'o': case u'K': case u'k': break;
        case u'S': {  // stacked fraction up to ';'
            size_t end = in.find(u';', i);
            if (end == std::u16string::npos) end = in.size();
            for (size_t j = i + 1; j < end; ++j) lines.back() += (in[j] == u'^' || in[j] == u'#') ? u'/' : in[j];
            i = end;
            break;
        }
        default: {  // \f \H \W \Q \T \A \C \c \p ...: a value up to ';'
            const size_t end = in.find(u';', i);
            i = end == std::u16string::npos ? in.size() : end;
            break;
        }
        }
    }
    return lines;
}

}  // namespace dxf
