// Texts of a DXF drawing: from the file's code page (or UTF-8) to UTF-16 and on
// to code page 932, the \U+XXXX escapes and %% codes, and the paragraphs of an
// MTEXT without its formatting codes.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace dxf {

// The text in UTF-16; a code page that cannot be read falls back to 1252.
std::u16string Widen(const std::string& s, UINT codePage);

// The text in code page 932 ("?" for what it lacks).
std::string Narrow932(const std::u16string& w);

// \U+XXXX escapes and the %% codes of a DXF text.
std::u16string DecodeEscapes(const std::u16string& in);

// The paragraphs of an MTEXT, its formatting codes taken out.
std::vector<std::u16string> MTextLines(const std::u16string& in);

}  // namespace dxf
