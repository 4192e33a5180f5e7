#include "common/TestCommon.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CsvParser.h"

namespace {
using Fields = std::vector<std::string>;
}

TEST(CsvParserTest, SplitsLinesIntoFields) {
    const struct {
        const char* line;
        Fields want;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {" a , b ", {"a", "b"}},
        {"\" x, y \",z", {" x, y ", "z"}},
        {"\"abc,def", {"abc", "def"}},             // a lone quote is literal, then stripped
        {"\"a\\\"b\",c", {"a\"b", "c"}},           // escaped quote kept, backslash dropped
        {"\"a\\\\\"b\",c", {"a\"b", "c"}},         // every backslash before it goes
        {"\"a\"\"b\"", {"a\"\"b"}},                // doubled quotes are not an escape
        {",", {"", ""}},
        {"", {""}},
        {"a,", {"a", ""}},
        {"  \"\"  ,x", {"", "x"}},
        {"ｸﾞﾘ,表示ソ能,x", {"ｸﾞﾘ", "表示ソ能", "x"}},
        {"a,b\"", {"a", "b"}},                      // a closing quote as the last byte is stripped
        {"\t1\t,\r\n", {"1", ""}},
        {"5100,\"新規図面\",\"\\\"q\\\" text\"", {"5100", "新規図面", "q\" text"}},  // leading quotes all go
    };
    for (const auto& c : cases) {
        CCsvParser csv(c.line);
        EXPECT_EQ(c.want, static_cast<const Fields&>(csv)) << '[' << c.line << ']';
    }
}

// In code page 932 the second byte of 表, ソ and 能 is 0x5C, the backslash.
// A quoted field that ends in one of them must close normally, keep the whole
// character and leave the commas after it alone.
TEST(CsvParserTest, TrailByteBackslashDoesNotEscapeAQuote) {
    const struct {
        const char* line;
        Fields want;
    } cases[] = {
        {"\"ｸﾞﾘ/表\",4010,\"開く\"", {"ｸﾞﾘ/表", "4010", "開く"}},
        {"\"ソ\",\"能\"", {"ソ", "能"}},
        {"\"a,表\",b", {"a,表", "b"}},
        {"\"表\\\"x\",y", {"表\"x", "y"}},  // a real backslash after the character still escapes
    };
    for (const auto& c : cases) {
        CCsvParser csv(c.line);
        ASSERT_EQ(c.want.size(), csv.size()) << '[' << c.line << ']';
        EXPECT_EQ(c.want, static_cast<const Fields&>(csv)) << '[' << c.line << ']';
    }
}

TEST(CsvParserTest, ReparseReplacesFieldsAndIndexIsChecked) {
    CCsvParser csv("a,b,c");
    EXPECT_EQ(3, csv.GetCount());
    EXPECT_EQ(0, csv.Parse("x"));
    EXPECT_EQ(1, csv.GetCount());
    EXPECT_EQ("x", csv.GetAt(0));
    EXPECT_THROW(csv.GetAt(1), std::out_of_range);
    EXPECT_THROW(csv.GetAt(-1), std::out_of_range);

    std::string longLine(100000, 'x');
    longLine += ",\"" + std::string(5000, ',') + "\"";
    csv.Parse(longLine);
    ASSERT_EQ(2, csv.GetCount());
    EXPECT_EQ(100000u, csv.GetAt(0).size());
    EXPECT_EQ(std::string(5000, ','), csv.GetAt(1));
}
