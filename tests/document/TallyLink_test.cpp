// The exchange files of the tally application, in the program's data folders.
#include "common/TestCommon.h"

#include "core/PathUtil.h"
#include "document/TallyLink.h"

namespace {

class TallyLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string dir;
        GetProgramFolderPath(dir);
        ASSERT_TRUE(MakeDataFilePath(7, dir, m_toCad, "to_cad.atr"));
        ASSERT_TRUE(MakeDataFilePath(10, dir, m_csv, "hiroisyuukei.csv"));
        ASSERT_TRUE(MakeDataFilePath(7, dir, m_fromCad, "from_cad.atr"));
        CreateDirectoryTree(m_toCad.substr(0, m_toCad.rfind('\\')).c_str());
        CreateDirectoryTree(m_csv.substr(0, m_csv.rfind('\\')).c_str());
    }
    void TearDown() override {
        DeleteFileA(m_toCad.c_str());
        DeleteFileA(m_csv.c_str());
        DeleteFileA(m_fromCad.c_str());
    }
    std::string m_toCad, m_csv, m_fromCad;
};

TEST_F(TallyLinkTest, ModeCodesMapToRunModes) {
    DeleteFileA(m_toCad.c_str());
    EXPECT_EQ(ReadTallyLinkMode(2), -1);
    EXPECT_EQ(ReadTallyLinkMode(1), -1);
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
        EXPECT_EQ(ReadTallyLinkMode(2), c.mode) << c.content;
        EXPECT_EQ(ReadTallyLinkMode(1), 1);
        EXPECT_EQ(testutil::ReadFileBytes(m_csv).empty(), c.csv) << c.content;
        // The request file itself is left as the tally application wrote it.
        EXPECT_EQ(testutil::ReadFileBytes(m_toCad), c.content);
    }
}

TEST_F(TallyLinkTest, SignalFileIsCreatedEmpty) {
    ASSERT_TRUE(testutil::WriteFileBytes(m_fromCad, "leftover"));
    WriteFromCadSignal();
    EXPECT_NE(GetFileAttributesA(m_fromCad.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(testutil::ReadFileBytes(m_fromCad), "");
}

}  // namespace
