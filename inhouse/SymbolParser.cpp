/*
 * Reads symbol files into fixed line tables and parses them into SymbolDef records, evaluating
 * numeric fields as arithmetic expressions over the letter parameters A to T. A field's text first
 * goes through SubstituteParameters, which replaces each letter with its value in parentheses. It
 * then goes through a recursive-descent evaluator that handles plus, minus, times, divide, unary
 * minus and parentheses. Parameters take effect in file order, so a figure or position line sees
 * only the parameter lines above it. Problems that still leave a usable symbol clear a success
 * flag instead of stopping the parse.
 */
#include "inhouse/SymbolParser.h"

#include "core/StrUtil.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace {

// A symbol file is a few kilobytes; anything past this is not a symbol.
constexpr DWORD kMaxSymbolFileBytes = 4u << 20;

bool ReadWholeFile(const char* path, std::string& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) != 0;
    if (ok) {
        // Files over 4 MB are read only up to that size; an empty file succeeds with no bytes.
        const DWORD want = size.QuadPart > kMaxSymbolFileBytes ? kMaxSymbolFileBytes
                                                                : static_cast<DWORD>(size.QuadPart);
        bytes.resize(want);
        DWORD got = 0;
        // A single ReadFile call; bytes keeps only what was actually read, or nothing on failure.
        ok = want == 0 || ReadFile(file, &bytes[0], want, &got, nullptr) != 0;
        bytes.resize(ok ? got : 0);
    }
    CloseHandle(file);
    return ok;
}

// The recursive-descent evaluator over one substituted text.
class Evaluator {
public:
    // Each evaluation resets the shared state's error and points the cursor at the text's start.
    Evaluator(const char* text, SymbolEvalState& state) : m_state(state) {
        m_state.start = text;
        m_state.cursor = text;
        m_state.error = 0;
    }

    // Terms are combined left to right, so 8 - 3 - 2 gives 3; parsing stops at the first character
    // that is not an operator, and any text after it is left unread.
    double Expression() {
        double value = Term();
        for (;;) {
            SkipBlanks();
            const char op = *m_state.cursor;
            if (op != '+' && op != '-')
                return value;
            ++m_state.cursor;
            const double rhs = Term();
            value = op == '+' ? value + rhs : value - rhs;
        }
    }

private:
    // Multiplication and division bind tighter than plus and minus: 2 + 3 * 4 gives 14, and 6 / 0
    // gives 6 with error -2.
    double Term() {
        double value = Factor();
        for (;;) {
            SkipBlanks();
            const char op = *m_state.cursor;
            if (op != '*' && op != '/')
                return value;
            ++m_state.cursor;
            const double rhs = Factor();
            if (op == '*')
                value *= rhs;
            else if (rhs == 0.0)
                m_state.error = -2;   // the left operand stays
            else
                value /= rhs;
        }
    }

    // An optional leading minus, then a parenthesised expression or a number: -(2 + 3) gives -5.
    double Factor() {
        SkipBlanks();
        bool negate = false;
        if (*m_state.cursor == '-') {
            negate = true;
            ++m_state.cursor;
            SkipBlanks();
        }
        double value = 0.0;
        if (*m_state.cursor == '(') {
            ++m_state.cursor;
            value = Expression();
            SkipBlanks();
            // A missing closing parenthesis records -3 but keeps the value, so (1 + 2 still gives
            // 3.
            if (*m_state.cursor == ')')
                ++m_state.cursor;
            else
                m_state.error = -3;
        } else {
            // The number is read with atof, and the cursor moves past its digits and dots; where
            // no number stands, the value is 0 and the cursor does not move.
            value = std::atof(m_state.cursor);
            while (std::isdigit(static_cast<unsigned char>(*m_state.cursor)) || *m_state.cursor == '.')
                ++m_state.cursor;
        }
        return negate ? -value : value;
    }

    void SkipBlanks() {
        while (*m_state.cursor == ' ' || *m_state.cursor == '\t')
            ++m_state.cursor;
    }

    SymbolEvalState& m_state;
};

// Returns the first entry with that letter; called with 0, it finds the first empty entry.
const SymbolParam* FindParam(const SymbolParam (&params)[kSymbolParamCount], char letter) {
    for (const SymbolParam& p : params)
        if (p.letter == letter)
            return &p;
    return nullptr;
}

// The fields of one line: the texts between commas. A comma never is a trail
// byte in code page 932, so a plain split keeps double-byte texts whole.
std::vector<std::string> SplitFields(const char* line) {
    std::vector<std::string> fields;
    const char* start = line;
    for (const char* p = line;; ++p) {
        // Every comma ends a field, so a trailing comma gives an empty last field and an empty
        // line still gives one field: LINE,1,,2 splits into LINE, 1, an empty field and 2.
        if (*p == ',' || *p == '\0') {
            fields.emplace_back(start, p);
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }
    return fields;
}

// Evaluates one field; an empty field is "not given". False when the
// expression cannot be substituted or its value is not a finite number.
enum class FieldResult { Value, Empty, Failed, NotFinite };

FieldResult EvalField(const std::string& field, const SymbolParam (&params)[kSymbolParamCount], double& value) {
    value = 0.0;
    if (field.empty())
        return FieldResult::Empty;
    std::string text;
    if (!SubstituteParameters(field.c_str(), params, text))
        return FieldResult::Failed;
    SymbolEvalState state{};
    // Only a non-finite result counts as a failure here; an evaluator error such as division by
    // zero leaves a finite value and passes.
    value = EvalExpression(text.c_str(), &state);
    if (!std::isfinite(value)) {
        value = 0.0;
        return FieldResult::NotFinite;
    }
    return FieldResult::Value;
}

bool IsFigureKeyword(const std::string& k) {
    static const char* const kFigures[] = {"LINE",  "CIRC",  "ARC",  "POINT",  "ELLIPSE",  "CHAR",
                                           "KLINE", "KCIRC", "KARC", "KPOINT", "KELLIPSE", "KCHAR"};
    for (const char* f : kFigures)
        if (k == f)
            return true;
    return false;
}

int ParamIndex(const std::string& k) {
    // Only a single capital letter from A to T names a parameter, giving indexes 0 to 19.
    if (k.size() == 1 && k[0] >= 'A' && k[0] <= 'T')
        return k[0] - 'A';
    return -1;
}

// The four integers of a figure: colour, line type, width, marker.
bool IntegerOf(const std::string& field, const SymbolParam (&params)[kSymbolParamCount], int32_t& out,
               bool& ok) {
    double v = 0.0;
    // An empty field gives -1 (not given); a failed substitution gives 0 and clears ok but keeps
    // the figure; a non-finite value drops the figure.
    switch (EvalField(field, params, v)) {
    case FieldResult::Empty:
        out = -1;
        return true;
    case FieldResult::Failed:
        ok = false;
        out = 0;
        return true;
    case FieldResult::NotFinite:
        return false;
    case FieldResult::Value:
        break;
    }
    // Values outside the 32-bit range drop the figure; the others are truncated toward zero, so
    // 2.7 becomes 2 and -2.7 becomes -2.
    if (v >= 2147483647.0 || v <= -2147483648.0)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Parses a figure line into fig; false drops the figure (a value that is not
// a finite number would draw nothing sensible).
bool ParseFigure(const std::vector<std::string>& f, const SymbolParam (&params)[kSymbolParamCount],
                 SymbolFigure& fig, bool& ok) {
    fig = SymbolFigure{};
    CopyTextBounded(fig.keyword, f[0]);
    int32_t* ints[4] = {&fig.color, &fig.lineType, &fig.width, &fig.marker};
    for (int i = 0; i < 4; ++i) {
        // A line too short to hold all four integers sets the missing ones to -1 and clears ok.
        if (1 + i >= static_cast<int>(f.size())) {
            *ints[i] = -1;
            ok = false;
            continue;
        }
        if (!IntegerOf(f[1 + i], params, *ints[i], ok))
            return false;
    }
    for (int i = 0; i < 10 && 5 + i < static_cast<int>(f.size()); ++i) {
        const std::string& field = f[5 + i];
        // A field that starts with a quote is text: its first and last characters are dropped, and
        // its value slot stays 0. In CHAR,1,1,0,0,10,20,"AB", val holds 10, 20 and 0, and text
        // holds AB.
        if (!field.empty() && field[0] == '"') {
            const std::string inner = field.size() >= 2 ? field.substr(1, field.size() - 2) : std::string();
            CopyTextBounded(fig.text, inner);
            continue;
        }
        double v = 0.0;
        const FieldResult r = EvalField(field, params, v);
        if (r == FieldResult::NotFinite)
            return false;
        if (r == FieldResult::Failed)
            ok = false;
        fig.val[i] = v;
    }
    return true;
}

}  // namespace

int ReadSymbolFile(const char* path, SymbolLines& lines) {
    // The table is zeroed first, so unused lines read as empty strings even on failure.
    std::memset(lines, 0, sizeof(lines));
    std::string bytes;
    if (!path || !ReadWholeFile(path, bytes))
        return -1;
    int count = 0;
    size_t pos = 0;
    // Lines are split at line feeds; reading stops after 200 stored lines, and skipped lines do
    // not count toward that limit.
    while (pos < bytes.size() && count < kSymbolMaxLines) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line(bytes.data() + pos, end - pos);
        pos = end + 1;
        // Text mode: a carriage return before the line feed and a final Ctrl-Z go.
        while (!line.empty() && (line.back() == '\r' || line.back() == 26))
            line.remove_suffix(1);
        // A NUL ends the line's text.
        const size_t nul = line.find('\0');
        if (nul != std::string_view::npos)
            line = line.substr(0, nul);
        if (line.empty() || line.size() >= static_cast<size_t>(kSymbolLineSize))
            continue;   // empty lines and over-long lines are skipped whole
        std::memcpy(lines[count], line.data(), line.size());
        lines[count][line.size()] = '\0';
        ++count;
    }
    return count;
}

bool SubstituteParameters(const char* text, const SymbolParam (&params)[kSymbolParamCount], std::string& out) {
    out.clear();
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A double-byte character is copied as a pair, so its trail byte is never taken for a
        // letter.
        if (IsSjisLeadByte(c) && p[1]) {
            out.push_back(p[0]);
            out.push_back(p[1]);
            ++p;
            continue;
        }
        // Every byte that is not a letter, digits and operators included, passes through
        // unchanged.
        if (!std::isalpha(c)) {
            out.push_back(*p);
            continue;
        }
        // Letters match exactly, case included; a letter with no entry empties the output and
        // fails the whole text.
        const SymbolParam* param = FindParam(params, *p);
        if (!param) {
            out.clear();
            return false;
        }
        // In parentheses, so that a sign before a negative value still reads.
        char value[400];
        // 400 bytes hold any double in this format, which is about 320 characters at most. With A
        // = -3, -A becomes -(-3.0000000000), which evaluates to 3.
        std::snprintf(value, sizeof(value), "(%.10lf)", param->value);
        out += value;
    }
    return true;
}

double EvalExpression(const char* text, SymbolEvalState* state) {
    SymbolEvalState local{};
    SymbolEvalState& s = state ? *state : local;
    // A null or empty text gives 0, with no error set.
    if (!text || !*text) {
        s = SymbolEvalState{0, text, text};
        return 0.0;
    }
    Evaluator evaluator(text, s);
    return evaluator.Expression();
}

int ParseSymbolDef(const SymbolLines& lines, int count, int fill, SymbolParam (&params)[kSymbolParamCount],
                   SymbolDef* def) {
    if (!def)
        return 0;
    *def = SymbolDef{};
    // With fill set, the caller's table is cleared and refilled from this file's parameter lines;
    // without it, the caller's table is used as it stands and left unchanged.
    if (fill)
        std::memset(params, 0, sizeof(params));
    bool ok = true;
    if (count > kSymbolMaxLines)
        count = kSymbolMaxLines;
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> f = SplitFields(lines[i]);
        const std::string& k = f[0];
        const std::string value = f.size() > 1 ? f[1] : std::string();
        // KEY, CODE, NAME and TAG lines without a value clear ok; their field is still set, to
        // empty.
        if (f.size() < 2 && (k.rfind("KEY", 0) == 0 || k == "CODE" || k == "NAME" || k == "TAG"))
            ok = false;
        // KEY1 to KEY5 fill key[0] to key[4]; keywords match in upper case only, and KEY with any
        // other suffix, like every unknown keyword, is ignored.
        if (k.size() == 4 && k.rfind("KEY", 0) == 0 && k[3] >= '1' && k[3] <= '5') {
            CopyTextBounded(def->key[k[3] - '1'], value);
        } else if (k == "CODE") {
            CopyTextBounded(def->code, value);
        } else if (k == "NAME") {
            CopyTextBounded(def->name, value);
        } else if (k == "TAG") {
            // A tag that does not start with a number gives 0.
            def->tag = static_cast<int32_t>(std::atol(value.c_str()));
        } else if (ParamIndex(k) >= 0) {
            // Parameter values are plain numbers read with atof, not expressions.
            if (value.empty()) {
                ok = false;
                continue;
            }
            const double v = std::atof(value.c_str());
            if (!std::isfinite(v)) {
                ok = false;
                continue;
            }
            def->params[ParamIndex(k)] = v;
            if (fill) {
                // A repeated letter overwrites its first entry; a new letter takes the first empty
                // entry, and a cleared table of twenty slots always has room for the twenty
                // letters.
                SymbolParam* slot = const_cast<SymbolParam*>(FindParam(params, k[0]));
                if (!slot)
                    slot = const_cast<SymbolParam*>(FindParam(params, '\0'));
                if (slot) {
                    slot->letter = k[0];
                    slot->value = v;
                }
            }
        } else if (k == "POS1" || k == "POS2" || k == "POS3") {
            double* pos = def->pos[k[3] - '1'];
            for (int j = 0; j < 2; ++j) {
                const std::string field = f.size() > 1u + j ? f[1 + j] : std::string();
                // Both coordinates are expressions; a missing, empty or failing one clears ok and
                // leaves that coordinate at 0.
                const FieldResult r = EvalField(field, params, pos[j]);
                if (r != FieldResult::Value)
                    ok = false;
            }
        } else if (IsFigureKeyword(k)) {
            // Figures past the two-hundredth are dropped and clear ok.
            if (def->figureCount >= kSymbolMaxFigures) {
                ok = false;
                continue;
            }
            SymbolFigure fig;
            if (ParseFigure(f, params, fig, ok))
                def->figures[def->figureCount++] = fig;
            else
                ok = false;
        }
    }
    // The symbol stays filled even when this returns 0.
    return ok ? 1 : 0;
}
