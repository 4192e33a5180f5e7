/*
 * Turns doubles into display text and rounds them to pitches or decimals. The two formatters work
 * on text alone. RoundToDigits snaps to 1e-8 through RoundToDigitsAfter, which builds a power of
 * ten and hands both steps to RoundToPitch, where each half goes up through RoundHalfUp.
 */
#include "core/NumUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const double kHalfSlackFactor = 2.220446049250313e-16;  // 2^-52

// floor(x + 0.5) with a slack of about one unit in the last place, never more
// than 0.05, so that a half that the double holds just below .5 goes up.
double RoundHalfUp(double x) { return std::floor(x + 0.5 + std::min(x * kHalfSlackFactor, 0.05)); }

}  // namespace

std::string FormatDouble(double value, int precision, int trim) {
    // The precision is clamped to 0..340; snprintf is first called with no buffer to measure the
    // length, then again to write.
    if (precision < 0) precision = 0;
    if (precision > 340) precision = 340;
    int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
    if (n <= 0) return std::string();
    std::string text(n + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", precision, value);
    text.resize(n);
    if (trim && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    // For example, FormatDouble(-0.0001, 2, 1) gives "-0.00", then "-0" after trimming, and
    // finally "0".
    if (!text.empty() && text[0] == '-' && std::atof(text.c_str()) == 0.0) text.erase(0, 1);
    return text;
}

std::string FormatThousands(const char* text) {
    std::string t = text ? text : "";
    while (!t.empty() && t.back() == ' ') t.pop_back();
    size_t start = t.find_first_not_of(' ');
    t = start == std::string::npos ? std::string() : t.substr(start);
    if (t.empty()) return t;
    size_t point = t.find('.');
    if (point == 0) return t;
    std::string integer = point == std::string::npos ? t : t.substr(0, point);
    std::string decimals = point == std::string::npos ? std::string() : t.substr(point);
    // Fewer than four integer characters need no comma, so "-123" and "999.5" come back unchanged.
    if (integer.size() < 4) return t;
    std::string grouped;
    const size_t count = integer.size();
    for (size_t i = 0; i < count; ++i) {
        char c = integer[count - 1 - i];
        bool digit = c >= '0' && c <= '9';
        // Walks from the last digit; a comma goes before every third digit, so "-1234" builds
        // "234", then ",234", "1,234" and "-1,234".
        if (!digit && i != count - 1) return t;  // only a leading sign may be other than a digit
        if (digit && i > 0 && i % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), c);
    }
    return grouped + decimals;
}

double RoundToPitch(double value, double second, double pitch) {
    if (!(pitch > 0.0)) return value;
    double r = RoundHalfUp(std::fabs(value) / pitch) * pitch;
    // For example, value 1.234 with pitch 0.01 gives 1.23; with second 0.1 that becomes about 1.2.
    if (second > pitch) r = RoundHalfUp(r / second) * second;
    return value < 0 ? -r : r;
}

double RoundToDigitsAfter(double value, double first, int digits) {
    unsigned int e = static_cast<unsigned int>(digits < 0 ? -digits : digits);
    double p = 1.0;
    // Computes 10^|digits| by squaring; for digits 3, p = 10 * 100 = 1000, so second is 0.001,
    // while digits -2 gives second 100.
    for (double square = 10.0; e; e >>= 1, square *= square) {
        if (e & 1) p *= square;
    }
    double second = digits >= 0 ? 1.0 / p : p;
    return RoundToPitch(value, second, first);
}

double RoundToDigits(double value, int digits) { return RoundToDigitsAfter(value, 1e-8, digits); }
