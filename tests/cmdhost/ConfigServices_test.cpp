/*
 * Drives the configuration services by sending requests to the main window, then checks the
 * results and the files they touch. Before each test the fixture saves the program's settings file
 * and g_saveFlagCmd, and it writes them back afterwards. A message hook answers IDOK so that no
 * dialog waits. Read, Write, Profile and WriteProfile each fill a CmdConfigRequest and send one
 * message. A success returns 1 or a length, and a refused request returns 0.
 */
#include "cmdhost/ServicesFixture.h"

#include <string>

#include "cmdhost/CmdExecutor.h"
#include "core/ProfileAccess.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"

using servicetest::ServicesTest;

namespace {

int QuietMessage(HWND, const char*, const char*, UINT) { return IDOK; }

class ConfigServicesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        SetSettingsMessageHook(QuietMessage);
        m_savedIni = testutil::ReadFileBytes(GetAppIniPath());
        m_savedFlag = g_saveFlagCmd;
    }
    void TearDown() override
    {
        testutil::WriteFileBytes(GetAppIniPath(), m_savedIni);
        g_saveFlagCmd = m_savedFlag;
        SetSettingsMessageHook(nullptr);
        ServicesTest::TearDown();
    }
    // Request fields are non-const char*, so string literals are passed through this cast.
    static char* T(const char* s) { return const_cast<char*>(s); }
    LRESULT Read(const char* section, const char* key, char* out)
    {
        CmdConfigRequest r = {};
        r.pszSection = T(section);
        r.pszKeyOrValue = T(key);
        r.pValueOrSize = reinterpret_cast<INT_PTR>(out);
        return Send(CWM_CFG_READ, 0, &r);
    }
    LRESULT Write(const char* section, const char* key, const char* value)
    {
        CmdConfigRequest r = {};
        r.pszSection = T(section);
        r.pszKeyOrValue = T(key);
        r.pValueOrSize = reinterpret_cast<INT_PTR>(value);
        return Send(CWM_CFG_WRITE, 0, &r);
    }
    // Fields are filled by position rather than by their names: the section goes in pszKey, the
    // key in pszDefault, the default in pszSection, the out buffer in pszKeyOrValue and its size
    // in pValueOrSize.
    LRESULT Profile(const char* section, const char* key, const char* def, char* out, INT_PTR size,
                    const char* file)
    {
        CmdConfigRequest r = {};
        r.pszKey = T(section);
        r.pszDefault = T(key);
        r.pszSection = T(def);
        r.pszKeyOrValue = out;
        r.pValueOrSize = size;
        r.pszFile = T(file);
        return Send(CWM_CFG_GET_PROFILE, 0, &r);
    }
    // Same order as Profile: the section goes in pszKey, the key in pszDefault, the value in
    // pszSection and the file name in pszKeyOrValue.
    LRESULT WriteProfile(const char* section, const char* key, const char* value, const char* file)
    {
        CmdConfigRequest r = {};
        r.pszKey = T(section);
        r.pszDefault = T(key);
        r.pszSection = T(value);
        r.pszKeyOrValue = T(file);
        return Send(CWM_CFG_WRITE_PROFILE, 0, &r);
    }

    std::string m_savedIni;
    int m_savedFlag = 0;
};

TEST_F(ConfigServicesTest, ProgramSettingsReadWriteAndKeys)
{
    char out[257];
    EXPECT_EQ(1, Read("SYSTEM", "SYSTEMDIR", out));
    EXPECT_EQ(GetExeDir() + "\\", out);

    // The text from "//" onward, and the space before it, are not part of the value read back.
    EXPECT_EQ(1, Write("KVTEST", "ALPHA", "一二三 // note"));
    EXPECT_EQ(1, Write("KVTEST", "BETA", "2"));
    EXPECT_EQ(1, Read("KVTEST", "ALPHA", out));
    EXPECT_STREQ("一二三", out);

    CmdConfigRequest keys = {};
    keys.pszKeyOrValue = T("KVTEST");
    keys.pszSection = out;
    // Filling the buffer with 'x' first proves that the zero separators and the closing double
    // zero come from the call.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(1, Send(CWM_CFG_READ_KEYS, 0, &keys));
    EXPECT_EQ(std::string("ALPHA\0BETA\0\0", 12), std::string(out, 12));

    // A value longer than the buffer is cut at a character boundary within 257 bytes.
    std::string longValue = "a";
    for (int i = 0; i < 200; ++i)
        longValue += "漢";
    EXPECT_EQ(1, Write("KVTEST", "LONG", longValue.c_str()));
    EXPECT_EQ(1, Read("KVTEST", "LONG", out));
    EXPECT_EQ(longValue.substr(0, 255), std::string(out));
}

TEST_F(ConfigServicesTest, RefusedRequestsChangeNothing)
{
    char out[257] = "kept";
    EXPECT_EQ(0, Read(nullptr, "K", out));
    EXPECT_EQ(0, Read("S", nullptr, out));
    EXPECT_STREQ("kept", out);
    constexpr size_t kTail = 16;
    // An out buffer that is not writable for 257 bytes: a buffer at the end of a page.
    servicetest::GuardedTail tail(kTail);
    char* edge = tail.Get();
    ASSERT_NE(nullptr, edge);
    // The guarded buffer has only 16 writable bytes, fewer than the 257 the read may fill, so the
    // request is refused.
    EXPECT_EQ(0, Read("SYSTEM", "SYSTEMDIR", edge));
    // With no zero before the guard page, the buffer is refused as section text and as key text.
    std::memset(edge, 'u', kTail);   // no terminating zero before the guard page
    EXPECT_EQ(0, Read(edge, "K", out));
    EXPECT_EQ(0, Write("S", edge, "v"));

    testutil::TempDir dir;
    const std::string ini = dir.File("p.ini");
    ASSERT_TRUE(testutil::WriteFileBytes(ini, "[S]\r\nK=v\r\n"));
    EXPECT_EQ(0, Profile("S", "K", "d", out, 0, ini.c_str()));
    EXPECT_EQ(0, Profile("S", "K", "d", out, -4, ini.c_str()));
    // A write the file system refuses is not reported as done: a folder in place of the file,
    // and the in-memory store, which takes no writes.
    const std::string folder = dir.File("folder.ini");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_EQ(0, WriteProfile("S", "K", "w", folder.c_str()));
    EXPECT_EQ(0, WriteProfile("S", "K", "w", "%SYSTEM_MEMORY%ConfigData.xml"));
    EXPECT_EQ(0, Write("S", "K", nullptr));
}

TEST_F(ConfigServicesTest, AnySettingsFileRoundTrip)
{
    testutil::TempDir dir;
    const std::string ini = dir.File("p.ini");
    ASSERT_TRUE(testutil::WriteFileBytes(ini, "[S]\r\n"));
    char out[257];
    EXPECT_EQ(1, WriteProfile("S", "K", "値です", ini.c_str()));
    // The return is the length of the text copied: 6 bytes for three characters.
    EXPECT_EQ(6, Profile("S", "K", "d", out, sizeof out, ini.c_str()));
    EXPECT_STREQ("値です", out);
    // The size given bounds the text, cut at a character boundary.
    EXPECT_EQ(4, Profile("S", "K", "d", out, 6, ini.c_str()));
    EXPECT_STREQ("値で", out);
    // A missing file reads as the default.
    EXPECT_EQ(0, Profile("S", "K", "dflt", out, sizeof out, dir.File("none.ini").c_str()));
    EXPECT_STREQ("dflt", out);

    const char* xml = "%USER_LOCAL_APPDATA%LocalSettings.xml";
    ASSERT_EQ(1, Profile("Setup", "iUndoCount", "d", out, sizeof out, xml));
    // The value read first is written back at the end, so the user settings are left as they were
    // found.
    const std::string before = out;
    EXPECT_EQ(1, WriteProfile("Setup", "iUndoCount", "37", xml));
    EXPECT_EQ(1, Profile("Setup", "iUndoCount", "d", out, sizeof out, xml));
    EXPECT_STREQ("37", out);
    EXPECT_EQ(1, WriteProfile("Setup", "iUndoCount", before.c_str(), xml));
}

TEST_F(ConfigServicesTest, CommandIniAndPatternSave)
{
    // Starts with an empty CMDINI entry. The data file is then deleted and prepared again, so the
    // test starts from a fresh sonota.ini.
    ASSERT_TRUE(testutil::WriteFileBytes(GetAppIniPath(), "[CONFIG]\r\nCMDINI=\r\n"));
    std::string dataPath;
    PrepareUserDataFile(dataPath, "sonota.ini", 7);
    DeleteFileA(dataPath.c_str());
    PrepareUserDataFile(dataPath, "sonota.ini", 7);

    CmdConfigRequest w = {};
    w.pszSection = T("PTNSAVE");
    w.pszKey = T("5102");
    w.pszKeyOrValue = T("7");
    EXPECT_EQ(1, Send(CWM_CFG_WRITE_CMD, 0, &w));
    EXPECT_NE(std::string::npos, testutil::ReadFileBytes(dataPath).find("5102=7"));

    char out[257];
    CmdConfigRequest r = {};
    r.pszSection = T("PTNSAVE");
    r.pszKey = T("5102");
    r.pszDefault = T("d");
    r.pszKeyOrValue = out;
    EXPECT_EQ(1, Send(CWM_CFG_READ_CMD, 0, &r));
    EXPECT_STREQ("7", out);

    // With g_saveFlagCmd at 0 the request gives 0 whatever is stored. With 1 it returns the stored
    // 7, and a command with nothing stored gives 1.
    g_saveFlagCmd = 0;
    EXPECT_EQ(0, Send(CWM_CFG_GET_PTNSAVE, 5102, LPARAM(0)));
    g_saveFlagCmd = 1;
    EXPECT_EQ(7, Send(CWM_CFG_GET_PTNSAVE, 5102, LPARAM(0)));
    EXPECT_EQ(1, Send(CWM_CFG_GET_PTNSAVE, 5103, LPARAM(0)));
    EXPECT_NE(0, Send(CWM_CFG_GET_SYSTEM, 0, LPARAM(0)));
}

TEST_F(ConfigServicesTest, PathSettingThatDoesNotFitGivesNothing)
{
    ASSERT_TRUE(testutil::WriteFileBytes(GetAppIniPath(),
                                         "[CONFIG]\r\nSHORT=sub\\file.dat\r\nLONG=" + std::string(250, 'a') + "\r\n"));
    char out[257] = "stale";
    CmdConfigRequest r = {};
    r.pszSection = out;
    r.pszKeyOrValue = T("SHORT");
    EXPECT_EQ(1, Send(CWM_CFG_GET_PATH, 0, &r));
    EXPECT_EQ(GetExeDir() + "\\sub\\file.dat", out);
    r.pszKeyOrValue = T("LONG");
    EXPECT_EQ(0, Send(CWM_CFG_GET_PATH, 0, &r)) << out;
    // A path that does not fit leaves the buffer empty instead of holding the earlier text.
    EXPECT_STREQ("", out);
}

}  // namespace
