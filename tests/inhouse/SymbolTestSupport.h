#pragma once
// Small helpers for the symbol tests: fixture files and parsed symbols.
#include "common/TestCommon.h"

#include "inhouse/SymbolParser.h"

#include <memory>
#include <string>

namespace symboltest {

// Parses the text as a symbol file (written to a file and read back).
struct Parsed {
    std::unique_ptr<SymbolDef> def = std::make_unique<SymbolDef>();
    SymbolParam params[kSymbolParamCount] = {};
    int lineCount = 0;
    int result = 0;
};

inline std::unique_ptr<Parsed> ParseText(const testutil::TempDir& dir, const std::string& text,
                                         const std::string& name = "sym.txt") {
    auto p = std::make_unique<Parsed>();
    testutil::WriteFileBytes(dir.File(name), text);
    SymbolLines lines;
    p->lineCount = ReadSymbolFile(dir.File(name).c_str(), lines);
    p->result = ParseSymbolDef(lines, p->lineCount, 1, p->params, p->def.get());
    return p;
}

}  // namespace symboltest
