// Texts of DXF drawings as CAD programs write them: the turn of an MTEXT, its
// formatting codes, the diameter sign, and the texts that lose characters on
// the way to code page 932.
#include "document/DxfHostFixture.h"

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
        if (opened == 1 && view) {
            DrawingDb* db = GetViewDb(view);
            elements = DescribeElements(db);
            ElementRecord buf;
            for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db))
                if (buf.type == ELT_TEXT) m_strings.push_back(buf.text.string ? buf.text.string : "");
        }
        if (messages) {
            *messages = report.Texts();
            for (std::string& m : *messages)
                if (m.compare(0, path.size() + 1, path + "\n") == 0) m.erase(0, path.size() + 1);
        }
        TearDown();
        return elements;
    }

    // The strings of the drawing's texts, "|" between them.
    std::string Strings(const std::string& dxf) {
        const std::string elements = Import(dxf);
        if (m_strings.empty()) return "(no text) " + elements;
        std::string out;
        for (const std::string& s : m_strings) out += (out.empty() ? "" : "|") + s;
        return out;
    }

    std::vector<std::string> m_strings;
    testutil::TempDir m_dir;
};

// An MTEXT of height 1 at the origin, its first line hanging from it.
std::string MText(const std::string& text) {
    return "  0\nMTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n 71\n1\n  1\n" + text + "\n";
}

// The file's header: a version, and with it the code page of its texts.
const char kUtf8[] = "  9\n$ACADVER\n  1\nAC1027\n";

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
        {"code page 1252", DxfFile(text + "\xD8" "20 \xF8" "30\n", "", "  9\n$DWGCODEPAGE\n  3\nANSI_1252\n"),
         "φ20 φ30"},
        {"escapes", DxfFile(text + "\\U+2300" "40 \\U+00d8" "20\n"), "φ40 φ20"},
        {"an MTEXT", DxfFile(MText("\\U+2205" "65\\P\xC3\x98" "80"), "", kUtf8), "φ65|φ80"},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings(c.dxf), c.expected) << c.name;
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
    const std::string lost = "変換対象外の要素がありました｡\n文字を変換できなかった文字列 ";
    const struct {
        const char* name;
        std::string dxf;
        std::string expected;
        std::vector<std::string> messages;
    } cases[] = {
        {"texts and an MTEXT", DxfFile(text("A" + smile + "B", "0") + text("OK", "2") + MText("x" + smile + "\\Py\\Pz" + smile), "", kUtf8),
         "T0 0,0 h1 a0 [A?B];T0 0,2 h1 a0 [OK];T0 0,-1 h1 a0 [x?];T0 0,-2.66667 h1 a0 [y];T0 0,-4.33333 h1 a0 [z?];",
         {lost + "3個"}},
        {"beside a left-out entity", DxfFile(text(smile, "0") + "  0\nHATCH\n  8\n0\n", "", kUtf8),
         "T0 0,0 h1 a0 [?];", {"変換対象外の要素がありました｡\nHATCH 1個\n文字を変換できなかった文字列 1個"}},
        {"a block's text twice",
         DxfFile("  0\nINSERT\n  8\n0\n  2\nS\n 10\n0\n 20\n0\n  0\nINSERT\n  8\n0\n  2\nS\n 10\n5\n 20\n0\n",
                 "  0\nBLOCK\n  8\n0\n  2\nS\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nS\n" + text(smile, "0") +
                     "  0\nENDBLK\n  8\n0\n",
                 kUtf8),
         "T0 0,0 h1 a0 [?];T0 5,0 h1 a0 [?];", {lost + "2個"}},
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
        EXPECT_EQ(messages, std::vector<std::string>{lost + "1個"}) << c.name;
    }
}

}  // namespace
