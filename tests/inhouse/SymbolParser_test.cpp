/*
 * Drives the symbol parser through its steps. SubstituteParameters rewrites the letters in a text
 * to their values, and EvalExpression computes the result and reports any error in a state.
 * ReadSymbolFile loads a file into a fixed line buffer, and ParseSymbolDef turns those lines into
 * a SymbolDef while filling a parameter table the caller owns. The file tests write bytes to a
 * temporary folder and read them back, so every parse follows the read-then-parse order. The
 * expected values pin down the limits: 200 lines, 200 figures, 20 letters, and byte caps on names,
 * keys and texts that are kept short of splitting a double-byte character.
 */
#include <cmath>
#include <cstring>
#include <memory>

#include "tests/inhouse/SymbolTestSupport.h"


namespace {

using symboltest::ParseText;

// Binds letter A to a value. The tests put it in slot 0 and zero every other slot, so A is the
// only letter that can be substituted.
SymbolParam ParamsA(double a) {
    return SymbolParam{'A', a};
}

// Each case goes through substitution and then evaluation. "4/0" gives error -2 and keeps the left
// operand 4. "(1+2" gives -3 with the sum 3. The text 2+3*4-10/4 checks precedence: 2+12-2.5 =
// 11.5. "B+1" stops at substitution because B has no entry in the table.
TEST(SymbolExpression, Evaluates) {
    struct Case {
        double a;
        const char* text;
        double value;
        int error;
        bool substitutes;
    } cases[] = {
        {1, "-(A+2)*3", -9, 0, true},
        {1, " - ( A + 2 ) * 3 ", -9, 0, true},
        {1, "4/0", 4, -2, true},
        {1, "(1+2", 3, -3, true},
        {-1, "-A", 1, 0, true},
        {-1, "2*-A", 2, 0, true},
        {1, "2+3*4-10/4", 11.5, 0, true},
        {1, "", 0, 0, true},
        {1, "B+1", 0, 0, false},
    };
    for (const Case& c : cases) {
        SymbolParam params[kSymbolParamCount] = {};
        params[0] = ParamsA(c.a);
        std::string text;
        // A false return ends the case before evaluation, since the output text is then not meant
        // to be used.
        ASSERT_EQ(c.substitutes, SubstituteParameters(c.text, params, text)) << c.text;
        if (!c.substitutes)
            continue;
        // A fresh zeroed state for every case, so an error code from an earlier case cannot carry
        // over.
        SymbolEvalState state{};
        EXPECT_DOUBLE_EQ(c.value, EvalExpression(text.c_str(), &state)) << c.text;
        EXPECT_EQ(c.error, state.error) << c.text;
    }
}

// The value 1e308 is substituted in full digits, so four copies exceed 1200 characters. Their sum
// overflows the double to infinity rather than failing.
TEST(SymbolExpression, HugeValuesSubstituteWhole) {
    SymbolParam params[kSymbolParamCount] = {};
    params[0] = ParamsA(1e308);
    std::string text;
    ASSERT_TRUE(SubstituteParameters("A+A+A+A", params, text));
    EXPECT_GT(text.size(), 4u * 300u);
    EXPECT_TRUE(std::isinf(EvalExpression(text.c_str())));
}

// A missing file gives -1, apart from the 0 of an empty file. Blank lines, CR bytes and a trailing
// 0x1a byte are dropped. A last line without a line feed still counts. A 405-byte line is skipped
// whole rather than cut. A NUL ends that line's text, and other raw bytes before it are kept as
// they are.
TEST(SymbolFile, ReadsLinesAsTextAndSkipsWhatItCannotUse) {
    testutil::TempDir dir;
    SymbolLines lines;
    EXPECT_EQ(-1, ReadSymbolFile(dir.File("missing.txt").c_str(), lines));

    struct Case {
        std::string bytes;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {"", 0, "", ""},
        {"NAME,a\r\n\r\n\nA,1\x1a", 2, "NAME,a", "A,1"},
        {"NAME,a\nA,1", 2, "NAME,a", "A,1"},   // no final line feed
        {"NAME," + std::string(400, 'x') + "\nA,2\n", 1, "A,2", "A,2"},
        {std::string("NAME,b\0junk\nA,3\n", 16), 2, "NAME,b", "A,3"},
        {std::string("\x01\x02\xff\xfe\x00\x80", 6), 1, "\x01\x02\xff\xfe", "\x01\x02\xff\xfe"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testutil::WriteFileBytes(dir.File("s.txt"), c.bytes));
        ASSERT_EQ(c.count, ReadSymbolFile(dir.File("s.txt").c_str(), lines)) << c.bytes;
        if (c.count > 0) {
            EXPECT_STREQ(c.first, lines[0]);
            EXPECT_STREQ(c.last, lines[c.count - 1]);
        }
    }

    // 250 lines are written, but the buffer keeps only the first 200, so lines[199] holds "A,199".
    std::string many;
    for (int i = 0; i < 250; ++i)
        many += "A," + std::to_string(i) + "\n";
    ASSERT_TRUE(testutil::WriteFileBytes(dir.File("s.txt"), many));
    ASSERT_EQ(200, ReadSymbolFile(dir.File("s.txt").c_str(), lines));
    EXPECT_STREQ("A,199", lines[199]);
}

// KEY1 and KEY5 land in key[0] and key[4]. A letter given twice keeps one table entry, and its
// later value (20) replaces the earlier one (10).
TEST(SymbolFile, ParsesHeaderParametersAndFigures) {
    testutil::TempDir dir;
    auto p = ParseText(dir,
                       "KEY1,k1\nKEY5,k5\nCODE,C01\nNAME,ダクト\nTAG,42\n"
                       "A,10\nB,-2.5\nA,20\n"
                       "POS1,A/2,B\n"
                       "LINE,1,2,3,0,0,0,A,B\n"
                       "CHAR,5,,,,1,2,3,4,0,\"送風機\"\n"
                       "OTHER,1,2\n");
    ASSERT_EQ(1, p->result);
    const SymbolDef& d = *p->def;
    EXPECT_STREQ("k1", d.key[0]);
    EXPECT_STREQ("k5", d.key[4]);
    EXPECT_STREQ("C01", d.code);
    EXPECT_STREQ("ダクト", d.name);
    EXPECT_EQ(42, d.tag);
    EXPECT_EQ(20, d.params[0]);
    EXPECT_EQ(-2.5, d.params[1]);
    // One table entry per letter, with the value set last.
    int entriesForA = 0;
    for (const SymbolParam& sp : p->params)
        if (sp.letter == 'A') {
            ++entriesForA;
            EXPECT_EQ(20, sp.value);
        }
    EXPECT_EQ(1, entriesForA);
    // POS1 is evaluated after substitution with the value current at that line: A/2 with A = 20
    // gives 10.
    EXPECT_EQ(10, d.pos[0][0]);
    EXPECT_EQ(-2.5, d.pos[0][1]);
    // OTHER makes no figure, so only the LINE and CHAR lines count.
    ASSERT_EQ(2, d.figureCount);
    const SymbolFigure& line = d.figures[0];
    EXPECT_STREQ("LINE", line.keyword);
    EXPECT_EQ(1, line.color);
    EXPECT_EQ(2, line.lineType);
    EXPECT_EQ(3, line.width);
    EXPECT_EQ(0, line.marker);
    // The LINE fields run as color, line type, width and marker, then the values. val[0] and
    // val[1] are 0, and the letters fill val[2] and val[3].
    EXPECT_EQ(20, line.val[2]);
    EXPECT_EQ(-2.5, line.val[3]);
    // Empty fields are "not given" and the next field is read from its own place.
    const SymbolFigure& text = d.figures[1];
    // The three empty attribute fields become -1. The quoted last field goes to text without its
    // quotes. val[5] is past the fields given, so it stays 0.
    EXPECT_EQ(5, text.color);
    EXPECT_EQ(-1, text.lineType);
    EXPECT_EQ(-1, text.width);
    EXPECT_EQ(-1, text.marker);
    EXPECT_EQ(1, text.val[0]);
    EXPECT_EQ(4, text.val[3]);
    EXPECT_STREQ("送風機", text.text);
    EXPECT_EQ(0, text.val[5]);
}

// Only the line type is empty, so it is -1, while the width after it reads its own 0. The values
// keep their places, and the unset val[3] is 0.
TEST(SymbolFile, EmptyFieldsDoNotRepeatTheFieldBefore) {
    testutil::TempDir dir;
    auto p = ParseText(dir, "LINE,1,,0,0,0,10,10\n");
    ASSERT_EQ(1, p->def->figureCount);
    const SymbolFigure& f = p->def->figures[0];
    EXPECT_EQ(1, f.color);
    EXPECT_EQ(-1, f.lineType);
    EXPECT_EQ(0, f.width);
    EXPECT_EQ(0, f.val[0]);
    EXPECT_EQ(10, f.val[1]);
    EXPECT_EQ(10, f.val[2]);
    EXPECT_EQ(0, f.val[3]);
}

// The result here is 0, against 1 for the clean file above. The damaged lines are either cut to
// size or dropped, and no error stops the parse.
TEST(SymbolFile, DamagedContentGivesDefinedResults) {
    testutil::TempDir dir;
    const std::string longText(60, 'x');
    const std::string longKanji = [] {
        std::string s;
        for (int i = 0; i < 30; ++i)
            s += "漢";
        return s;
    }();
    auto p = ParseText(dir,
                       "NAME," + longKanji + "\nKEY1," + longText + "\nCODE," + longText +
                           "\nLINE,1,1,1,0,0,0,Z,1\n"        // a letter without parameter: slot 0
                           "CHAR,1,1,1,0,0,0,1,1,1,\"" + longKanji + "\"\n"
                           "A,1e308\nLINE,1,1,1,0,0,0,A*10,1\n"   // infinite: dropped
                           "LINE,99999999999,1,1,0,0,0,1,1\n"      // a colour past any integer: dropped
                           "CIRC,-5,1,1,0,0,0,3\nCIRC,30000,1,1,0,0,0,3\n");
    EXPECT_EQ(0, p->result);
    const SymbolDef& d = *p->def;
    // Each kanji here is two bytes. A 39-byte cap would split the 20th character, so 38 bytes (19
    // characters) are kept.
    EXPECT_EQ(38u, std::strlen(d.name));   // 39 bytes would end inside a character
    EXPECT_EQ(0, std::strncmp(d.name, longKanji.c_str(), 38));
    // Keys and the code are cut to 19 bytes.
    EXPECT_EQ(19u, std::strlen(d.key[0]));
    EXPECT_EQ(19u, std::strlen(d.code));
    // Four figures remain: the Z line, the CHAR, and both CIRC lines. The line whose A*10
    // overflows and the line with the over-large colour are dropped. Colours -5 and 30000 are kept
    // exactly as written.
    ASSERT_EQ(4, d.figureCount);
    EXPECT_EQ(0, d.figures[0].val[2]);
    EXPECT_EQ(1, d.figures[0].val[3]);
    EXPECT_EQ(38u, std::strlen(d.figures[1].text));
    EXPECT_EQ(-5, d.figures[2].color);
    EXPECT_EQ(30000, d.figures[3].color);

    // More than 200 figures: the first 200 are kept.
    std::string many;
    // One LINE plus 199 POINT lines makes exactly 200 figures. figures[199] is the last POINT,
    // whose val[0] is 198.
    for (int i = 0; i < 199; ++i)
        many += "POINT,1,1,1,0," + std::to_string(i) + ",0\n";
    auto full = ParseText(dir, "LINE,1,1,1,0,0,0,1,1\n" + many);
    EXPECT_EQ(200, full->def->figureCount);
    EXPECT_EQ(198, full->def->figures[199].val[0]);
}

// The second parse is handed the table the first one filled. Still, A reads as 0 and params[0]
// stays 0, so entries left from the first symbol are not used.
TEST(SymbolFile, ParametersDoNotLeakIntoTheNextSymbol) {
    testutil::TempDir dir;
    auto first = ParseText(dir, "A,5\nB,6\nLINE,1,1,1,0,0,0,A,B\n", "a.txt");
    EXPECT_EQ(5, first->def->figures[0].val[2]);
    SymbolLines lines;
    testutil::WriteFileBytes(dir.File("b.txt"), "LINE,1,1,1,0,0,0,A,1\n");
    const int count = ReadSymbolFile(dir.File("b.txt").c_str(), lines);
    auto second = std::make_unique<SymbolDef>();
    EXPECT_EQ(0, ParseSymbolDef(lines, count, 1, first->params, second.get()));
    EXPECT_EQ(0, second->figures[0].val[2]);
    EXPECT_EQ(0, second->params[0]);
}

// The letters A to T get the values 1 to 20. U would be a 21st letter and gets no entry. A later A
// replaces its value in place, so T gives 20 and A gives 100.
TEST(SymbolFile, TwentyParametersAndMore) {
    testutil::TempDir dir;
    std::string text;
    for (char c = 'A'; c <= 'T'; ++c)
        text += std::string(1, c) + "," + std::to_string(c - 'A' + 1) + "\n";
    text += "U,99\nA,100\nLINE,1,1,1,0,T,A,0,0\n";
    auto p = ParseText(dir, text);
    EXPECT_EQ(20, p->def->figures[0].val[0]);
    EXPECT_EQ(100, p->def->figures[0].val[1]);
    int used = 0;
    for (const SymbolParam& sp : p->params)
        used += sp.letter != 0;
    EXPECT_EQ(20, used);
}

}  // namespace

namespace {

// Over-long fields and lines never write past the parsed symbol or the line buffer.
TEST(SymbolFile, NothingIsWrittenOutsideTheBuffers) {
    // Every guard byte is set to 0xCD. Reading and parsing 300 over-long lines must leave all of
    // them unchanged on both sides of the def and of the line buffer.
    struct Guarded {
        unsigned char before[64];
        SymbolDef def;
        unsigned char after[64];
    };
    struct GuardedLines {
        unsigned char before[64];
        SymbolLines lines;
        unsigned char after[64];
    };
    auto g = std::make_unique<Guarded>();
    auto gl = std::make_unique<GuardedLines>();
    std::memset(g.get(), 0xCD, sizeof(Guarded));
    std::memset(gl.get(), 0xCD, sizeof(GuardedLines));
    testutil::TempDir dir;
    std::string text;
    const std::string big(130, 'W');
    for (int i = 0; i < 300; ++i)
        text += (i % 3 == 0 ? "NAME," : i % 3 == 1 ? "CHAR,1,1,1,0,0,0,1,1,1,\"" : "KEY3,") + big + "\n";
    testutil::WriteFileBytes(dir.File("g.txt"), text);
    const int count = ReadSymbolFile(dir.File("g.txt").c_str(), gl->lines);
    // Only the first 200 of the 300 lines are read.
    EXPECT_EQ(200, count);
    SymbolParam params[kSymbolParamCount] = {};
    ParseSymbolDef(gl->lines, count, 1, params, &g->def);
    for (unsigned char b : g->before) ASSERT_EQ(0xCD, b);
    for (unsigned char b : g->after) ASSERT_EQ(0xCD, b);
    for (unsigned char b : gl->before) ASSERT_EQ(0xCD, b);
    for (unsigned char b : gl->after) ASSERT_EQ(0xCD, b);
    // ASCII text fills the whole caps: 39 bytes for the name and 19 for key[2], which KEY3 fills.
    EXPECT_EQ(39u, std::strlen(g->def.name));
    EXPECT_EQ(19u, std::strlen(g->def.key[2]));
}

}  // namespace
