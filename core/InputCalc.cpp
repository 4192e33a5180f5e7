/*
 * Evaluates typed text left to right in three steps that share the cursor m_pos: a number, an
 * optional operator, then a second number. Any step that sets m_error makes the result 0.
 */
#include "core/InputCalc.h"

#include <cmath>
#include <cstdlib>

namespace {

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

}  // namespace

CInputCalc::CInputCalc() : m_error(0), m_pos(0) {}

// With "-5", the first number reads no digits and is 0, op is 1 and b is 5, giving -5. With
// "1200", no operator follows, so b reads nothing and the default case returns a.
double CInputCalc::Evaluate(const char* text) {
    if (!text || !*text) return 0.0;
    m_error = 0;
    m_pos = 0;
    double a = ReadNumber(text, m_pos);
    if (m_error) return 0.0;
    int op = ReadOperator(text, m_pos);
    if (m_error) return 0.0;
    double b = ReadNumber(text, m_pos);
    if (m_error) return 0.0;
    switch (op) {
        case 1: return a - b;
        case 2: return a + b;
        case 3: return a * b;
        // A divisor within 1e-8 of zero gives 0 instead of a quotient.
        case 4: return std::fabs(b) > 1e-8 ? a / b : 0.0;
        default: return a;
    }
}

double CInputCalc::ReadNumber(const char* text, int& pos) {
    char digits[kNumberBufferSize];
    int count = 0;
    for (;; ++pos) {
        char c = text[pos];
        if (c == '\0' || IsOperator(c)) break;
        // Blanks inside a number are dropped, so "1 2" reads as 12.
        if (c == ' ') continue;
        if ((c >= '0' && c <= '9') || c == '.') {
            if (count < kNumberBufferSize - 1) digits[count++] = c;
            continue;
        }
        m_error = 1;
        break;
    }
    digits[count] = '\0';
    // atof stops at a second point, so "1.2.3" gives 1.2, and a number with no digits gives 0.
    return count ? std::atof(digits) : 0.0;
}

int CInputCalc::ReadOperator(const char* text, int& pos) {
    while (text[pos] == ' ') ++pos;
    switch (text[pos]) {
        case '\0': return 0;
        case '*': ++pos; return 3;
        case '+': ++pos; return 2;
        case '-': ++pos; return 1;
        case '/': ++pos; return 4;
        default:
            if (text[pos] >= '0' && text[pos] <= '9') return 0;
            m_error = 1;
            return 0;
    }
}
