/*
 * Tests the log: OpenLogFile picks a dated "@YYYYMMDD_NN.LOG" file in the folder set by
 * g_sysParam.LOGDIR, writes a header and removes expired logs. WriteLog then sends each line to
 * the file, to a log viewer, or to both, as g_sysParam.LOG decides. The fixture saves g_sysParam
 * and g_logState and puts them back after each test. It points LOGDIR at a temporary folder, sets
 * mode 3 and keeps 7 days of logs. Helpers build the expected names for a given day and split a
 * log into its CR LF lines.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <vector>

#include "BoxCloser.h"
#include "common/ProgramRun.h"
#include "core/Log.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"

namespace {

using FakeViewer = testutil::LogViewerWindow;

// Builds the log name for the local date daysBack days ago. For example, seq 99 on 2026-03-01
// gives "@20260301_63.LOG", since the sequence is written as two upper-case hex digits. Every such
// name is 16 characters long.
std::string DateName(int daysBack, int seq) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    // 864000000000 is one day in 100-nanosecond FILETIME ticks. A negative daysBack wraps in the
    // unsigned arithmetic and so moves the date forward, which gives tomorrow's name.
    u.QuadPart -= static_cast<ULONGLONG>(daysBack) * 864000000000ull;
    ft.dwLowDateTime = u.LowPart;
    ft.dwHighDateTime = u.HighPart;
    FileTimeToSystemTime(&ft, &st);
    char name[32];
    snprintf(name, sizeof name, "@%04d%02d%02d_%02X.LOG", st.wYear, st.wMonth, st.wDay, seq);
    return name;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The lines of a log file, without their CR LF.
std::vector<std::string> FileLines(const std::string& path) {
    std::string bytes = testutil::ReadFileBytes(path);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2) {
        lines.push_back(bytes.substr(start, p - start));
    }
    // Bytes left after the last CR LF mean an unterminated line, which fails here.
    EXPECT_EQ(bytes.size(), start) << "every line ends in CR LF";
    return lines;
}

// Checks for the "[hh:mm:ss] " stamp, 11 characters long. That is why the tests compare
// substr(11).
bool HasTimePrefix(const std::string& line) {
    return line.size() >= 11 && line[0] == '[' && line[3] == ':' && line[6] == ':' && line[9] == ']' &&
           line[10] == ' ';
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedParam = g_sysParam;
        m_savedState = g_logState;
        // An empty path makes OpenLogFile start without an earlier file.
        g_logState.path[0] = '\0';
        g_sysParam.LOG = 3;
        g_sysParam.nLogKeepDays = 7;
        CopyTextBounded(g_sysParam.LOGDIR, m_dir.Path());
    }
    void TearDown() override {
        g_sysParam = m_savedParam;
        g_logState = m_savedState;
    }
    testutil::TempDir m_dir;
    SysParam m_savedParam;
    LogState m_savedState;
};

}  // namespace

TEST_F(LogTest, DayFileGetsHeaderThenTimeStampedLines) {
    ASSERT_EQ(1, OpenLogFile());
    std::string path = m_dir.File(DateName(0, 0));
    EXPECT_STREQ(path.c_str(), g_logState.path);
    // The fixture's mode 3 writes both of these lines to the file.
    WriteLog(1, "[Share Ctrl  ] :○ %s %d", "open", 3);
    WriteLog(3, "Drawing Time 描画ﾀｲﾑ %lf(s)", 0.25);

    std::vector<std::string> lines = FileLines(path);
    ASSERT_GE(lines.size(), 6u);
    const std::string rule(55, '-');
    EXPECT_EQ(rule, lines[0]);
    EXPECT_EQ("[ FileName  ]  " + path, lines[1]);
    EXPECT_EQ(0u, lines[2].find("[ Time      ]  "));
    EXPECT_NE(std::string::npos, lines[2].find("時"));
    EXPECT_EQ(0u, lines[3].find("[ UserName  ]  \\\\"));
    bool memory = false, os = false;
    size_t closing = 0;
    for (size_t i = 4; i < lines.size(); ++i) {
        if (lines[i].find("[ Memory    ]  物理メモリ（全体）   ") == 0) {
            memory = true;
            EXPECT_NE('-', lines[i].back());  // 64-bit figures, never negative
        }
        if (lines[i].find("[ os info   ]  ") == 0) os = true;
        if (lines[i] == rule) closing = i;
    }
    EXPECT_TRUE(memory);
    EXPECT_TRUE(os);
    // The closing rule must be third from last, with exactly the two WriteLog lines after it.
    ASSERT_EQ(lines.size() - 3, closing);
    EXPECT_TRUE(HasTimePrefix(lines[closing + 1]));
    EXPECT_EQ("[Share Ctrl  ] :○ open 3", lines[closing + 1].substr(11));
    EXPECT_EQ("Drawing Time 描画ﾀｲﾑ 0.250000(s)", lines[closing + 2].substr(11));
}

TEST_F(LogTest, SequenceNumbersCountUpAndTheLastIsReused) {
    ASSERT_EQ(1, OpenLogFile());
    // A second open on the same day takes sequence 1.
    ASSERT_EQ(1, OpenLogFile());
    EXPECT_EQ(m_dir.File(DateName(0, 1)), g_logState.path);
    // Fills sequences 0 to 99 (hex 00 to 63). The next open then overwrites the last one with a
    // new header and leaves 98 untouched.
    for (int n = 0; n < 100; ++n) ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File(DateName(0, n)), "OLD"));
    ASSERT_EQ(1, OpenLogFile());
    EXPECT_EQ(m_dir.File(DateName(0, 99)), g_logState.path);
    EXPECT_EQ(0u, testutil::ReadFileBytes(m_dir.File(DateName(0, 99))).find("-----"));
    EXPECT_EQ("OLD", testutil::ReadFileBytes(m_dir.File(DateName(0, 98))));
}

TEST_F(LogTest, OldLogsGoByCalendarDaysAndKeptDays) {
    const struct {
        std::string name;
        bool kept;
    } files[] = {
        {DateName(1, 0), true},  {DateName(7, 3), true},  {DateName(8, 0), false}, {DateName(40, 0), false},
        {"@20200101_0.LOG", true},  // not 16 characters: never a log of ours
        {"@2020010a_00.LOG", true}, {"@20201301_00.LOG", true}, {DateName(-1, 0), true},
    };
    // With 7 kept days, logs 1 and 7 days old stay and logs 8 and 40 days old go. Malformed names,
    // impossible dates and tomorrow's log stay.
    for (const auto& f : files) ASSERT_TRUE(testutil::WriteFileBytes(m_dir.File(f.name), "x"));
    ASSERT_EQ(1, OpenLogFile());
    for (const auto& f : files) EXPECT_EQ(f.kept, Exists(m_dir.File(f.name))) << f.name;

    // With 0 kept days, yesterday's log goes but today's, made by the first open, stays.
    g_sysParam.nLogKeepDays = 0;
    ASSERT_EQ(1, OpenLogFile());
    EXPECT_FALSE(Exists(m_dir.File(DateName(1, 0))));
    EXPECT_TRUE(Exists(m_dir.File(DateName(0, 0))));
}

TEST(LogRetentionTest, ExpiryCountsCalendarDays) {
    const struct {
        const char* name;
        int y, m, d, keep;
        bool expired;
    } cases[] = {
        {"@20260228_00.LOG", 2026, 3, 1, 7, false},  // yesterday, across a month end
        {"@20260222_00.LOG", 2026, 3, 1, 7, false},  // exactly the kept days
        {"@20260221_00.LOG", 2026, 3, 1, 7, true},
        {"@20251231_05.LOG", 2026, 1, 3, 7, false},  // across a year end
        {"@20240229_00.LOG", 2024, 3, 7, 7, false},  // leap day
        {"@20240229_00.LOG", 2024, 3, 8, 7, true},
        {"@20260301_00.LOG", 2026, 3, 1, 0, false},
        {"@20260228_00.LOG", 2026, 3, 1, 0, true},
        {"@20260302_00.LOG", 2026, 3, 1, 7, false},  // a newer log is never removed
        {"@20200101_00.log", 2026, 3, 1, 7, true},
        {"@20200101_00.TXT", 2026, 3, 1, 7, false},
        {"@2020010100.LOG", 2026, 3, 1, 7, false},
        {"@20200001_00.LOG", 2026, 3, 1, 7, false},
        {"x20200101_00.LOG", 2026, 3, 1, 7, false},
    };
    for (const auto& c : cases) {
        // Expiry counts calendar days. For example, 2026-02-21 to 2026-03-01 is 8 days, since
        // February 2026 has 28, so it expires with 7 kept. 2024-02-29 to 2024-03-07 is 7 days, so
        // it stays. A lower-case ".log" still matches.
        EXPECT_EQ(c.expired, logdetail::IsExpiredLogName(c.name, c.y, c.m, c.d, c.keep))
            << c.name << " on " << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(LogFolderTest, FolderFromLogDirAndProgramPath) {
    const char* prog = "C:\\prog\\kelvora.exe";
    const struct {
        const char* dir;
        const char* want;
    } cases[] = {
        {"", "C:\\prog"},
        {"x", "C:\\prog"},
        {"logs", "C:\\prog\\logs"},
        {"D:\\logs", "D:\\logs"},
        {"D:\\logs\\", "D:\\logs"},
        {"\\\\server\\share\\logs", "\\\\server\\share\\logs"},
        {"sub\\logs", "C:\\prog\\sub\\logs"},
    };
    // An empty or one-character dir gives the program's folder. A relative dir is joined to that
    // folder. A drive or UNC path is used as is, without a trailing backslash.
    for (const auto& c : cases) EXPECT_EQ(c.want, logdetail::LogFolder(c.dir, prog)) << c.dir;
}

TEST_F(LogTest, ModesDecideWhereLinesGo) {
    g_sysParam.LOG = 0;
    // Mode 0 still returns 1 but makes no file and leaves the path empty.
    EXPECT_EQ(1, OpenLogFile());
    EXPECT_STREQ("", g_logState.path);
    EXPECT_FALSE(Exists(m_dir.File(DateName(0, 0))));

    // A file of an earlier run stays in the state; mode 2 writes it only with a viewer.
    std::string path = m_dir.File("@19990101_00.LOG");
    // Puts an earlier run's path straight into the state without creating the file.
    CopyTextBounded(g_logState.path, path);
    g_sysParam.LOG = 2;
    WriteLog(0, "no viewer");
    EXPECT_FALSE(Exists(path));
    {
        FakeViewer viewer;
        ASSERT_NE(nullptr, viewer.Handle());
        WriteLog(0, "with viewer %d", 1);
        g_sysParam.LOG = 0;
        // In mode 0 the line still reaches the viewer but not the file, so the file holds only the
        // one line below.
        WriteLog(0, "mode zero %d", 2);
        std::vector<std::string> got = viewer.Lines();
        ASSERT_EQ(2u, got.size());
        EXPECT_EQ("with viewer 1", got[0]);
        EXPECT_EQ("mode zero 2", got[1]);
    }
    std::vector<std::string> lines = FileLines(path);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("with viewer 1", lines[0].substr(11));
}

TEST_F(LogTest, LongTextsAreCutForTheFileAndTheViewer) {
    ASSERT_EQ(1, OpenLogFile());
    FakeViewer viewer;
    std::string text(254, 'a');
    text += "表示";  // the 0x95 0x5C pair straddles the 255-byte atom limit
    text += std::string(600, 'b');
    WriteLog(0, "%s", text.c_str());

    std::vector<std::string> got = viewer.Lines();
    ASSERT_EQ(1u, got.size());
    // The viewer gets 254 bytes: the two-byte character that would pass the limit is left out
    // whole.
    EXPECT_EQ(std::string(254, 'a'), got[0]);

    std::vector<std::string> lines = FileLines(g_logState.path);
    std::string last = lines.back().substr(11);
    // The file line is cut at 511 bytes after its stamp.
    EXPECT_EQ(511u, last.size());
    EXPECT_EQ(text.substr(0, 511), last);
}

TEST_F(LogTest, ErrorBoxLogsTheTextAndShowsIt) {
    ASSERT_EQ(1, OpenLogFile());
    CopyTextBounded(g_sysParam.TT, "KvTestTitle");
    // BoxCloser closes the box by its title, which ShowErrorBox takes from g_sysParam.TT.
    BoxCloser closer("KvTestTitle");
    int result = ShowErrorBox("保存できません");
    EXPECT_TRUE(closer.Wait());
    EXPECT_EQ(IDOK, result);
    std::vector<std::string> lines = FileLines(g_logState.path);
    EXPECT_EQ("[ERROR MSG   ] : 保存できません", lines.back().substr(11));
}

TEST_F(LogTest, FileThatCannotBeCreatedGivesZero) {
    std::string missing = m_dir.File("no\\such\\folder");
    // A LOGDIR whose parent folders do not exist makes OpenLogFile fail with 0. Later writes are
    // then dropped, and the folder is not created.
    CopyTextBounded(g_sysParam.LOGDIR, missing);
    EXPECT_EQ(0, OpenLogFile());
    WriteLog(0, "lost quietly");  // no crash, nothing written
    EXPECT_FALSE(Exists(missing));
}

TEST(LogClockTest, ClocksOnlyMoveForward) {
    double m0 = GetClockMillis();
    int s0 = GetClockSeconds();
    Sleep(30);
    double m1 = GetClockMillis();
    // Over a 30 ms sleep, the test requires at least 20 ms, leaving room for timer resolution. The
    // seconds clock only has to not go back.
    EXPECT_GE(m1 - m0, 20.0);
    EXPECT_GE(GetClockSeconds(), s0);
}
