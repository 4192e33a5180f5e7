#pragma once
// The arithmetic of the calculator pop-up: it takes the key commands (2000 to 2020) and keeps
// the text the display shows. A plain four-function calculator that applies each operator to
// the running result when the next one (or "＝") is pressed.
#include <windows.h>

// Key commands.
enum DentakuCommand {
    kCalcDigit0 = 2000,   // 2001 .. 2009 are the digits 1 to 9
    kCalcPoint = 2010,
    kCalcEquals = 2011,
    kCalcDivide = 2012,
    kCalcMultiply = 2013,
    kCalcMinus = 2014,
    kCalcPlus = 2015,
    kCalcClear = 2016,
    kCalcOk = 2017,
    kCalcCancel = 2018,
    kCalcDigit00 = 2019,
    kCalcDigit000 = 2020,
};

class CDentakuCalc {
public:
    // What a key did beyond the display.
    enum Outcome {
        kNone = 0,
        kConfirmed,        // "設定" with an accepted value
        kCancelled,        // "取消"
        kRefused,          // "設定" with a value the kind refuses: RefusalText() says why
        kDivideByZero,     // the accumulator stays
    };

    static constexpr size_t kDisplaySize = 32;
    static constexpr size_t kMaxTyped = 14;

    explicit CDentakuCalc(int kind = 1) { Reset(kind); }
    void Reset(int kind);
    Outcome Press(int command);
    const char* Display() const { return m_display; }
    // The message number of the last refusal (7116 or 7118).
    int RefusalText() const { return m_refusal; }

private:
    void Prepare();
    void TypeZeros(const char* zeros);
    void Operator(int op);
    bool Compute();
    void ShowAccumulator();

    char m_display[kDisplaySize];
    double m_acc = 0, m_operand = 0;
    int m_fresh = 1, m_point = 0, m_zero = 0, m_negative = 0;
    int m_pending = 0, m_last = 0;
    bool m_signed = false;  // the number being typed follows a minus taken as its sign
    int m_kind = 1;
    int m_refusal = 0;
};
