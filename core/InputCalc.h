#pragma once

// Evaluates what a user types into a numeric field: a number, or two numbers
// joined by one of + - * / ("1200/3", "450+25"). Any error gives 0.
class CInputCalc {
public:
    CInputCalc();

    double Evaluate(const char* text);
    // Reads digits and points from pos on (blanks skipped) up to the end or an
    // operator, which stays unread; another character sets the error flag.
    double ReadNumber(const char* text, int& pos);
    // 0 none (end of text or a digit, left unread), 1 "-", 2 "+", 3 "*", 4 "/";
    // another character sets the error flag and gives 0.
    int ReadOperator(const char* text, int& pos);

    int m_error;
    int m_pos;

    // Digits kept of one number; a longer number is cut, never copied past it.
    static const int kNumberBufferSize = 1024;
};
