/*
 * Provides a printf-like formatter that writes into a fixed char buffer. Its e and g conversions
 * are rebuilt from digit strings, and its f conversion goes through snprintf with a capped
 * precision. FormatTextV walks the format and fills star widths from int arguments. It sends e, f
 * and g through ParseFloatSpec, FloatText and PadToWidth, and sends integer, character and string
 * conversions to snprintf through FormatOne. Text is gathered in a std::string one byte past the
 * buffer size, then handed to CopyTextBounded for the final copy. FormatFloat runs the float path
 * alone for a single spec.
 */
#include "core/FormatText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/StrUtil.h"

namespace {

// Precision 6 applies only when the spec has no '.'; a bare "." sets it to 0.
struct FloatSpec {
    char flag = 0;  // 0, '-' or '0'
    int width = 0;
    int precision = 6;
    char conversion = 'f';
};

bool ParseFloatSpec(const char* spec, FloatSpec& out) {
    const char* p = spec;
    if (*p++ != '%') return false;
    if (*p == '-' || *p == '0') out.flag = *p++;
    while (*p >= '0' && *p <= '9') {
        // The check comes before the multiply, so the largest accepted width is 100000 × 10 + 9 =
        // 1000009.
        if (out.width > 100000) return false;
        out.width = out.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
        ++p;
        out.precision = 0;
        while (*p >= '0' && *p <= '9') {
            if (out.precision > 100000) return false;
            out.precision = out.precision * 10 + (*p++ - '0');
        }
    }
    // An 'l' is skipped, and the spec must end right after the letter. "%8.3f" gives width 8,
    // precision 3 and 'f', while "%8.3fx" is rejected.
    if (*p == 'l') ++p;
    if (*p != 'f' && *p != 'g' && *p != 'e' && *p != 'E') return false;
    out.conversion = *p++;
    return *p == '\0';
}

// Significant digits of |value| (count of them) and the position of the decimal
// point relative to the first digit, as _ecvt gives them. Zero gives zeros with
// the point after the first digit.
std::string SignificantDigits(double value, int count, int& decimalPoint) {
    // Infinity and NaN take the zero branch too. Example: 1234.5 with count 3 prints as
    // "1.23e+03", giving digits "123" and decimalPoint 3 + 1 = 4.
    if (count < 1) count = 1;
    if (count > 340) count = 340;
    double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        decimalPoint = 1;
        return std::string(count, '0');
    }
    std::string text(count + 16, '\0');
    int n = std::snprintf(&text[0], text.size(), "%.*e", count - 1, magnitude);
    text.resize(n);
    size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits.push_back(text[i]);
    }
    decimalPoint = std::atoi(text.c_str() + e + 1) + 1;
    return digits;
}

std::string ExponentText(char letter, int exponent) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%+04d", letter, exponent);
    return buf;
}

std::string FormatFixed(double value, int precision) {
    // A non-finite value prints as zero. The length is measured with a null buffer first, so the
    // string is sized exactly.
    if (!std::isfinite(value)) value = 0.0;
    if (precision > 340) precision = 340;
    int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
    std::string text(n + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", precision, value);
    text.resize(n);
    return text;
}

std::string FormatExponent(double value, int precision, char letter) {
    int point = 0;
    std::string digits = SignificantDigits(value, precision + 1, point);
    // A minus appears only for a negative non-zero value, so -0.0 prints unsigned. Example: 1234.5
    // with precision 2 gives "1.23e+003", because "%+04d" pads the exponent to three digits.
    std::string text = std::signbit(value) && value != 0.0 ? "-" : "";
    text += digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    return text + ExponentText(letter, point - 1);
}

std::string FormatGeneral(double value, int precision) {
    // With X = point - 1, exponent form is chosen when X >= precision or X < -4. Example:
    // 0.0001234 at precision 6 has point -3, so it stays fixed as "0.0001234".
    if (precision == 0) precision = 1;
    int point = 0;
    std::string digits = SignificantDigits(value, precision, point);
    std::string sign = std::signbit(value) && value != 0.0 ? "-" : "";
    if (digits.find_first_not_of('0') == std::string::npos) return "0";
    if (point > precision || point < -3) {
        std::string mantissa(1, digits[0]);
        std::string rest = digits.substr(1);
        while (!rest.empty() && rest.back() == '0') rest.pop_back();
        if (!rest.empty()) mantissa += "." + rest;
        return sign + mantissa + ExponentText('e', point - 1);
    }
    std::string whole, fraction;
    if (point <= 0) {
        whole = "0";
        fraction = std::string(-point, '0') + digits;
    } else {
        whole = digits.substr(0, point);
        if (whole.size() < static_cast<size_t>(point)) whole.append(point - whole.size(), '0');
        fraction = digits.size() > static_cast<size_t>(point) ? digits.substr(point) : "";
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return sign + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string PadToWidth(const std::string& text, const FloatSpec& spec) {
    // The '-' flag puts the padding after the text; any other flag puts it before.
    if (static_cast<int>(text.size()) >= spec.width) return text;
    std::string pad(spec.width - text.size(), spec.flag == '0' ? '0' : ' ');
    return spec.flag == '-' ? text + pad : pad + text;
}

std::string FloatText(const FloatSpec& spec, double value) {
    switch (spec.conversion) {
        case 'f': return FormatFixed(value, spec.precision);
        case 'g': return FormatGeneral(value, spec.precision);
        // Covers both 'e' and 'E', and the letter is carried into the exponent text.
        default: return FormatExponent(value, spec.precision, spec.conversion);
    }
}

// Replaces the stars of a spec by the decimal texts of their arguments; a third
// star repeats the second's text.
std::string FillStars(const std::string& spec, int count, int first, int second) {
    std::string out;
    int seen = 0;
    for (char c : spec) {
        if (c == '*' && seen < count) {
            out += std::to_string(seen == 0 ? first : second);
            ++seen;
        } else {
            out += c;
        }
    }
    return out;
}

// One integer, character or string conversion, at most cap bytes of it.
std::string FormatOne(const std::string& spec, char conv, const char* s, int v, size_t cap) {
    // A negative or zero length gives an empty piece. The cap bounds the allocation, not the
    // measurement.
    int n = conv == 's' ? std::snprintf(nullptr, 0, spec.c_str(), s) : std::snprintf(nullptr, 0, spec.c_str(), v);
    if (n <= 0) return std::string();
    size_t keep = std::min(static_cast<size_t>(n), cap);
    std::string buf(keep + 1, '\0');
    if (conv == 's') std::snprintf(&buf[0], buf.size(), spec.c_str(), s);
    else std::snprintf(&buf[0], buf.size(), spec.c_str(), v);
    buf.resize(keep);
    return buf;
}

void AppendBounded(std::string& out, const std::string& text, size_t limit) {
    if (out.size() >= limit) return;
    // Lets text grow to at most limit + 1 bytes. Example: limit 10, out 8 and a 5-byte piece
    // append 3 bytes, giving 11, so the final copy can see the overflow.
    out.append(text, 0, limit - out.size() + 1);  // one spare byte for the boundary check
}

}  // namespace

int FormatFloat(char* out, size_t size, const char* spec, double value) {
    FloatSpec parsed;
    // On a null or rejected spec it returns -1 and out is not touched.
    if (!spec || !ParseFloatSpec(spec, parsed)) return -1;
    CopyTextBounded(out, size, PadToWidth(FloatText(parsed, value), parsed));
    return 0;
}

void FormatTextV(char* out, size_t size, const char* format, va_list args) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!format) return;
    // The text is gathered a little past the bound, then cut at a character
    // boundary; a conversion is never written past the caller's buffer.
    const size_t limit = size;
    std::string text;
    const char* p = format;
    // Once text passes the limit the loop stops, and the remaining arguments are never read.
    while (*p && text.size() <= limit) {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        if (p[1] == '%') {
            text += '%';
            p += 2;
            continue;
        }
        std::string spec = "%";
        const char* q = p + 1;
        int stars = 0;
        bool hasL = false;
        // Flags '+', ' ' and '#' stop this scan, so "%+d" is not recognised and comes out as
        // "%+d".
        while (*q == '-' || *q == '.' || *q == '*' || *q == 'l' || (*q >= '0' && *q <= '9')) {
            if (*q == '*') ++stars;
            if (*q == 'l') hasL = true;
            spec += *q++;
        }
        char conv = *q;
        bool isInt = conv == 'd' || conv == 'o' || conv == 'x' || conv == 'X' || conv == 'u';
        bool isFloat = conv == 'e' || conv == 'f' || conv == 'g';
        if (!isInt && !isFloat && conv != 'c' && conv != 's') {
            text += spec;  // not a conversion we know: copied as it stands
            p = q;
            continue;
        }
        int first = 0, second = 0;
        // Star arguments are read in order before the value. Only the first two are kept, but
        // every one is consumed so later arguments stay aligned.
        for (int i = 0; i < stars; ++i) {
            int v = va_arg(args, int);
            if (i == 0) first = v;
            else if (i == 1) second = v;
        }
        spec = FillStars(spec, stars, first, second);
        std::string piece;
        if (isFloat) {
            // The 'l' matches the optional one ParseFloatSpec accepts. The value is read as double
            // because a float is promoted to double when passed through varargs.
            if (!hasL) spec += 'l';
            spec += conv;
            double value = va_arg(args, double);
            FloatSpec parsed;
            if (ParseFloatSpec(spec.c_str(), parsed)) piece = PadToWidth(FloatText(parsed, value), parsed);
        } else {
            // The platform's "l" is 32 bits wide: format the plain int conversion.
            std::string cspec;
            for (char c : spec) {
                if (c != 'l') cspec += c;
            }
            cspec += conv;
            const char* s = nullptr;
            int v = 0;
            if (conv == 's') {
                s = va_arg(args, const char*);
                // A null string prints as "(null)".
                if (!s) s = "(null)";
            } else {
                v = va_arg(args, int);
            }
            piece = FormatOne(cspec, conv, s, v, limit + 1);
        }
        AppendBounded(text, piece, limit);
        p = q + 1;
    }
    CopyTextBounded(out, size, text);
}

void FormatText(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatTextV(out, size, format, args);
    va_end(args);
}
