/*
 * Tests for the program's printf-like formatter, its double-byte string helpers and its
 * one-operation calculator. Most cases go through Fmt, which formats into a fixed buffer and
 * returns a string to compare with the expected text. The other tests check cutting at the buffer
 * size and at character boundaries, refused float specs, lead-byte classification, splitting at a
 * separator, and the calculator's results.
 */
#include "common/TestCommon.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "core/FormatText.h"
#include "core/InputCalc.h"
#include "core/StrUtil.h"

namespace {

// The 512-byte stack buffer caps every result, so these cases must stay short; FormatTextV cuts
// longer output to fit.
std::string Fmt(const char* format, ...) {
    char out[512];
    va_list args;
    va_start(args, format);
    FormatTextV(out, sizeof out, format, args);
    va_end(args);
    return out;
}

struct FormatCase {
    std::string got;
    const char* want;
};

}  // namespace

// The expected texts pin down some unusual behaviour: exponents always have three digits, %E and
// unknown conversions are copied literally, a null %s prints "(null)", and %08.2f puts its zeros
// before the sign.
TEST(FormatTextTest, ConversionsMatchTheProgramsPrintf) {
    const FormatCase cases[] = {
        {Fmt("%d items", 3), "3 items"},
        {Fmt("%5.2f", 3.14159), " 3.14"},
        {Fmt("%g", 0.5), "0.5"},
        {Fmt("%e", 0.0), "0.000000e+000"},
        {Fmt("%e", 1.5), "1.500000e+000"},
        {Fmt("%.1e", 2.5e-12), "2.5e-012"},
        {Fmt("%.0e", 7.0), "7e+000"},
        {Fmt("%E", 1.0), "%E"},
        {Fmt("100%%"), "100%"},
        {Fmt("%*d", 4, 7), "   7"},
        {Fmt("%-*.*f|", 7, 2, 1.5), "1.50   |"},
        {Fmt("%g", 12.5), "12.5"},
        {Fmt("%g", 300.0), "300"},
        {Fmt("%g", 1.5e7), "1.5e+007"},
        {Fmt("%g", 0.0001), "0.0001"},
        {Fmt("%g", 0.00001), "1e-005"},
        {Fmt("%g", 0.0), "0"},
        {Fmt("%g", -2.25), "-2.25"},
        {Fmt("%.3g", 999.7), "1e+003"},
        {Fmt("%lf(s)", 2.5), "2.500000(s)"},
        {Fmt("%.2lf", -0.126), "-0.13"},
        {Fmt("%-8.2f|", 1.5), "1.50    |"},
        {Fmt("%08.2f", -1.5), "000-1.50"},
        {Fmt("%ld,%lu,%x,%X,%o", -5, 7u, 255, 255, 8), "-5,7,ff,FF,10"},
        {Fmt("%5s|%-5d|%c", "ab", 42, 'Z'), "   ab|42   |Z"},
        {Fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
        {Fmt("%y and %+d", 5), "%y and %+d"},
        {Fmt("[ERROR MSG   ] : %s", "表示"), "[ERROR MSG   ] : 表示"},
        {Fmt("%s%d", "無題", 12), "無題12"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(std::string(c.want), c.got);
}

TEST(FormatTextTest, OutputIsCutAtTheBufferAndAtCharacterBoundaries) {
    std::string longText(700, 'x');
    char big[512];
    // Without an explicit size the array's size is used: 700 'x' plus '!' become 511 'x' and the
    // terminator.
    FormatText(big, "%s!", longText.c_str());
    EXPECT_EQ(std::string(511, 'x'), big);

    // "ab" then two double-byte characters whose first has a 0x5C trail byte.
    const char* text = "ab表示";
    const struct {
        size_t size;
        const char* want;
    } cuts[] = {{7, "ab表示"}, {6, "ab表"}, {5, "ab表"}, {4, "ab"}, {3, "ab"}, {1, ""}};
    for (const auto& c : cuts) {
        char out[16];
        std::memset(out, '#', sizeof out);
        FormatText(out, c.size, "%s", text);
        EXPECT_STREQ(c.want, out) << "size " << c.size;
        // The byte just past the given size must still be the '#' fill.
        EXPECT_EQ('#', out[c.size]) << "wrote past the buffer, size " << c.size;
    }
}

TEST(FormatTextTest, FloatSpecsOutsideTheGrammarAreRefused) {
    const struct {
        const char* spec;
        int result;
        const char* want;
    } cases[] = {
        {"%5.2f", 0, " 3.14"}, {"%-6.1lf", 0, "3.1   "}, {"%06.1f", 0, "0003.1"}, {"%.3E", 0, "3.142E+000"},
        {"%5.2.1f", -1, "untouched"}, {"%+f", -1, "untouched"}, {"%5.2d", -1, "untouched"},
        {"5.2f", -1, "untouched"}, {"%5.2fx", -1, "untouched"},
    };
    for (const auto& c : cases) {
        char out[64] = "untouched";
        // On success FormatFloat returns 0 and writes. A spec with an extra dot, a '+' flag, a
        // non-float conversion, no '%' or trailing text gives -1 and leaves the buffer unchanged.
        EXPECT_EQ(c.result, FormatFloat(out, sizeof out, c.spec, 3.14159)) << c.spec;
        EXPECT_STREQ(c.want, out) << c.spec;
    }
}

TEST(StrUtilTest, LeadBytesAndDigits) {
    const struct {
        unsigned int byte;
        int lead;
    } bytes[] = {{0x80, 0}, {0xA0, 0}, {0xFD, 0}, {0x81, 1}, {0x9F, 1}, {0xE0, 1}, {0xFC, 1}, {0x5C, 0}, {0x181, 1}};
    for (const auto& b : bytes) EXPECT_EQ(b.lead, IsSjisLeadByte(b.byte)) << std::hex << b.byte;
    // IsAllDigits returns 0 for yes, including for an empty string, and -1 for no.
    EXPECT_EQ(0, IsAllDigits("0123456789"));
    EXPECT_EQ(0, IsAllDigits(""));
    EXPECT_EQ(-1, IsAllDigits("12a"));
    EXPECT_EQ(-1, IsAllDigits("-1"));
}

TEST(StrUtilTest, SplitAtCharStepsOverTrailBytes) {
    std::string head, tail;
    // The trail byte of 表 is 0x5C: it must not split the text.
    EXPECT_TRUE(SplitAtChar("表示\\キー/sub", '\\', head, tail));
    EXPECT_EQ("表示", head);
    EXPECT_EQ("キー/sub", tail);
    EXPECT_TRUE(SplitAtChar("Menu/AppPanelType", '/', head, tail));
    EXPECT_EQ("Menu", head);
    EXPECT_EQ("AppPanelType", tail);
    // With no separator the call fails, the head keeps the whole text and the tail is empty.
    EXPECT_FALSE(SplitAtChar("表", '\\', head, tail));
    EXPECT_EQ("表", head);
    EXPECT_EQ("", tail);
}

TEST(InputCalcTest, EvaluatesOneOperation) {
    const struct {
        const char* text;
        double want;
    } cases[] = {
        {"", 0},        {"12", 12},     {"12 . 5", 12.5}, {"3*4", 12},   {"10/4", 2.5},  {"10/0", 0},
        {"-5", -5},     {"5-", 5},      {"*3", 0},        {"1+2+3", 3},  {"1+2*3", 3},   {"2e3", 0},
        {"1,000", 0},   {"1 2", 12},    {" 450 + 25 ", 475}, {"1200/3", 400}, {"abc", 0}, {"7/1e", 0},
        {"0.000000001/0.000000001", 0}, {"1..5", 1},
    };
    // Only the first operation counts ("1+2*3" gives 3), spaces are skipped, and division by zero
    // or malformed text gives 0.
    for (const auto& c : cases) {
        // A new calculator for each case, so no state carries over between texts.
        CInputCalc calc;
        EXPECT_DOUBLE_EQ(c.want, calc.Evaluate(c.text)) << '"' << c.text << '"';
    }
}

TEST(InputCalcTest, OverlongNumberIsCutNotOverflowed) {
    // Far more digits than the number buffer holds: the rest is dropped.
    std::string text = "0." + std::string(5000, '0') + "7+1";
    CInputCalc calc;
    // The digits past the buffer are dropped, so the fraction reads as 0 and 0 + 1 gives 1, with
    // no error set.
    EXPECT_DOUBLE_EQ(1.0, calc.Evaluate(text.c_str()));
    EXPECT_EQ(0, calc.m_error);
}
