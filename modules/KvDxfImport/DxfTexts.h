// Texts of a DXF drawing: from the file's code page (or UTF-8) to UTF-16 and on
// to code page 932, the \U+XXXX and \M+nXXXX escapes and %% codes, and the
// paragraphs of an MTEXT without its formatting codes.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace dxf {

// The text in UTF-16; a code page that cannot be read falls back to 1252.
// Bytes that the code page maps to no character become U+FFFD, each on its own:
// a lead byte whose pair is no character leaves the byte after it to be read
// as what it is.
std::u16string Widen(const std::string& s, UINT codePage);

// The text in code page 932. The diameter signs (Ø ø ⌀ ∅), which the code page
// lacks, become φ as Japanese drawings write it; "?" stands for any other
// character it lacks (one for a character beyond UTF-16's first plane, and
// for a control character of 0x80..0x9F), never a look-alike of it (ü stays no
// u), and *lost is then set.
std::string Narrow932(const std::u16string& w, bool* lost = nullptr);

// The code page of the texts of a file that names none: code page 932 when its
// texts read as Japanese, ANSI_1252 when more of them read as Latin-1 than as
// Japanese. Each text with bytes beyond ASCII counts once.
class TextCodePage {
public:
    void Add(std::string_view raw);
    UINT CodePage() const { return m_latin > m_japanese ? 1252 : 932; }

private:
    size_t m_japanese = 0, m_latin = 0;
};

// The longest start of a code page 932 text of at most `most` bytes that ends
// between two characters.
size_t Fit932(const std::string& s, size_t most);

// The escapes of a character (\U+XXXX by its code, \M+nXXXX by its bytes in a
// double-byte code page) and the %% codes of a DXF text. An escape that names
// no character stays as it is written.
std::u16string DecodeEscapes(const std::u16string& in);

// The paragraphs of an MTEXT as they show, its formatting codes taken out and
// its escapes and %% codes decoded.
std::vector<std::u16string> MTextLines(const std::u16string& in);

}  // namespace dxf
