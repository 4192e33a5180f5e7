// Texts of DXF drawings as CAD programs write them: the turn of an MTEXT, its
// formatting codes, the diameter sign, the code page of a file that names none,
// and the texts that lose characters on the way to code page 932.
#include "document/DxfHostFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "core/MsgText.h"
#include "document/OpenDrawing.h"

namespace {

class DxfTextsTest : public DxfThroughHostTest {
protected:
    void SetUp() override {
        SetMDIClientWnd(s_frame->m_hWndClient);
        ClearViewList();
        LoadProgramCommandTable();
    }

    // Opens the file as a new drawing; its elements (DescribeElements), or why
    // it did not open. The strings of its texts go to m_strings, whole, and the
    // import's messages to *messages, each without the path above it.
    std::string Import(const std::string& dxf, std::vector<std::string>* messages = nullptr) {
        m_strings.clear();
        const std::string path = m_dir.File("texts.dxf");
        if (!testutil::WriteFileBytes(path, dxf)) return "(not written)";
        testutil::BoxAnswerer report(GetMsgText(7130));
        const int opened = OpenDrawingFile(s_frame->m_hWnd, path.c_str());
        HWND view = GetActiveView();
        std::string elements = "(not opened)";
        m_layers.clear();
        if (opened == 1 && view) {
            DrawingDb* db = GetViewDb(view);
            elements = DescribeElements(db);
            ElementRecord buf;
            for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db))
                if (buf.type == ELT_TEXT) m_strings.push_back(buf.text.string ? buf.text.string : "");
            auto info = std::make_unique<PageInfo>();
            MZioGetDBInfo(info.get(), db);
            for (int n = 1; n < kLayerCount; ++n)
                if (const char* name = info->layers.layerNames[n])
                    if (*name) m_layers += std::to_string(n) + ":" + name + ";";
        }
        if (messages) {
            *messages = report.Texts();
            for (std::string& m : *messages)
                if (m.compare(0, path.size() + 1, path + "\n") == 0) m.erase(0, path.size() + 1);
        }
        TearDown();
        return elements;
    }

    // The strings of the drawing's texts, "|" between them; the import's
    // messages as Import gives them.
    std::string Strings(const std::string& dxf, std::vector<std::string>* messages = nullptr) {
        const std::string elements = Import(dxf, messages);
        if (m_strings.empty()) return "(no text) " + elements;
        std::string out;
        for (const std::string& s : m_strings) out += (out.empty() ? "" : "|") + s;
        return out;
    }

    std::vector<std::string> m_strings;
    // The named layers of the drawing Import opened last, as "1:name;2:name;".
    std::string m_layers;
    testutil::TempDir m_dir;
};

// An MTEXT of height 1 at the origin, its first line hanging from it.
std::string MText(const std::string& text) {
    return "  0\nMTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n 71\n1\n  1\n" + text + "\n";
}

// The start of the import's message on texts that lost characters; the count follows.
const std::string kLost = "変換対象外の要素がありました｡\n文字を変換できなかった文字列 ";

// The file's header: a version, and with it the code page of its texts.
const char kUtf8[] = "  9\n$ACADVER\n  1\nAC1027\n";
// A header that names the code page of the texts.
const char kAnsi1252[] = "  9\n$DWGCODEPAGE\n  3\nANSI_1252\n";

// The angle of an MTEXT is written in degrees; a direction vector, when there is
// one, turns the text instead. The line hangs from the insertion point (10,5),
// so a wrong turn moves it too. A file that says which dxflib wrote it is read
// the same; a dimension's text is an MTEXT in the dimension's block.
TEST_F(DxfTextsTest, MTextTurnsByDegreesOrByItsDirection) {
    const std::string head = "  0\nMTEXT\n  8\n0\n 10\n10\n 20\n5\n 40\n2\n 71\n1\n  1\nAB\n";
    const struct {
        const char* name;
        std::string dxf;
        const char* expected;
    } cases[] = {
        {"turned 20 degrees", DxfFile(head + " 50\n20\n"), "T0 10.684,3.12061 h2 a0.349066 [AB];"},
        {"a direction vector alone", DxfFile(head + " 11\n0\n 21\n1\n 31\n0\n"), "T0 12,5 h2 a1.5708 [AB];"},
        {"the direction vector before the angle", DxfFile(head + " 50\n20\n 11\n1\n 21\n1\n 31\n0\n"),
         "T0 11.4142,3.58579 h2 a0.785398 [AB];"},
        {"a direction vector of no length", DxfFile(head + " 11\n0\n 21\n0\n 31\n0\n 50\n90\n"),
         "T0 12,5 h2 a1.5708 [AB];"},
        {"not turned, after one that is", DxfFile(head + " 11\n0\n 21\n1\n 31\n0\n" + head),
         "T0 12,5 h2 a1.5708 [AB];T0 10,3 h2 a0 [AB];"},
        {"written by dxflib", "999\ndxflib 3.26.4.0\n" + DxfFile(head + " 50\n20\n"),
         "T0 10.684,3.12061 h2 a0.349066 [AB];"},
        {"the text of an aligned dimension",
         DxfFile("  0\nDIMENSION\n  8\n0\n  2\n*D1\n 10\n0\n 20\n0\n 70\n1\n",
                 "  0\nBLOCK\n  8\n0\n  2\n*D1\n 70\n1\n 10\n0\n 20\n0\n 30\n0\n  3\n*D1\n" + head +
                     " 50\n33.69006752597979\n  0\nENDBLK\n  8\n0\n"),
         "T0 11.1094,3.3359 h2 a0.588003 [AB];"},
    };
    for (const auto& c : cases) EXPECT_EQ(Import(c.dxf), c.expected) << c.name;
}

// An MTEXT whose extrusion points down lies in a plane seen from below. Its
// insertion point and its direction vector are in drawing coordinates; its
// text reads along the direction, and its lines hang from the top away from its
// up, the extrusion times the direction: for (1,0) up is (0,-1), and the lines
// go toward +y. The drawing cannot hold mirrored letters, so a text keeps its
// lower left corner and reads along its direction; the angle alone and the top
// attachment points are in DxfHandFigures_test. In a block, the MTEXT's point is
// in the block's coordinates: a reference mirrored by its own extrusion mirrors
// it with the rest, and mirrors one whose extrusion points down back upright,
// turned 180 degrees, its line hanging up from (-30,10) to (-30,12).
TEST_F(DxfTextsTest, MTextUnderAnExtrusionDownStaysAtItsPoint) {
    const std::string down = "210\n0\n220\n0\n230\n-1\n";
    // At (30,10), 2 high, its lower left corner on the point (attachment 7), or
    // hanging from its top left (1).
    auto mtext = [](int attachment, const std::string& groups) {
        return "  0\nMTEXT\n  8\n0\n 10\n30\n 20\n10\n 30\n0\n 40\n2\n 71\n" + std::to_string(attachment) +
               "\n  1\nAB\n" + groups;
    };
    auto block = [](const std::string& name, const std::string& entities) {
        return "  0\nBLOCK\n  8\n0\n  2\n" + name + "\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\n" + name + "\n" +
               entities + "  0\nENDBLK\n  8\n0\n";
    };
    const std::string alongX = " 11\n1\n 21\n0\n 31\n0\n";
    const struct {
        const char* name;
        std::string dxf;
        const char* expected;
    } cases[] = {
        {"along x", DxfFile(mtext(7, alongX + down)), "T0 30,10 h2 a0 [AB];"},
        {"along y", DxfFile(mtext(7, " 11\n0\n 21\n1\n 31\n0\n" + down)), "T0 30,10 h2 a1.5708 [AB];"},
        {"a direction and an angle", DxfFile(mtext(7, " 50\n45\n" + alongX + down)), "T0 30,10 h2 a0 [AB];"},
        {"the text of a dimension",
         DxfFile("  0\nDIMENSION\n  8\n0\n  2\n*D1\n 10\n0\n 20\n0\n 70\n1\n" + down,
                 block("*D1", mtext(7, alongX + down))),
         "T0 30,10 h2 a0 [AB];"},
        {"upright in a mirrored reference", DxfFile("  0\nINSERT\n  8\n0\n  2\nM\n 10\n0\n 20\n0\n" + down,
                                                    block("M", mtext(7, alongX))),
         "T0 -30,10 h2 a3.14159 [AB];"},
        {"mirrored in a mirrored reference", DxfFile("  0\nINSERT\n  8\n0\n  2\nM\n 10\n0\n 20\n0\n" + down,
                                                     block("M", mtext(1, alongX + down))),
         "T0 -30,12 h2 a3.14159 [AB];"},
    };
    for (const auto& c : cases) EXPECT_EQ(Import(c.dxf), c.expected) << c.name;
}

// What each MTEXT formatting code leaves of the text: codes with a value up to
// ';' go, codes without a value go alone, \P \N and \X start a new line,
// stacked texts read as shown, and nothing after an unknown code is lost.
TEST_F(DxfTextsTest, MTextCodesLeaveTheTextAsShown) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"(\LUnder\l and \OOver\o)", "Under and Over"},
        {R"({\LTitle\l}\Pnext)", "Title|next"},
        {R"(\KStruck\k out)", "Struck out"},
        {R"(Column 1\NColumn 2)", "Column 1|Column 2"},
        {R"(above\Xbelow)", "above|below"},
        {R"({\fArial|b1|i0|c128|p34;Bold} {\H2.5x;big} \C1;red \c16711680;rgb \A1;mid \Q15;obl \T2;wide \W0.8;nar)",
         "Bold big red rgb mid obl wide nar"},
        {R"({\FTXT.shx;a}\pxi-3,l3,t4;Item)", "aItem"},
        {R"(1\S1/2; 2\S3#4; m\S2^; \S+0.1^-0.2; \S^2;)", "11/2 23/4 m2 +0.1 -0.2 2"},
        {R"(a\\b \{c\} d\~e)", R"(a\b {c} d e)"},
        {R"(\Zkeep;this)", R"(\Zkeep;this)"},
        {R"(%%c100 %%d %%p 5%%% \U+00B0)", "φ100 ° ± 5% °"},
        {R"(\\U+0041 end\)", R"(\U+0041 end\)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings(DxfFile(MText(c.text))), c.expected) << c.text;
}

// The diameter sign, however it is written, becomes φ: code page 932 has no Ø.
TEST_F(DxfTextsTest, TheDiameterSignBecomesPhi) {
    const std::string text = "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n";
    const struct {
        const char* name;
        std::string dxf;
        const char* expected;
    } cases[] = {
        {"%% codes", DxfFile(text + "%%c100 %%C50\n"), "φ100 φ50"},
        {"UTF-8 signs", DxfFile(text + "\xC3\x98" "20 \xC3\xB8" "30 \xE2\x8C\x80" "40 \xE2\x88\x85" "50\n", "", kUtf8),
         "φ20 φ30 φ40 φ50"},
        {"code page 1252", DxfFile(text + "\xD8" "20 \xF8" "30\n", "", kAnsi1252),
         "φ20 φ30"},
        {"escapes", DxfFile(text + "\\U+2300" "40 \\U+00d8" "20\n"), "φ40 φ20"},
        {"an MTEXT", DxfFile(MText("\\U+2205" "65\\P\xC3\x98" "80"), "", kUtf8), "φ65|φ80"},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings(c.dxf), c.expected) << c.name;
}

// A character that the file's code page lacks is written \M+n and its two
// bytes (lead byte first) in the double-byte code page n: 1 for 932, 2 for 950,
// 3 for 949, 4 for 1361 (Johab), 5 for 936. In 932, 0x82A0 is あ, 0x82A2 い,
// 0x93FA 日, 0x967B 本; 中 is 0xA4A4 in 950 and 0xD6D0 in 936; 한 is 0xC7D1 in
// 949 and 가 0x8861 in Johab, which code page 932 lacks. An escape that names no
// character stays as it is written: too short, not hex, an unknown n, a first
// byte that leads no character (0x00), two bytes the code page does not map
// (0x8540 in 932).
TEST_F(DxfTextsTest, MultiByteEscapesAreTheirCharacters) {
    auto text = [](const std::string& s) { return "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n" + s + "\n"; };
    const std::string ansi932 = "  9\n$DWGCODEPAGE\n  3\nANSI_932\n";
    const struct {
        const char* name;
        std::string dxf;
        const char* expected;
        std::vector<std::string> messages;
    } cases[] = {
        {"a TEXT", DxfFile(text(R"(\M+182A0\M+182a2 \M+193FA\M+1967B-1)"), "", kAnsi1252), "あい 日本-1", {}},
        {"an MTEXT", DxfFile(MText(R"({\H2x;\M+182A0}\P\M+193FA\S\M+1967B/2;)"), "", kAnsi1252), "あ|日本/2", {}},
        {"an attribute",
         DxfFile("  0\nINSERT\n  8\n0\n 66\n1\n  2\nB\n 10\n0\n 20\n0\n  0\nATTRIB\n  8\n0\n 10\n0\n 20\n-3\n 40\n1\n"
                 "  1\n\\M+193FA-1\n  2\nTAG\n 70\n0\n  0\nSEQEND\n  8\n0\n",
                 kBlockB, kAnsi1252),
         "日-1", {}},
        {"among the file's own characters", DxfFile(text("\x93\xFA\\M+1967B"), "", ansi932), "日本", {}},
        {"other code pages", DxfFile(text(R"(\M+2A4A4 \M+5D6D0)") + MText(R"(\M+3C7D1\P\M+48861)"), "", kAnsi1252),
         "中 中|?|?", {kLost + "2個"}},
        {"no character", DxfFile(text(R"(\M+182A \M+182G0 \M+682A0 \M+10041 \M+18540 \M+)"), "", kAnsi1252),
         R"(\M+182A \M+182G0 \M+682A0 \M+10041 \M+18540 \M+)", {}},
        {"no character in an MTEXT", DxfFile(MText(R"(\M+18540\P\\M+182A0 \M+182A)"), "", kAnsi1252),
         R"(\M+18540|\M+182A0 \M+182A)", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        EXPECT_EQ(Strings(c.dxf, &messages), c.expected) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

// A text that loses characters in code page 932 keeps "?" for each of them,
// and the import's message says how many texts did; a text cut short counts
// too. Each text element counts, a block's text once for each copy.
TEST_F(DxfTextsTest, TextsThatLostCharactersAreCounted) {
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600, beyond code page 932
    auto text = [](const std::string& s, const char* y) {
        return "  0\nTEXT\n  8\n0\n 10\n0\n 20\n" + std::string(y) + "\n 40\n1\n  1\n" + s + "\n";
    };
    // Kanji by the count: in UTF-8 (three bytes each) or in code page 932 (two).
    auto kanji = [](int n, bool utf8) {
        std::string s;
        for (int i = 0; i < n; ++i) s += utf8 ? "\xE6\x97\xA5" : "\x93\xFA";  // 日
        return s;
    };
    const struct {
        const char* name;
        std::string dxf;
        std::string expected;
        std::vector<std::string> messages;
    } cases[] = {
        {"texts and an MTEXT", DxfFile(text("A" + smile + "B", "0") + text("OK", "2") + MText("x" + smile + "\\Py\\Pz" + smile), "", kUtf8),
         "T0 0,0 h1 a0 [A?B];T0 0,2 h1 a0 [OK];T0 0,-1 h1 a0 [x?];T0 0,-2.66667 h1 a0 [y];T0 0,-4.33333 h1 a0 [z?];",
         {kLost + "3個"}},
        {"beside a left-out entity", DxfFile(text(smile, "0") + "  0\nHATCH\n  8\n0\n", "", kUtf8),
         "T0 0,0 h1 a0 [?];", {"変換対象外の要素がありました｡\nHATCH 1個\n文字を変換できなかった文字列 1個"}},
        {"a block's text twice",
         DxfFile("  0\nINSERT\n  8\n0\n  2\nS\n 10\n0\n 20\n0\n  0\nINSERT\n  8\n0\n  2\nS\n 10\n5\n 20\n0\n",
                 "  0\nBLOCK\n  8\n0\n  2\nS\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nS\n" + text(smile, "0") +
                     "  0\nENDBLK\n  8\n0\n",
                 kUtf8),
         "T0 0,0 h1 a0 [?];T0 5,0 h1 a0 [?];", {kLost + "2個"}},
        {"nothing lost", DxfFile(text("%%c20 日本", "0")), "T0 0,0 h1 a0 [φ20 日本];", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        EXPECT_EQ(Import(c.dxf, &messages), c.expected) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
    }
    // Texts too long: a value beyond what dxflib's line buffer holds (1023
    // bytes), and an MTEXT paragraph beyond what a text element holds, which is
    // cut between two characters (1022 bytes).
    std::string chunks;
    for (int i = 0; i < 5; ++i) chunks += "  3\n" + kanji(125, false) + "\n";
    const struct {
        const char* name;
        std::string dxf;
        std::string expected;
    } longTexts[] = {
        {"a long value", DxfFile(text(kanji(600, true), "0"), "", kUtf8), kanji(341, false)},
        {"a long paragraph", DxfFile("  0\nMTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n" + chunks + "  1\nA\n"),
         kanji(511, false)},
    };
    for (const auto& c : longTexts) {
        std::vector<std::string> messages;
        Import(c.dxf, &messages);
        EXPECT_EQ(m_strings, std::vector<std::string>{c.expected}) << c.name;
        EXPECT_EQ(messages, std::vector<std::string>{kLost + "1個"}) << c.name;
    }
}

// A TEXT of height 1 at the origin on the layer.
std::string TextOn(const std::string& layer, const std::string& text) {
    return "  0\nTEXT\n  8\n" + layer + "\n 10\n0\n 20\n0\n 40\n1\n  1\n" + text + "\n";
}

// A header of the version and a layer table of the names.
std::string HeaderAndLayers(const char* version, const std::vector<std::string>& layers) {
    std::string s = "  9\n$ACADVER\n  1\n" + std::string(version) +
                    "\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n";
    for (const std::string& name : layers) s += "  0\nLAYER\n  2\n" + name + "\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n";
    return s + "  0\nENDTAB\n";  // DxfFile ends the section
}

// A file that names no code page is read in code page 932 when its texts read
// as Japanese, and in code page 1252 when more of them read as Latin-1: those
// that code page 932 cannot read, and those that read as words of a Latin
// language (and its signs ° Ø among them) in 1252 and as kanji or katakana in
// 932 ("commun\xE9ment", "\xC4nderung", "\xD8 100").
// The decision holds for every text and layer name of the file: the Latin-1
// page comes in as Latin-1, its letters that code page 932 lacks as "?", and a
// Japanese drawing stays Japanese with its one damaged text. A byte that makes
// no character never takes its neighbour with it (0xFC 0x72 is no pair of code
// page 932), and each text or layer name that lost a character is counted.
TEST_F(DxfTextsTest, AFileWithoutCodePageIsReadAsItsTextsRead) {
    const char r12[] = "AC1009";
    const struct {
        const char* name;
        std::string dxf;
        const char* strings;
        const char* layers;
        std::vector<std::string> messages;
    } cases[] = {
        {"a Latin-1 page",
         DxfFile(TextOn("0", "f\xFCr Handbuch") + TextOn("0", "validit\xE9 d'un") + TextOn("0", "commun\xE9ment") +
                     TextOn("K\xFChlung", "Gr\xF6\xDF" "e 20\xB0") + MText("Ma\xDF" "e\\P\xE0 100 mm"),
                 "", HeaderAndLayers(r12, {})),
         "f?r Handbuch|validit? d'un|commun?ment|Gr??e 20°|Ma?e|? 100 mm", "1:K?hlung;", {kLost + "7個"}},
        {"a Japanese drawing with one damaged text",
         DxfFile(TextOn("配管", "配管 A-1") + TextOn("配管", "ダクト 200x100") + TextOn("0", "配管\xFCr") +
                     MText("送風機\\P系統1"),
                 "", HeaderAndLayers(r12, {"配管"})),
         "配管 A-1|ダクト 200x100|配管?r|送風機|系統1", "1:配管;", {kLost + "1個"}},
        {"texts code page 932 reads too, as Latin words and signs",
         DxfFile(TextOn("0", "\xD8 100 Stahl") + TextOn("0", "commun\xE9ment") + TextOn("0", "20\xB0"), "",
                 HeaderAndLayers(r12, {})),
         "φ 100 Stahl|commun?ment|20°", "", {kLost + "1個"}},
        {"layer names in Latin-1", DxfFile(TextOn("\xC4nderung", "A-1"), "", HeaderAndLayers(r12, {"\xC4nderung"})),
         "A-1", "1:?nderung;", {kLost + "1個"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        EXPECT_EQ(Strings(c.dxf, &messages), c.strings) << c.name;
        EXPECT_EQ(m_layers, c.layers) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

// What cannot come in as itself becomes "?" and the text is counted, whatever
// the file's code page: a character that code page 932 lacks, never a
// look-alike of it that would pass unseen (u for ü, the backslash for ¥), and
// bytes of no character, each alone (a pair of code page 932 that is no
// character leaves the letter after its lead byte). Characters code page 932
// has come in as themselves and count nothing.
TEST_F(DxfTextsTest, WhatCannotComeInIsAQuestionMarkAndCounted) {
    const auto text = [](const std::string& s) { return TextOn("0", s); };
    const struct {
        const char* name;
        std::string dxf;
        const char* strings;
        std::vector<std::string> messages;
    } cases[] = {
        {"ANSI_1252", DxfFile(text("f\xFCr") + text("\xA5" "500") + text("caf\xE9 cr\xE8me"), "", kAnsi1252),
         "f?r|?500|caf? cr?me", {kLost + "3個"}},
        {"UTF-8", DxfFile(text("f\xC3\xBCr \xC2\xA5" "5"), "", kUtf8), "f?r ?5", {kLost + "1個"}},
        {"signs code page 932 has", DxfFile(text("\xB0\xB1\xD7\xF7\xA7"), "", kAnsi1252), "°±×÷§", {}},
        {"ANSI_932", DxfFile(text("f\xFCr \x82\xA0") + text("\x93\xFA\x80\xFD") + text("\x96\x7B\x93"), "",
                             "  9\n$DWGCODEPAGE\n  3\nANSI_932\n"),
         "f?r あ|日??|本?", {kLost + "3個"}},
        {"a byte code page 1252 leaves out", DxfFile(text("a\x81z"), "", kAnsi1252), "a?z", {kLost + "1個"}},
        {"bytes of no UTF-8 character", DxfFile(text("a\xFF" "b\xE6\x97z"), "", kUtf8), "a?b?z", {kLost + "1個"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        EXPECT_EQ(Strings(c.dxf, &messages), c.strings) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

// Files from R2007 on ($ACADVER AC1021 and later) are UTF-8, whether they name
// a code page or not and however their bytes would read in another: their
// texts and layer names come in as written.
TEST_F(DxfTextsTest, FilesFromR2007OnAreUtf8) {
    const std::string duct = "\xE3\x83\x80\xE3\x82\xAF\xE3\x83\x88";  // ダクト
    const std::string entities = TextOn(duct, "\xE9\x85\x8D\xE7\xAE\xA1 A-1") + TextOn(duct, "caf\xC3\xA9");
    const struct {
        const char* name;
        std::string dxf;
    } cases[] = {
        {"no code page", DxfFile(entities, "", HeaderAndLayers("AC1021", {duct}))},
        {"ANSI_1252", DxfFile(entities, "", kAnsi1252 + HeaderAndLayers("AC1032", {duct}))},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        EXPECT_EQ(Strings(c.dxf, &messages), "配管 A-1|caf?") << c.name;
        EXPECT_EQ(m_layers, "1:ダクト;") << c.name;
        EXPECT_EQ(messages, std::vector<std::string>{kLost + "1個"}) << c.name;
    }
}

}  // namespace
