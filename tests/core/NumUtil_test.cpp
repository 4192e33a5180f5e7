/*
 * Table-driven checks of the number helpers: each row holds inputs and the expected result, and a
 * failing row prints its inputs.
 */
#include "common/TestCommon.h"

#include <string>

#include "core/NumUtil.h"

TEST(NumUtilTest, FormatDouble) {
    const struct {
        double value;
        int precision, trim;
        const char* want;
    } cases[] = {
        {2.5, 2, 1, "2.5"},       {3, 3, 1, "3"},         {100, 0, 1, "100"},     {-0.001, 2, 0, "0.00"},
        {-0.001, 2, 1, "0"},      {0, 3, 1, "0"},         {-0.0, 3, 1, "0"},      {-0.5, 1, 1, "-0.5"},
        {0.35, 15, 1, "0.35"},    {12.5, 15, 1, "12.5"},  {10, 15, 1, "10"},      {1189, 3, 0, "1189.000"},
        {-2.25, 1, 0, "-2.2"},    {1e-16, 15, 1, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.want, FormatDouble(c.value, c.precision, c.trim)) << c.value << " p" << c.precision;
    }
}

// Only a plain signed number is grouped: surrounding blanks are dropped, and text with a letter or
// an inner sign comes back unchanged.
TEST(NumUtilTest, FormatThousands) {
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"1234", "1,234"},     {"-1234.5", "-1,234.5"}, {"-123", "-123"},  {"12a45", "12a45"},
        {".5", ".5"},          {"  1234  ", "1,234"},   {"1234.5", "1,234.5"}, {"123", "123"},
        {"", ""},              {"   ", ""},             {"1234567", "1,234,567"}, {"-123456", "-123,456"},
        {"+1000.25", "+1,000.25"}, {"12-34", "12-34"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, FormatThousands(c.text)) << '[' << c.text << ']';
}

// 2.675 must give 2.68 although the nearest double lies just below it; a pitch of zero or less
// leaves the value as it is.
TEST(NumUtilTest, Rounding) {
    const struct {
        double got, want;
        const char* what;
    } cases[] = {
        {RoundToPitch(0.25, 0, 0.5), 0.5, "0.25 to 0.5"},
        {RoundToPitch(1.26, 0, 0.1), 1.3, "1.26 to 0.1"},
        {RoundToPitch(1.26, 1, 0.1), 1.0, "1.26 to 0.1 then 1"},
        {RoundToPitch(-2.5, 0, 1), -3.0, "halves away from zero"},
        {RoundToPitch(2.4999999, 0, 1), 2.0, "below a half"},
        {RoundToPitch(7.3, 0, 0), 7.3, "pitch 0 leaves the value"},
        {RoundToPitch(7.3, 0, -1), 7.3, "negative pitch leaves the value"},
        {RoundToDigits(2.675, 2), 2.68, "2.675 to 2 digits"},
        {RoundToDigits(1234.5678, -2), 1200.0, "to hundreds"},
        {RoundToDigits(0.5, 0), 1.0, "0.5 to a whole"},
        {RoundToDigits(-1.005, 2), -1.01, "negative"},
        {RoundToDigits(1e-9, 3), 0.0, "below the snap"},
        {RoundToDigitsAfter(17, 1, -1), 20.0, "tens"},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so results such as 1.3 need not be
    // exact.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.want, c.got) << c.what;
}
