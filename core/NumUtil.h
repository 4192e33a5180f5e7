#pragma once
#include <string>

// Numbers as display text, and rounding to a pitch or to decimals.

// "%.*f" of the value; with trim, trailing zeros and then a trailing point are
// removed; a text that reads as zero loses its minus sign.
std::string FormatDouble(double value, int precision, int trim);

// The number text with its integer digits grouped by "," ("-1234.5" gives
// "-1,234.5"); blanks at the ends are removed; a text that is not a number
// comes back trimmed but otherwise unchanged.
std::string FormatThousands(const char* text);

// Rounds |value| to a multiple of pitch (halves away from zero), then, when
// second > pitch, that result to a multiple of second; the sign is kept. A pitch
// of zero or less leaves the value as it is.
double RoundToPitch(double value, double second, double pitch);
// Snaps to a multiple of first, then rounds to the given number of decimals
// (negative digits round to tens, hundreds, ...).
double RoundToDigitsAfter(double value, double first, int digits);
double RoundToDigits(double value, int digits);
