#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/MainWindows.h"
#include "core/CommandLine.h"
#include "core/ProfileAccess.h"
#include "core/SettingsFolders.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"

namespace {

// Copied into g_sysParam.TT in SetUp and handed to the BoxAnswerer in Run, so the two names agree.
constexpr char kBoxTitle[] = "KvCmdLineTest";

class CommandLineTest : public ::testing::Test {
protected:
    testutil::ProgramIniLock m_iniLock;  // the ini is the program's, which its other parts share
    void SetUp() override {
        m_frame = &testutil::SharedFrame();
        // The whole SysParam is saved so that TearDown can put back the title it overwrites.
        m_savedTitle = g_sysParam;
        CopyTextBounded(g_sysParam.TT, kBoxTitle);
        m_drawing = m_dir.File("plan.tcf");
        ASSERT_TRUE(testutil::WriteFileBytes(m_drawing, "x"));
        CreateDirectoryA(m_dir.File("my drawings").c_str(), nullptr);
        // Two blanks in the file name and one in the folder name, so an unquoted path splits into
        // several tokens that must be joined again.
        m_blankPath = m_dir.File("my drawings\\floor  2.tcf");
        ASSERT_TRUE(testutil::WriteFileBytes(m_blankPath, "x"));
        // Cleared so each test checks only what its own run wrote into these globals.
        g_bootKey[0] = '\0';
        g_bootSwitchText[0] = '\0';
        g_startCmdPosted = 0;
        g_cmdLineFileGiven = 0;
    }
    void TearDown() override {
        // A null key deletes the whole section, so entries written by one test cannot key a
        // command in another.
        WritePrivateProfileStringA("BOOT", nullptr, nullptr, GetAppIniPath().c_str());
        g_sysParam = m_savedTitle;
    }

    // Runs the line; returns the texts of the error boxes it showed.
    std::vector<std::string> Run(const std::string& line) {
        testutil::BoxAnswerer boxes(kBoxTitle);
        ProcessCommandLine(m_frame->Frame(), line.c_str(), -1);
        // Pumping and the short pause let posted messages reach the frame, and boxes appear and be
        // answered, before their texts are read.
        m_frame->Pump();
        Sleep(50);
        return boxes.Texts();
    }
    std::vector<std::string> Opened() {
        std::vector<std::string> paths;
        for (const auto& m : m_frame->Seen())
            if (m.msg == CWM_DB_OPEN_FILE) paths.push_back(m.text);
        return paths;
    }

    testutil::StandInFrame* m_frame = nullptr;
    testutil::TempDir m_dir;
    std::string m_drawing, m_blankPath;
    SysParam m_savedTitle;
};

TEST(SwitchKeyForm, LettersUpperDigitsStay) {
    struct Case {
        const char* token;
        const char* key;
    } cases[] = {{"/123", "/NUM"}, {"-a1b", "/A1B"}, {"-a", "/A"}, {"/", "/NUM"}, {"-", "/NUM"}, {"/Save", "/SAVE"}};
    for (const Case& c : cases) EXPECT_EQ(SwitchKeyForm(c.token), c.key) << c.token;
}

TEST_F(CommandLineTest, TokensSplitAndRejoin) {
    std::string longWord(400, 'L');
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"-a 12 " + m_drawing, {"-a", "12", m_drawing}},
        {"  " + m_blankPath + "  ", {m_blankPath}},                      // unquoted path with blanks
        {"\"" + m_blankPath + "\" -x", {m_blankPath, "-x"}},              // quoted
        {m_dir.File("my drawings\\missing.tcf"), {m_dir.File("my") , "drawings\\missing.tcf"}},
        {"/b \"a b\" c", {"/b", "a b", "c"}},
        {"\x83\x5c\x83\x74\x83\x67 -q", {"\x83\x5c\x83\x74\x83\x67", "-q"}},  // trail bytes 0x5C kept whole
    };
    for (const Case& c : cases) {
        std::vector<CmdLineToken> got = SplitCommandLine(c.line.c_str());
        ASSERT_EQ(got.size(), c.tokens.size()) << c.line;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.tokens[i]) << c.line;
            EXPECT_FALSE(got[i].tooLong);
        }
    }
    // Each 400-byte token is cut to at most kCmdLineTokenMax and flagged; the short token after
    // them is unaffected.
    std::vector<CmdLineToken> longOnes = SplitCommandLine((longWord + " -" + longWord + " ok").c_str());
    ASSERT_EQ(longOnes.size(), 3u);
    EXPECT_TRUE(longOnes[0].tooLong);
    EXPECT_TRUE(longOnes[1].tooLong);
    EXPECT_LE(longOnes[0].text.size(), kCmdLineTokenMax);
    EXPECT_FALSE(longOnes[2].tooLong);
}

TEST_F(CommandLineTest, SwitchNumberAndDrawing) {
    WritePrivateProfileStringA("BOOT", "/A", "5123", GetAppIniPath().c_str());
    // "12" is neither a switch nor an existing file, so it gets one error box; "-a" keys /A, which
    // posts command 5123.
    std::vector<std::string> boxes = Run("-a 12 " + m_drawing);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("12"), std::string::npos);
    EXPECT_EQ(Opened(), std::vector<std::string>{m_drawing});
    EXPECT_EQ(g_cmdLineFileGiven, 1);
    EXPECT_STREQ(g_bootKey, "/A");
    EXPECT_STREQ(g_bootSwitchText, "-a");
    EXPECT_EQ(m_frame->Count(WM_COMMAND, 5123), 1);
    EXPECT_EQ(g_startCmdPosted, 1);
    for (const auto& m : m_frame->Seen())
        if (m.msg == WM_COMMAND && LOWORD(m.wParam) == 5123) {
            // The command carries the raw switch text through its lParam as a pointer to
            // g_bootSwitchText.
            EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(g_bootSwitchText));
        }
}

TEST_F(CommandLineTest, PathWithBlanksOpensOneDrawing) {
    for (const std::string& line : {m_blankPath, "\"" + m_blankPath + "\""}) {
        m_frame->Clear();
        EXPECT_TRUE(Run(line).empty()) << line;
        EXPECT_EQ(Opened(), std::vector<std::string>{m_blankPath}) << line;
    }
}

TEST_F(CommandLineTest, ElevenSwitchesKeyTheFirstTen) {
    std::string line, raw;
    for (int i = 0; i < 11; ++i) {
        std::string sw = std::string("-") + static_cast<char>('a' + i);
        line += sw + " ";
        raw += sw;
    }
    // Only the first ten switches form the key, while the raw text keeps all eleven.
    WritePrivateProfileStringA("BOOT", "/A/B/C/D/E/F/G/H/I/J", "5200", GetAppIniPath().c_str());
    Run(line);
    EXPECT_STREQ(g_bootKey, "/A/B/C/D/E/F/G/H/I/J");
    EXPECT_EQ(std::string(g_bootSwitchText), raw);
    EXPECT_EQ(m_frame->Count(WM_COMMAND, 5200), 1);
}

TEST_F(CommandLineTest, BootValuesThatPostNothing) {
    struct Case {
        const char* value;
    } cases[] = {{nullptr}, {""}, {"0"}, {"-4"}, {"abc"}, {"70000"}};
    for (const Case& c : cases) {
        WritePrivateProfileStringA("BOOT", "/Q", c.value, GetAppIniPath().c_str());
        m_frame->Clear();
        g_startCmdPosted = 0;
        Run("/q");
        EXPECT_EQ(g_startCmdPosted, 0) << (c.value ? c.value : "(none)");
        for (const auto& m : m_frame->Seen()) EXPECT_NE(m.msg, static_cast<UINT>(WM_COMMAND));
    }
}

TEST_F(CommandLineTest, NewDrawingWhenNothingOpened) {
    struct Case {
        std::string line;
        int newWindows;
    } cases[] = {
        {"-a /b", 1},                            // only switches
        {m_dir.File("missing.tcf"), 1},          // only missing files
        {m_drawing, 1},                          // the open road answered, but no window came
        {"   ", 0},                              // blanks only
    };
    for (const Case& c : cases) {
        m_frame->Clear();
        Run(c.line);
        EXPECT_EQ(m_frame->Count(CWM_DB_NEW_WINDOW), c.newWindows) << c.line;
    }
}

TEST_F(CommandLineTest, EmptyLineFollowsTheStartSetting) {
    CCadSystem& sys = GetCadSystem();
    const int saved = sys.m_setup.iStartOpenDlgFg;
    for (int flag : {0, 1}) {
        sys.m_setup.iStartOpenDlgFg = flag;
        m_frame->Clear();
        Run("");
        // With an empty line, a new drawing is asked for exactly when iStartOpenDlgFg is 1.
        EXPECT_EQ(m_frame->Count(CWM_DB_NEW_WINDOW), flag);
    }
    sys.m_setup.iStartOpenDlgFg = saved;
}

TEST_F(CommandLineTest, OverlongTokensAreRefused) {
    std::string longPath = m_dir.File(std::string(600, 'd') + ".tcf");
    std::string longSwitch = "-" + std::string(600, 's');
    WritePrivateProfileStringA("BOOT", "/OK", "5300", GetAppIniPath().c_str());
    std::vector<std::string> boxes = Run(longPath + " " + longSwitch + " -ok");
    // One box for each overlong token, and each box text stays short, so neither token is shown
    // whole; the valid "-ok" still keys its command.
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string& text : boxes) EXPECT_LT(text.size(), 200u);
    EXPECT_TRUE(Opened().empty());
    EXPECT_STREQ(g_bootKey, "/OK");
    EXPECT_STREQ(g_bootSwitchText, "-ok");
    EXPECT_EQ(m_frame->Count(WM_COMMAND, 5300), 1);
}

TEST_F(CommandLineTest, LongSwitchRunStaysInItsBuffers) {
    // Ten switches of 100 bytes: their key forms and raw text would need far
    // more than the 260 bytes of the boot texts.
    std::string line;
    for (int i = 0; i < 10; ++i) line += "-" + std::string(99, static_cast<char>('a' + i)) + " ";
    Run(line);
    // The raw text leaves kBootSuffixRoom free at its end and the key stays terminated inside its
    // buffer; no BOOT entry matches, so nothing is posted.
    EXPECT_LT(std::strlen(g_bootSwitchText), kBootTextSize - kBootSuffixRoom);
    EXPECT_LT(strnlen(g_bootKey, kBootTextSize), kBootTextSize);
    EXPECT_EQ(g_startCmdPosted, 0);
}

}  // namespace
