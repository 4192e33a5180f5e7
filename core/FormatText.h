#pragma once
#include <cstdarg>
#include <cstddef>

// The program's own printf: integers, characters and strings are formatted one
// conversion at a time, %e, %f and %g by FormatFloat (three-digit exponents).
// Supported specs: "%" then any of "-", ".", "*", "l" and digits, then one of
// d o x X u c s e f g; "%%" gives "%". Anything else is copied as it stands.
// Integer conversions read an int ("l" is the 32-bit long of the platform).
//
// The output is bounded: at most size - 1 bytes and a terminating zero, cut at a
// character boundary of code page 932.
void FormatTextV(char* out, size_t size, const char* format, va_list args);
void FormatText(char* out, size_t size, const char* format, ...);

template <size_t N>
inline void FormatText(char (&out)[N], const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatTextV(out, N, format, args);
    va_end(args);
}

// Formats one floating-point spec ("%" [-|0] [width] [.precision] [l] f|g|e|E)
// into out (size bytes). 0, or -1 when the spec is refused and nothing written.
int FormatFloat(char* out, size_t size, const char* spec, double value);
