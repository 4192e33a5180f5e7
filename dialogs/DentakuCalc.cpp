/*
 * Implements the calculator's arithmetic as a small state machine over the typed text m_display,
 * the running result m_acc and the operator waiting to be applied. Press is the only entry point:
 * digits, points and zeros edit the text, while an operator or equals converts the text with atof,
 * applies the pending operator through Compute and shows the result through ShowAccumulator.
 * m_fresh marks that the next digit starts a new number, and m_last records the latest operator so
 * equals knows what to apply. Operators apply left to right without precedence, so 2 + 3 × 4 =
 * gives 20.
 */
#include "dialogs/DentakuCalc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Operator codes follow the command order from kCalcDivide, so command - kCalcDivide + 1 gives the
// code.
enum { kOpNone = 0, kOpDivide = 1, kOpMultiply = 2, kOpMinus = 3, kOpPlus = 4 };

// Treats the accumulator as zero within 1e-8, so a minus typed then starts a negative number.
bool NearZero(double v)
{
    return std::fabs(v) < 1e-8;
}

}  // namespace

void CDentakuCalc::Reset(int kind)
{
    std::strcpy(m_display, "0");
    m_acc = m_operand = 0;
    m_fresh = 1;
    m_point = m_zero = m_negative = 0;
    m_pending = m_last = 0;
    m_signed = false;
    // m_kind only affects which values kCalcOk refuses.
    m_kind = kind;
    m_refusal = 0;
}

// Runs before a digit is appended: a new number clears the display, and when no operator has been
// pressed the accumulator is reset so the number starts a new calculation.
void CDentakuCalc::Prepare()
{
    if (m_fresh) {
        m_display[0] = '\0';
        m_fresh = 0;
        m_zero = 0;
        if (!m_last)
            m_acc = 0;
    } else if (m_zero) {
        // A typed zero is replaced by the digit that follows it.
        m_display[0] = '\0';
        m_zero = 0;
    }
}

// On a new number the display becomes a single zero marked m_zero, and the zeros themselves are
// not appended, so 00 or 000 first shows 0. After digits they are appended while fewer than 14
// characters show, so 12 then 000 gives 12000, and strncat keeps the text within 31 characters.
void CDentakuCalc::TypeZeros(const char* zeros)
{
    if (m_fresh) {
        std::strcpy(m_display, "0");
        m_zero = 1;
        // A typed zero is an operand: the next operator applies to it.
        m_fresh = 0;
        if (!m_last)
            m_acc = 0;
    }
    if (std::strlen(m_display) < kMaxTyped && !m_zero)
        std::strncat(m_display, zeros, kDisplaySize - 1 - std::strlen(m_display));
}

void CDentakuCalc::ShowAccumulator()
{
    // Sized for %lf of the largest doubles, which prints every integer digit.
    char text[400];
    if (!std::isfinite(m_acc)) {
        std::strcpy(m_display, "E");
        return;
    }
    // %lf gives six decimals; trailing zeros and a bare point are trimmed, so 2.500000 shows as
    // 2.5 and 3.000000 as 3.
    std::snprintf(text, sizeof text, "%lf", m_acc);
    if (std::strchr(text, '.')) {
        size_t n = std::strlen(text);
        while (n > 0 && text[n - 1] == '0')
            text[--n] = '\0';
        if (n > 0 && text[n - 1] == '.')
            text[--n] = '\0';
    }
    // A tiny negative result such as -0.0000001 prints as -0.000000 and trims to -0.
    if (std::strcmp(text, "-0") == 0)
        std::strcpy(text, "0");
    if (std::strlen(text) >= kDisplaySize)
        std::snprintf(text, sizeof text, "%.10g", m_acc);  // too long for the display: exponent form
    std::snprintf(m_display, sizeof m_display, "%s", text);
}

// Applies the pending operator to the accumulator and the number on the display, then shows the
// accumulator; false only for division by zero, which leaves the accumulator unchanged.
bool CDentakuCalc::Compute()
{
    m_operand = std::atof(m_display);
    bool ok = true;
    switch (m_pending) {
    case kOpDivide:
        if (m_operand == 0)
            ok = false;
        else
            m_acc /= m_operand;
        break;
    case kOpMultiply:
        m_acc *= m_operand;
        break;
    case kOpMinus:
        // When the minus was taken as a sign, the display already holds the negative number, so it
        // becomes the result: typing − 5 = gives -5, not 0 - (-5).
        m_acc = m_signed ? m_operand : m_acc - m_operand;
        break;
    case kOpPlus:
        m_acc += m_operand;
        break;
    default:
        break;
    }
    m_signed = false;
    ShowAccumulator();
    return ok;
}

// Press calls this only while a new number is expected. A minus on a zero accumulator becomes the
// sign of the next number; any other operator replaces one already pending, so 3 + × 2 = gives 6.
void CDentakuCalc::Operator(int op)
{
    m_last = op;
    if (m_fresh) {
        if (op == kOpMinus && NearZero(m_acc)) {
            m_negative = 1;  // the number that follows is negative
            m_signed = true;
            return;
        }
        m_negative = 0;
        if (m_pending)
            m_pending = op;  // a second operator replaces the first
        return;
    }
}

CDentakuCalc::Outcome CDentakuCalc::Press(int command)
{
    // Commands 2001 to 2009, e.g. 2007 appends 7; nothing is appended once 14 characters show.
    if (command >= kCalcDigit0 + 1 && command <= kCalcDigit0 + 9) {
        Prepare();
        if (std::strlen(m_display) >= kMaxTyped)
            return kNone;
        // A pending sign is put in front before the first digit.
        if (m_negative) {
            char text[kDisplaySize];
            std::snprintf(text, sizeof text, "-%s", m_display);
            std::strcpy(m_display, text);
            m_negative = 0;
        }
        const char digit[2] = {static_cast<char>('0' + command - kCalcDigit0), '\0'};
        std::strcat(m_display, digit);
        return kNone;
    }
    switch (command) {
    case kCalcDigit0: TypeZeros("0"); return kNone;
    case kCalcDigit00: TypeZeros("00"); return kNone;
    case kCalcDigit000: TypeZeros("000"); return kNone;
    // One point per number; on a new number the display starts as 0.
    case kCalcPoint:
        if (m_point)
            return kNone;
        if (m_fresh) {
            std::strcpy(m_display, "0.");
            m_fresh = 0;
        } else if (std::strlen(m_display) >= kMaxTyped) {
            return kNone;
        } else {
            std::strcat(m_display, ".");
        }
        if (!m_last)
            m_acc = 0;
        m_point = 1;
        m_zero = 0;
        return kNone;
    case kCalcDivide:
    case kCalcMultiply:
    case kCalcMinus:
    case kCalcPlus: {
        // kCalcMinus 2014, for example, gives 2014 - 2012 + 1 = 3.
        const int op = command - kCalcDivide + kOpDivide;
        if (m_fresh) {
            Operator(op);
            return kNone;
        }
        m_last = op;
        bool ok = true;
        // With an operator pending, it is applied now; otherwise the typed number simply becomes
        // the accumulator.
        if (m_pending) {
            ok = Compute();
        } else {
            m_acc = std::atof(m_display);
            m_signed = false;
        }
        m_point = m_zero = m_negative = 0;
        m_pending = m_last;
        m_fresh = 1;
        return ok ? kNone : kDivideByZero;
    }
    case kCalcEquals: {
        // Equals before any operator does nothing, and since m_last is cleared below, a second
        // equals does nothing either.
        if (!m_last)
            return kNone;
        m_pending = m_last;
        const bool ok = Compute();
        m_last = m_pending = 0;
        m_fresh = 1;
        m_point = m_zero = 0;
        return ok ? kNone : kDivideByZero;
    }
    case kCalcClear:
        std::strcpy(m_display, "0");
        m_pending = m_last = 0;
        m_acc = m_operand = 0;
        m_fresh = 1;
        m_point = m_zero = m_negative = 0;
        m_signed = false;
        return kNone;
    case kCalcOk: {
        // Validation reads the display text, so a value typed but not yet computed is what gets
        // checked.
        const double value = std::atof(m_display);
        // Kinds 2 and 5 refuse negative values, kinds 3 and 6 also refuse zero; a refusal keeps
        // the calculator open.
        if ((m_kind == 2 || m_kind == 5) && value < 0) {
            m_refusal = 7118;
            return kRefused;
        }
        if ((m_kind == 3 || m_kind == 6) && value <= 0) {
            m_refusal = 7116;
            return kRefused;
        }
        return kConfirmed;
    }
    case kCalcCancel:
        return kCancelled;
    default:
        return kNone;
    }
}
