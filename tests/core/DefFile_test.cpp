/*
 * Tests CDefFile, which loads an XML definition file when it is constructed and reads or writes
 * element texts addressed by a slash-separated section path plus a key. Before each test, SetUp
 * writes a Shift_JIS fixture into a fresh temporary folder, and each test builds its own CDefFile
 * on that file. m_doc is false when loading failed, and m_errorText then carries the message. The
 * tests cover lookups, update versus append writes, pruning of empty elements, indented saves and
 * their bytes, damaged input, failed saves and UTF-8 input.
 */
#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "BoxCloser.h"
#include "core/DefFile.h"

namespace {

// A definition file as the program writes them: Shift_JIS, texts by path.
const char kFixture[] =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
    "<root>\r\n"
    "\t<Menu><AppPanelType>3</AppPanelType><Caption>表示ソ能</Caption></Menu>\r\n"
    "\t<S><Empty></Empty><EmptyTag/><Mixed>a<b>x</b>c</Mixed><Attr x=\"1\"/><Comment><!-- c --></Comment>"
    "<Keep>text<e1/><e2></e2></Keep></S>\r\n"
    "\t<List><item>one</item><item>two</item><item>三</item></List>\r\n"
    "</root>\r\n";

using Names = std::vector<std::string>;

class DefFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir.File("CmdPanel.def");
        // ASSERT in SetUp stops the test before its body runs when the fixture could not be
        // written.
        ASSERT_TRUE(testutil::WriteFileBytes(m_path, kFixture));
    }
    std::string Read(CDefFile& f, const char* section, const char* key) {
        // The sentinel survives only when GetString leaves out untouched, as it does on -1; a
        // missing key gives "<default>" instead.
        std::string out = "<unset>";
        f.GetString(section, key, "<default>", out);
        return out;
    }
    Names Children(CDefFile& f, const char* path) {
        Names names;
        // The return value is dropped: on -1 the list comes back empty, so callers compare against
        // an empty Names.
        f.GetChildNames(path, names);
        return names;
    }
    testutil::TempDir m_dir;
    std::string m_path;
};

}  // namespace

TEST_F(DefFileTest, ReadsValuesByPath) {
    CDefFile f(m_path.c_str());
    ASSERT_TRUE(f.m_doc) << f.m_errorText;
    // result is GetString's return value: 0 when the element has text, 1 when the default was
    // used; a null default yields an empty string.
    const struct {
        const char* section;
        const char* key;
        const char* def;
        int result;
        const char* want;
    } cases[] = {
        {"Menu", "AppPanelType", "0", 0, "3"},
        {"Menu", "Caption", "", 0, "表示ソ能"},  // trail bytes 0x5C survive the round trip
        {"Menu", "Missing", "dflt", 1, "dflt"},
        {"Menu", "Missing", nullptr, 1, ""},
        {"S", "Empty", "d", 1, "d"},
        {"S", "EmptyTag", "d", 1, "d"},
        {"S", "Mixed", "d", 0, "a"},
        {"List", "item", "d", 0, "one"},
        {"List", "item[2]", "d", 0, "two"},
        {"Nope/Deeper", "x", "d", 1, "d"},
    };
    // out is reset for every row so a value left from the previous row cannot make a case pass.
    for (const auto& c : cases) {
        std::string out = "<unset>";
        EXPECT_EQ(c.result, f.GetString(c.section, c.key, c.def, out)) << c.section << "/" << c.key;
        EXPECT_EQ(c.want, out) << c.section << "/" << c.key;
    }
    Names texts;
    EXPECT_EQ(0, f.GetStrings("List", "item", texts));
    EXPECT_EQ((Names{"one", "two", "三"}), texts);
    texts.clear();
    // GetString returns only the first text node ("a" for Mixed), while GetStrings joins all text
    // under the match, giving "axc".
    EXPECT_EQ(0, f.GetStrings("S", "Mixed", texts));
    EXPECT_EQ((Names{"axc"}), texts);
    // -1 when no element matches the key.
    EXPECT_EQ(-1, f.GetStrings("List", "none", texts));

    EXPECT_EQ((Names{"item", "item", "item"}), Children(f, "List"));
    // Text nodes are listed as "#text", so the mixed content gives three entries.
    EXPECT_EQ((Names{"#text", "b", "#text"}), Children(f, "S/Mixed"));
    Names none;
    // An element without children returns -1 and leaves the vector untouched.
    EXPECT_EQ(-1, f.GetChildNames("S/Empty", none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(-1, f.GetChildNames("Nope", none));
    // The failed lookup writes its error code into m_errorText.
    EXPECT_NE(std::string::npos, f.m_errorText.find("80004003")) << f.m_errorText;
}

TEST_F(DefFileTest, WritesInUpdateAndAppendMode) {
    CDefFile f(m_path.c_str());
    ASSERT_TRUE(f.m_doc);
    EXPECT_EQ(0, f.SetString("Menu", "AppPanelType", "5", 0));
    EXPECT_EQ("5", Read(f, "Menu", "AppPanelType"));
    // An element without a value receives one.
    EXPECT_EQ(0, f.SetString("S", "Empty", "filled", 0));
    EXPECT_EQ("filled", Read(f, "S", "Empty"));
    EXPECT_EQ(0, f.SetString("S", "EmptyTag", "表", 0));
    EXPECT_EQ("表", Read(f, "S", "EmptyTag"));
    // Update mode never creates elements.
    EXPECT_EQ(-1, f.SetString("Menu", "Missing", "x", 0));
    EXPECT_EQ(-1, f.SetString("Nope", "x", "x", 0));
    // The two refused updates added nothing: Menu still has its two children.
    EXPECT_EQ((Names{"AppPanelType", "Caption"}), Children(f, "Menu"));
    // "." addresses the root element itself.
    EXPECT_EQ((Names{"Menu", "S", "List"}), Children(f, "."));

    // Append mode creates the path and adds list rows at the end.
    EXPECT_EQ(0, f.SetString("New/Sub", "leaf", "v", 1));
    EXPECT_EQ("v", Read(f, "New/Sub", "leaf"));
    // In append mode an existing key gets a new sibling at the end; its first match is not
    // overwritten.
    EXPECT_EQ(0, f.SetString("List", "item", "four", 1));
    Names texts;
    f.GetStrings("List", "item", texts);
    EXPECT_EQ((Names{"one", "two", "三", "four"}), texts);

    // SetStringAt counts from 0, unlike the 1-based "item[2]" of GetString: index 1 replaces
    // "two".
    EXPECT_EQ(0, f.SetStringAt("List", "item", "zwei", 1));
    EXPECT_EQ(-1, f.SetStringAt("List", "item", "x", 4));  // index == count: nothing
    // Index -1 appends a new row, so the list grows from four to five.
    EXPECT_EQ(0, f.SetStringAt("List", "item", "five", -1));
    texts.clear();
    f.GetStrings("List", "item", texts);
    EXPECT_EQ((Names{"one", "zwei", "三", "four", "five"}), texts);
}

TEST_F(DefFileTest, RemovingEmptyElementsKeepsContent) {
    CDefFile f(m_path.c_str());
    ASSERT_TRUE(f.m_doc);
    // Empty, EmptyTag, the attribute-only Attr and the comment-only Comment are removed; Mixed and
    // Keep hold text and stay.
    f.RemoveEmptyElements();
    EXPECT_EQ((Names{"Mixed", "Keep"}), Children(f, "S"));
    EXPECT_EQ((Names{"#text", "e1", "e2"}), Children(f, "S/Keep"));  // after the text: left alone
    EXPECT_EQ((Names{"AppPanelType", "Caption"}), Children(f, "Menu"));
}

TEST_F(DefFileTest, ListRewriteSavesIndentedShiftJis) {
    {
        CDefFile f(m_path.c_str());
        ASSERT_TRUE(f.m_doc);
        // Blanks rows from index 0 until SetStringAt fails at index 3, the count; the following
        // RemoveEmptyElements then drops all three.
        for (int i = 0; f.SetStringAt("List", "item", "", i) == 0; ++i) {
        }
        f.RemoveEmptyElements();
        // A comma, quotes and markup characters exercise escaping; mode 1 appends each value as a
        // new item.
        for (const char* v : {"ａ", "b,\"c\"", "<&>"}) ASSERT_EQ(0, f.SetString("List", "item", v, 1));
        // SaveIndented returns 1 on success; the block ends so f is gone before the bytes are
        // read.
        ASSERT_EQ(1, f.SaveIndented(m_path.c_str()));
    }
    std::string bytes = testutil::ReadFileBytes(m_path);
    // The save keeps the Shift_JIS declaration, ends lines with CRLF and indents one tab per
    // level.
    EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<root>\r\n\t<Menu>\r\n\t\t<AppPanelType>3"));
    // The caption is written as Shift_JIS bytes, not as character references.
    EXPECT_NE(std::string::npos, bytes.find("\t\t<Caption>\x95\x5c\x8e\xa6\x83\x5c\x94\x5c</Caption>"));
    // Markup characters become entities, and the last item is followed by the closing tag one
    // level up.
    EXPECT_NE(std::string::npos, bytes.find("\t\t<item>&lt;&amp;&gt;</item>\r\n\t</List>"));

    CDefFile again(m_path.c_str());
    ASSERT_TRUE(again.m_doc) << again.m_errorText;
    Names texts;
    again.GetStrings("List", "item", texts);
    EXPECT_EQ((Names{"ａ", "b,\"c\"", "<&>"}), texts);
    EXPECT_EQ("表示ソ能", Read(again, "Menu", "Caption"));
}

TEST_F(DefFileTest, DamagedFilesGiveAClearErrorAndStayUntouched) {
    std::string good = kFixture;
    std::string flipped = good;
    // Two past the start of "</List>" is the 'L'; XOR 0x20 turns 0x4C into 0x6C, 'l', so the
    // closing tag no longer matches its opening tag.
    flipped[flipped.find("</List>") + 2] ^= 0x20;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"flipped byte", flipped},
        {"empty", ""},
        {"not xml", "\x95\x5c\x00\xff garbage"},
        {"overlong field", "<?xml version=\"1.0\"?><root><a>" + std::string(200000, 'x') + "</b></root>"},
    };
    // For each damaged file: no document, a fixed error prefix, the file left byte for byte, and
    // both reads and appending writes refused with -1.
    for (const auto& c : cases) {
        ASSERT_TRUE(testutil::WriteFileBytes(m_path, c.bytes));
        CDefFile f(m_path.c_str());
        EXPECT_FALSE(f.m_doc) << c.what;
        EXPECT_EQ(0u, f.m_errorText.find("設定ファイル処理でエラーが発生しました。\n")) << c.what;
        EXPECT_EQ(c.bytes, testutil::ReadFileBytes(m_path)) << c.what;
        std::string out = "kept";
        EXPECT_EQ(-1, f.GetString("a", "b", "d", out)) << c.what;
        EXPECT_EQ("kept", out);
        EXPECT_EQ(-1, f.SetString("a", "b", "v", 1)) << c.what;
    }
    CDefFile missing(m_dir.File("absent.def").c_str());
    EXPECT_FALSE(missing.m_doc);
    EXPECT_FALSE(missing.m_errorText.empty());
}

TEST_F(DefFileTest, FailedSaveLeavesThePreviousFile) {
    CDefFile f(m_path.c_str());
    ASSERT_TRUE(f.m_doc);
    ASSERT_EQ(0, f.SetString("Menu", "AppPanelType", "9", 0));
    // Another program holds the file without sharing: it cannot be replaced.
    HANDLE lock = CreateFileA(m_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    {
        // The save is expected to raise a box with this title; Wait reports whether the closer met
        // one.
        BoxCloser closer("エラー");
        // SaveIndented returns 0 when the file cannot be written.
        EXPECT_EQ(0, f.SaveIndented(m_path.c_str()));
        EXPECT_TRUE(closer.Wait());
    }
    // The lock is released before reading back, since with share mode 0 the read could not open
    // the file either.
    CloseHandle(lock);
    // The file still holds the fixture, without the changed AppPanelType.
    EXPECT_EQ(kFixture, testutil::ReadFileBytes(m_path));
    EXPECT_EQ(0u, f.m_errorText.find("設定ファイルの書き込みに失敗しました。\nError: "));

    // A folder in the way of the file: nothing replaced, no temporary left over.
    std::string blocked = m_dir.File("blocked.def");
    // A directory at the target name makes the save fail in a different way.
    ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
    {
        BoxCloser closer("エラー");
        EXPECT_EQ(0, f.SaveIndented(blocked.c_str()));
        EXPECT_TRUE(closer.Wait());
    }
    EXPECT_TRUE(GetFileAttributesA(blocked.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    WIN32_FIND_DATAA fd;
    // Any *.tmp file in the test folder would be a leftover of the failed save.
    HANDLE find = FindFirstFileA(m_dir.File("*.tmp").c_str(), &fd);
    // The streamed message is built only on failure, which is exactly when fd was filled.
    EXPECT_EQ(INVALID_HANDLE_VALUE, find) << "left behind: " << fd.cFileName;
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

// Settings files are UTF-8 archives with a document type: a write through the
// definition-file access keeps their encoding and structure.
TEST_F(DefFileTest, Utf8ArchiveKeepsItsFormOnSave) {
    std::string path = m_dir.File("ConfigData.xml");
    ASSERT_TRUE(testutil::WriteFileBytes(
        path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
        "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n"
        "<SYSTEM class_id=\"0\" tracking_level=\"0\" version=\"0\">\n\t<TT>\xe8\xa1\xa8\xe7\xa4\xba</TT>\n"
        "\t<LOG>0</LOG>\n</SYSTEM>\n</boost_serialization>\n"));
    {
        CDefFile f(path.c_str());
        ASSERT_TRUE(f.m_doc) << f.m_errorText;
        EXPECT_EQ("表示", Read(f, "SYSTEM", "TT"));
        ASSERT_EQ(0, f.SetString("SYSTEM", "LOG", "3", 0));
        ASSERT_EQ(1, f.SaveAs(path.c_str()));
    }
    std::string bytes = testutil::ReadFileBytes(path);
    EXPECT_NE(std::string::npos, bytes.find("<!DOCTYPE boost_serialization>")) << bytes;
    // The UTF-8 bytes of TT come back unchanged, so the save did not re-encode the file to
    // Shift_JIS.
    EXPECT_NE(std::string::npos, bytes.find("<TT>\xe8\xa1\xa8\xe7\xa4\xba</TT>")) << bytes;
    CDefFile again(path.c_str());
    ASSERT_TRUE(again.m_doc) << again.m_errorText;
    EXPECT_EQ("3", Read(again, "SYSTEM", "LOG"));
}

// Characters that code page 932 lacks survive a Shift_JIS save as character
// references instead of turning into question marks.
TEST_F(DefFileTest, CharactersOutsideTheCodePageAreKept) {
    std::string path = m_dir.File("intl.def");
    ASSERT_TRUE(testutil::WriteFileBytes(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><a x=\"\xc3\xa9\">\xc3\xa9\xf0\x9f\x98\x80\xe8\xa1\xa8</a></root>"));
    {
        CDefFile f(path.c_str());
        ASSERT_TRUE(f.m_doc) << f.m_errorText;
        // This save turns the UTF-8 input into Shift_JIS.
        ASSERT_EQ(1, f.SaveIndented(path.c_str()));
    }
    std::string bytes = testutil::ReadFileBytes(path);
    // Characters missing from code page 932 become decimal character references, in the attribute
    // as in the text, while one the code page has is written as its bytes.
    EXPECT_NE(std::string::npos, bytes.find("<a x=\"&#233;\">&#233;&#128512;\x95\x5c</a>")) << bytes;
    {
        CDefFile f(path.c_str());
        ASSERT_TRUE(f.m_doc) << f.m_errorText;
        ASSERT_EQ(1, f.SaveIndented(path.c_str()));
    }
    // A second load and save gives identical bytes: the references read back as the same
    // characters and are written the same way.
    EXPECT_EQ(bytes, testutil::ReadFileBytes(path));
}
