// The exchange files of the tally application, in the program's data folders.
#include "common/TestCommon.h"

#include "core/PathUtil.h"
#include "document/TallyLink.h"

namespace {

// The request file is read below a program folder of the test's own: in the tests' shared
// program folder it would start every program that other tests run meanwhile in a viewer mode.
class TallyLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeDataFilePath(7, m_program.Path(), m_toCad, "to_cad.atr"));
        ASSERT_TRUE(MakeDataFilePath(10, m_program.Path(), m_csv, "hiroisyuukei.csv"));
        CreateDirectoryTree(m_toCad.substr(0, m_toCad.rfind('\\')).c_str());
        CreateDirectoryTree(m_csv.substr(0, m_csv.rfind('\\')).c_str());
    }
    int Mode(int kind) const { return ReadTallyLinkModeIn(m_program.Path(), kind); }
    testutil::TempDir m_program;
    std::string m_toCad, m_csv;
};

TEST_F(TallyLinkTest, ModeCodesMapToRunModes) {
    EXPECT_EQ(Mode(2), -1);
    EXPECT_EQ(Mode(1), -1);
    struct {
        const char* content;
        int mode;
        bool csv;
    } cases[] = {{"1\r\n", 99, true}, {"2", 0, true},     {"3", 1, false},       {" 5abc\n9", 3, false},
                 {"7", 5, false},     {"10\n", 10, false}, {"8", -1, false},     {"9", -1, false},
                 {"0", -1, false},    {"none", -1, false}, {"", -1, false},      {"\n2", -1, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(testutil::WriteFileBytes(m_toCad, c.content));
        ASSERT_TRUE(testutil::WriteFileBytes(m_csv, "old tally rows"));
        EXPECT_EQ(Mode(2), c.mode) << c.content;
        EXPECT_EQ(Mode(1), 1);
        EXPECT_EQ(testutil::ReadFileBytes(m_csv).empty(), c.csv) << c.content;
        // The request file itself is left as the tally application wrote it.
        EXPECT_EQ(testutil::ReadFileBytes(m_toCad), c.content);
    }
}

// The signal goes where a save writes it, into the program's own data folder (no program
// that other tests run reads it).
TEST(TallyLinkSignal, SignalFileIsCreatedEmpty) {
    std::string dir, fromCad;
    GetProgramFolderPath(dir);
    ASSERT_TRUE(MakeDataFilePath(7, dir, fromCad, "from_cad.atr"));
    CreateDirectoryTree(fromCad.substr(0, fromCad.rfind('\\')).c_str());
    ASSERT_TRUE(testutil::WriteFileBytes(fromCad, "leftover"));
    WriteFromCadSignal();
    EXPECT_NE(GetFileAttributesA(fromCad.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(testutil::ReadFileBytes(fromCad), "");
    DeleteFileA(fromCad.c_str());
}

}  // namespace
