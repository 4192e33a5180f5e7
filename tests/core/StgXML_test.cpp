/*
 * Tests CStgXML, which keeps named byte values as attributes of an XML document whose root element
 * is "config". Values are set and read with SetBytes, GetBytes, SetString and GetString; child
 * sections come from NewStorage followed by CreateSection or OpenSection on a parent, and each
 * becomes a nested element. The document is built with Create or Load and written with Save. The
 * cases pin down result codes: 0 for success, 2 for an absent name or section, 234 for a buffer
 * too small, and -1 for a name containing a comma.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <string>

#include "core/StgXML.h"

namespace {

const char kRoot[] = "config";
const char kDomClass[] = "Msxml2.FreeThreadedDOMDocument";

// Byte i is seed + 37 * i, truncated to a byte; seed 7 gives 7, 44, 81 and so on. Different seeds
// give different records, so a value read back under the wrong name shows up as a mismatch.
std::string Pattern(size_t n, unsigned char seed) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(seed + i * 37);
    return bytes;
}

// Reads a byte value: its bytes, or empty with the storage's code in *code.
std::string Bytes(IStorge& stg, const char* name, long* code = nullptr, unsigned long room = 256) {
    // The default room of 256 is more than any record these tests write. On input, size holds the
    // room; on return it holds the real length, which the substr trims to.
    std::string buf(room, '\0');
    unsigned long size = room;
    long r = stg.GetBytes(name, &buf[0], &size);
    if (code) *code = r;
    return r == 0 ? buf.substr(0, size) : std::string();
}

// Each test gets its own temporary folder, m_dir, for the layout files it writes.
class StgXMLTest : public ::testing::Test {
protected:
    // A layout as the frame writes it: root records, "General", "MainWindow"
    // with the rebar and pane sections.
    void WriteLayout(const std::string& path) {
        CStgXML stg;
        ASSERT_EQ(S_OK, stg.Create(kRoot, kDomClass));
        // Four root records of 60 bytes each, seeded 0 to 3, so later checks can tell them apart.
        for (int n = 0; n < 4; ++n) {
            std::string name = "DfdockPos" + std::to_string(n);
            std::string rec = Pattern(60, static_cast<unsigned char>(n));
            ASSERT_EQ(0, stg.SetBytes(name.c_str(), rec.data(), 60));
        }
        int maximized = 1;
        // The int is stored as its 4 raw bytes; on little-endian Windows it reads back as 01 00 00
        // 00.
        ASSERT_EQ(0, stg.SetBytes("MDIWinMaximized", &maximized, 4));
        auto general = stg.NewStorage();
        ASSERT_EQ(0, general->CreateSection(stg, "General", IStorge::kModeWrite));
        int cx = 1280;
        ASSERT_EQ(0, general->SetBytes("SM_CXSCREEN", &cx, 4));
        auto main = stg.NewStorage();
        ASSERT_EQ(0, main->CreateSection(stg, "MainWindow", IStorge::kModeWrite));
        std::string placement = Pattern(44, 7);
        ASSERT_EQ(0, main->SetBytes("placement", placement.data(), 44));
        auto bands = main->NewStorage();
        // The section is made under MainWindow, not the root, so it is written as an element
        // nested in MainWindow.
        ASSERT_EQ(0, bands->CreateSection(*main, "Wnd-0xffffffff", IStorge::kModeWrite));
        std::string band = Pattern(80, 9);
        ASSERT_EQ(0, bands->SetBytes("band0", band.data(), 80));
        // Save is called only on the root; the sections are saved as part of its document.
        ASSERT_EQ(S_OK, stg.Save(path.c_str()));
    }
    testutil::TempDir m_dir;
};

}  // namespace

TEST_F(StgXMLTest, LayoutRoundTrips) {
    std::string path = m_dir.File("configMain.xml");
    WriteLayout(path);
    std::string text = testutil::ReadFileBytes(path);
    // Position 0: the XML declaration must open the file.
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\"?>")) << text;
    EXPECT_NE(std::string::npos, text.find("<config ")) << text;
    EXPECT_NE(std::string::npos, text.find("<Wnd-0xffffffff band0=\"")) << text;

    CStgXML stg;
    ASSERT_EQ(S_OK, stg.Load(path.c_str(), kRoot, kDomClass));
    for (int n = 0; n < 4; ++n) {
        std::string name = "DfdockPos" + std::to_string(n);
        EXPECT_EQ(Pattern(60, static_cast<unsigned char>(n)), Bytes(stg, name.c_str())) << name;
    }
    EXPECT_EQ(std::string("\x01\0\0\0", 4), Bytes(stg, "MDIWinMaximized"));
    auto main = stg.NewStorage();
    ASSERT_EQ(0, main->OpenSection(stg, "MainWindow", IStorge::kModeRead));
    EXPECT_EQ(Pattern(44, 7), Bytes(*main, "placement"));
    auto bands = main->NewStorage();
    ASSERT_EQ(0, bands->OpenSection(*main, "Wnd-0xffffffff", IStorge::kModeRead));
    EXPECT_EQ(Pattern(80, 9), Bytes(*bands, "band0"));
    auto missing = stg.NewStorage();
    // An absent section gives 2, the same code as an absent value.
    EXPECT_EQ(2, missing->OpenSection(stg, "Nowhere", IStorge::kModeRead));

    // A loaded layout saved again keeps what it held and adds the new values.
    std::string rec(60, '\x11');
    // This overwrites one record only; DfdockPos3 and the MainWindow section must survive the
    // reload.
    ASSERT_EQ(0, stg.SetBytes("DfdockPos2", rec.data(), 60));
    ASSERT_EQ(S_OK, stg.Save(path.c_str()));
    CStgXML again;
    ASSERT_EQ(S_OK, again.Load(path.c_str(), kRoot, kDomClass));
    EXPECT_EQ(rec, Bytes(again, "DfdockPos2"));
    EXPECT_EQ(Pattern(60, 3), Bytes(again, "DfdockPos3"));
    auto main2 = again.NewStorage();
    ASSERT_EQ(0, main2->OpenSection(again, "MainWindow", IStorge::kModeRead));
    EXPECT_EQ(Pattern(44, 7), Bytes(*main2, "placement"));
}

TEST_F(StgXMLTest, ValuesNamesAndResultCodes) {
    CStgXML stg;
    ASSERT_EQ(S_OK, stg.Create(kRoot, kDomClass));
    const unsigned char two[] = {10, 255};
    ASSERT_EQ(0, stg.SetBytes("two", two, 2));
    char text[16] = {};
    unsigned long size = sizeof text;
    ASSERT_EQ(0, stg.GetString("two", text, &size));
    // Each byte is written as two lowercase hex digits and a blank: 10 becomes "0a " and 255
    // becomes "ff ". The size of 6 leaves out the terminator.
    EXPECT_STREQ("0a ff ", text);
    EXPECT_EQ(6u, size);

    size = 3;
    // With room for 3, GetString gives 234 and asks for 7: the 6 characters plus the terminator.
    EXPECT_EQ(234, stg.GetString("two", text, &size));
    EXPECT_EQ(7u, size);
    size = sizeof text;
    EXPECT_EQ(2, stg.GetString("absent", text, &size));

    // Names with a comma are refused and never written.
    EXPECT_EQ(-1, stg.SetString("a,b", "1"));
    EXPECT_EQ(-1, stg.GetString("a,b", text, &size));
    auto child = stg.NewStorage();
    EXPECT_EQ(-1, child->CreateSection(stg, "x,y", IStorge::kModeWrite));

    // Reading accepts any blank-separated hexadecimal numbers, keeping low bytes.
    ASSERT_EQ(0, stg.SetString("loose", "1 2ff  A0\t7"));
    // The tokens 1, 2ff, A0 and 7 give the bytes 01 ff a0 07. Runs of blanks and tabs both
    // separate tokens, upper case is accepted, and only the low byte of 0x2ff is kept.
    EXPECT_EQ(std::string("\x01\xff\xa0\x07", 4), Bytes(stg, "loose"));
    long code = 0;
    // The 4 bytes do not fit in 3, so the call gives 234 and Bytes returns empty.
    EXPECT_EQ("", Bytes(stg, "loose", &code, 3));
    EXPECT_EQ(234, code);
}

TEST_F(StgXMLTest, MissingOrDamagedFilesFailAndAreKept) {
    std::string path = m_dir.File("configMain.xml");
    std::string backup = m_dir.File("configMain.bak");
    CStgXML missing;
    EXPECT_EQ(E_FAIL, missing.Load(path.c_str(), kRoot, kDomClass));
    // A missing file fails to load and leaves no backup behind.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(backup.c_str()));

    WriteLayout(path);
    std::string good = testutil::ReadFileBytes(path);
    std::string flipped = good;
    // XOR with 0x40 turns the 'c' after '<' into '#', which makes the root tag invalid XML.
    flipped[flipped.find("<config") + 1] ^= 0x40;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 40)},
        {"flipped byte", flipped},
        {"other root", "<?xml version=\"1.0\"?><layout DfdockPos0=\"00 \"/>"},
        {"empty", ""},
        {"binary", std::string("\0\x01\xff\xfe<", 5)},
    };
    // Every damaged input must fail to load, stay untouched on disk and be copied byte for byte to
    // the backup. The storage must then refuse writes, since it holds no document.
    for (const auto& c : cases) {
        ASSERT_TRUE(testutil::WriteFileBytes(path, c.bytes));
        DeleteFileA(backup.c_str());
        CStgXML stg;
        EXPECT_EQ(E_FAIL, stg.Load(path.c_str(), kRoot, kDomClass)) << c.what;
        EXPECT_EQ(c.bytes, testutil::ReadFileBytes(path)) << c.what;
        EXPECT_EQ(c.bytes, testutil::ReadFileBytes(backup)) << c.what;
        EXPECT_NE(0, stg.SetString("x", "1")) << c.what;
    }
}

TEST_F(StgXMLTest, OverlongValueIsReportedNotCopied) {
    std::string path = m_dir.File("configMain.xml");
    std::string hex;
    // 5000 tokens of "41 " decode to 5000 bytes.
    for (int i = 0; i < 5000; ++i) hex += "41 ";
    ASSERT_TRUE(testutil::WriteFileBytes(path, "<?xml version=\"1.0\"?><config DfdockPos0=\"" + hex + "\"/>"));
    CStgXML stg;
    ASSERT_EQ(S_OK, stg.Load(path.c_str(), kRoot, kDomClass));
    char record[60 + 8];
    std::memset(record, '#', sizeof record);
    // The buffer has 8 guard bytes beyond the 60 offered. The 234 result with a size of 5000 must
    // come with no byte written, so both ends still hold '#'.
    unsigned long size = 60;
    EXPECT_EQ(234, stg.GetBytes("DfdockPos0", record, &size));
    EXPECT_EQ(5000u, size);
    EXPECT_EQ('#', record[0]);
    EXPECT_EQ('#', record[60]);
}

TEST_F(StgXMLTest, FailedSaveLeavesTheOldLayout) {
    std::string path = m_dir.File("configMain.xml");
    WriteLayout(path);
    std::string before = testutil::ReadFileBytes(path);
    CStgXML stg;
    ASSERT_EQ(S_OK, stg.Create(kRoot, kDomClass));
    ASSERT_EQ(0, stg.SetString("x", "1"));
    // Opening with share mode 0 blocks other writers, so Save must fail and the earlier layout
    // must keep its exact bytes.
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    EXPECT_TRUE(FAILED(stg.Save(path.c_str())));
    CloseHandle(lock);
    EXPECT_EQ(before, testutil::ReadFileBytes(path));
}
