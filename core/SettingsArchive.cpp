/*
 * Converts settings text between code page 932, wide strings and UTF-8, writes doubles as text,
 * and wraps Boost wide XML archives so settings become whole-file byte strings and back. Writing
 * runs the caller's writer on a headerless archive and adds the XML header and closing tag itself.
 * Reading drops a byte order mark, converts strictly from UTF-8, lets the archive read its own
 * header, runs the caller's reader, then checks that only the closing tag is left. Archive
 * exceptions come back as false plus error text.
 */
#include "core/SettingsArchive.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <exception>
#include <iterator>
#include <sstream>

namespace settings_archive {

namespace {

// Written by hand because the output archive is opened with no_header, while the input archive
// reads these lines itself, so they must stay in the form it expects.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE boost_serialization>\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"5\">\n";
const char kTrailer[] = "</boost_serialization>\n";
const wchar_t kEndTag[] = L"</boost_serialization>";

// UTF-16 <-> wchar_t strings, unit by unit.
std::wstring Widen16(const std::u16string& in) { return std::wstring(in.begin(), in.end()); }
std::u16string Narrow16(const std::wstring& in) {
    std::u16string out;
    out.reserve(in.size());
    // Units above 0xFFFF do not fit in one UTF-16 unit and become '?'; no surrogate pair is built.
    for (wchar_t c : in) out.push_back(c > 0xFFFF ? u'?' : static_cast<char16_t>(c));
    return out;
}

bool MultiToUtf16(UINT codePage, DWORD flags, const std::string& in, std::u16string& out) {
    out.clear();
    if (in.empty()) return true;
    // The first call only sizes the result; the second fills it and must produce the same count.
    int n = MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
    if (n <= 0) return false;
    out.resize(n);
    return MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()),
                               reinterpret_cast<WCHAR*>(&out[0]), n) == n;
}

std::string Utf16ToMulti(UINT codePage, const std::u16string& in) {
    if (in.empty()) return std::string();
    const WCHAR* src = reinterpret_cast<const WCHAR*>(in.data());
    int n = WideCharToMultiByte(codePage, 0, src, static_cast<int>(in.size()), nullptr, 0, nullptr,
                                nullptr);
    if (n <= 0) return std::string();
    std::string out(n, '\0');
    WideCharToMultiByte(codePage, 0, src, static_cast<int>(in.size()), &out[0], n, nullptr, nullptr);
    return out;
}

}  // namespace

std::wstring WidenCp932(const std::string& text) {
    std::u16string wide;
    MultiToUtf16(932, 0, text, wide);
    return Widen16(wide);
}

std::string NarrowCp932(const std::wstring& text) { return Utf16ToMulti(932, Narrow16(text)); }

std::wstring FormatDouble17(double value) {
    wchar_t buf[64];
    // Seventeen significant digits let any double read back to the same value, e.g. 0.1 is written
    // as 0.10000000000000001.
    std::swprintf(buf, sizeof buf / sizeof buf[0], L"%.17g", value);
    return buf;
}

double ParseDoubleText(const std::wstring& text) {
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    double v = std::wcstod(begin, &end);
    while (end && (*end == L' ' || *end == L'\t' || *end == L'\r' || *end == L'\n')) ++end;
    if (end == begin || !end || *end != L'\0')
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
    return v;
}

bool WriteArchiveBytes(const std::function<void(boost::archive::xml_woarchive&)>& writer,
                       std::string& bytes, std::string& error) {
    std::wostringstream body;
    try {
        // Scoped to the try block so the archive is destroyed, and anything its destructor writes
        // is in body, before str() is taken.
        boost::archive::xml_woarchive ar(body, boost::archive::no_header);
        writer(ar);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    std::wstring text = body.str();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    bytes = kHeader;
    bytes += Utf16ToMulti(CP_UTF8, Narrow16(text));
    bytes += "\n";
    bytes += kTrailer;
    return true;
}

bool ReadArchiveBytes(const std::string& bytes,
                      const std::function<void(boost::archive::xml_wiarchive&)>& reader,
                      std::string& error) {
    std::string utf8 = bytes;
    // A leading UTF-8 byte order mark is dropped before the conversion.
    if (utf8.size() >= 3 && utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) utf8.erase(0, 3);
    std::u16string wide;
    // MB_ERR_INVALID_CHARS makes any malformed UTF-8 sequence fail the whole read instead of being
    // replaced.
    if (!MultiToUtf16(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, wide)) {
        error = "invalid UTF-8";
        return false;
    }
    std::wistringstream in(Widen16(wide));
    try {
        boost::archive::xml_wiarchive ar(in);
        reader(ar);
        // The archive reads its end tag in its destructor, where a failure
        // cannot be reported: what follows the values is checked here, and the
        // destructor is left nothing but a good end tag to read.
        std::wstring rest{std::istreambuf_iterator<wchar_t>(in), std::istreambuf_iterator<wchar_t>()};
        const size_t first = rest.find_first_not_of(L" \t\r\n");
        const size_t last = rest.find_last_not_of(L" \t\r\n");
        const bool ended = first != std::wstring::npos &&
                           rest.compare(first, last + 1 - first, kEndTag) == 0;
        // Reset before the throw, so even when the check fails the destructor run during unwinding
        // finds the end tag.
        in.clear();
        in.str(kEndTag);
        if (!ended) throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace settings_archive
