/*
 * Checks the layer that reads and writes settings. It turns a settings specification into a kind
 * and a path, then reads and writes ini files, the in-memory ConfigData store, the program ini and
 * older user-folder ini files, and the user ConfigData.xml and LocalSettings.xml copies. The
 * ProfileAccess fixture deletes the program ini before and after each test and answers every
 * settings message with IDOK through the message hook. The XmlProfile fixture rebuilds both user
 * XML copies, loads them into the CCadSystem singleton and records any message text. Tests share
 * state through GetCadSystem(), g_sysParam and files on disk, so each SetUp resets all three
 * before the test body runs.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <vector>

#include "cmdhost/MarkServices.h"
#include "core/CadSystem.h"
#include "core/IniValue.h"
#include "core/LocalSettings.h"
#include "core/ProfileAccess.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"

namespace {

// Installed through SetSettingsMessageHook so that any message the settings code raises is
// answered IDOK at once, without blocking the test run.
int QuietMessage(HWND, const char*, const char*, UINT) { return IDOK; }

class ProfileAccess : public ::testing::Test {
protected:
    testutil::ProgramIniLock m_iniLock;  // the ini is the program's, which its other parts share
    // Deleting the program ini and resetting m_configData keeps one test's writes from leaking
    // into the next. For example, MemoryStore sets AppPanelType to 4, and the next test would
    // otherwise read 4 instead of the default 1.
    void SetUp() override {
        SetSettingsMessageHook(QuietMessage);
        DeleteFileA(GetAppIniPath().c_str());
        GetCadSystem().m_configData = ConfigData();
    }
    // Removes the ini the test wrote and unhooks the quiet handler, so later fixtures start with
    // no file and their own hook.
    void TearDown() override {
        DeleteFileA(GetAppIniPath().c_str());
        SetSettingsMessageHook(nullptr);
    }
};

}  // namespace

// Each case lists the kind ResolveSettingsPath returns and the path it fills in. %EXE_DIR% and
// %USER_LOCAL_APPDATA% expand to their folder plus a backslash. A %SYSTEM_MEMORY% spec adds
// kProfileMemory to the kind and leaves the path unexpanded. A missing file still gets its
// expanded path but returns -1.
TEST_F(ProfileAccess, SpecificationRouting) {
    testutil::TempDir dir;
    const std::string ini = dir.File("a.ini");
    ASSERT_TRUE(testutil::WriteFileBytes(ini, "[S]\r\nK=v\r\n"));
    const std::string exe = GetExeDir();
    const std::string local = GetUserLocalAppDataDir(false);
    const struct {
        std::string spec;
        int kind;
        std::string path;
    } cases[] = {
        {"%EXE_DIR%ConfigData.xml", kProfileConfigData, exe + "\\ConfigData.xml"},
        {"%EXE_DIR%LocalSettings.xml", kProfileLocalSettings, exe + "\\LocalSettings.xml"},
        {"%EXE_DIR%LocalSettings.ini", kProfileIni, exe + "\\LocalSettings.ini"},
        {"%USER_LOCAL_APPDATA%LocalSettings.ini", kProfileIni, local + "\\LocalSettings.ini"},
        {"%USER_LOCAL_APPDATA%ConfigData.xml", kProfileConfigData, local + "\\ConfigData.xml"},
        {"%SYSTEM_MEMORY%ConfigData.xml", kProfileMemory + kProfileConfigData, "%SYSTEM_MEMORY%ConfigData.xml"},
        {"%SYSTEM_MEMORY%", kProfileMemory, "%SYSTEM_MEMORY%"},
        {ini, kProfileIni, ini},
        {"%EXE_DIR%missing.ini", -1, exe + "\\missing.ini"},
        // A bare name is an ini file by the kind rule (the tests run in the
        // program folder, which holds the file).
        {"ConfigData.xml", kProfileIni, "ConfigData.xml"},
        {"LocalSettings.xml", kProfileIni, "LocalSettings.xml"},
    };
    for (const auto& c : cases) {
        std::string path;
        // The spec is streamed into both checks so a failure names the case it came from.
        EXPECT_EQ(c.kind, ResolveSettingsPath(c.spec.c_str(), path)) << c.spec;
        EXPECT_EQ(c.path, path) << c.spec;
    }
}

// A 16-byte buffer is enough for every value read here, so no read is cut.
TEST_F(ProfileAccess, IniReadsAndWritesThroughTheSpecification) {
    testutil::TempDir dir;
    const std::string ini = dir.File("a.ini");
    ASSERT_TRUE(testutil::WriteFileBytes(ini, "[S]\r\nK=値\r\n"));
    char buffer[16];
    // The return value counts bytes copied: the single character read back gives 2.
    EXPECT_EQ(2, GetPrivateProfileStringEx("S", "K", "d", buffer, sizeof buffer, ini.c_str()));
    EXPECT_STREQ("値", buffer);
    EXPECT_TRUE(WritePrivateProfileStringEx("S", "K2", "w", ini.c_str()));
    EXPECT_EQ(1, GetPrivateProfileStringEx("S", "K2", "d", buffer, sizeof buffer, ini.c_str()));
    EXPECT_STREQ("w", buffer);
    // No file: nothing read, the buffer stays, nothing written.
    std::strcpy(buffer, "kept");
    const std::string missing = dir.File("none.ini");
    // When the file is missing, even the default "d" is not copied, so the buffer still holds
    // "kept".
    EXPECT_EQ(0, GetPrivateProfileStringEx("S", "K", "d", buffer, sizeof buffer, missing.c_str()));
    EXPECT_STREQ("kept", buffer);
    EXPECT_FALSE(WritePrivateProfileStringEx("S", "K", "v", missing.c_str()));
    // An empty read shows the refused write did not create the file.
    EXPECT_FALSE(testutil::ReadFileBytes(missing).size());
}

// The memory store reads the live m_configData object, so changing AppPanelType to 4 changes the
// next read without any file.
TEST_F(ProfileAccess, MemoryStore) {
    char buffer[8];
    EXPECT_EQ(1, GetPrivateProfileStringEx("SYSTEM", "Menu/AppPanelType", "9", buffer, sizeof buffer,
                                           "%SYSTEM_MEMORY%ConfigData.xml"));
    EXPECT_STREQ("1", buffer);
    GetCadSystem().m_configData.Menu.AppPanelType = 4;
    // The first argument 11 reads from the object. With 12 the same key returns the default "9"
    // instead.
    GetMemoryProfileString(11, "SYSTEM", "Menu/AppPanelType", "9", buffer, sizeof buffer);
    EXPECT_STREQ("4", buffer);
    // "default" is seven characters, so with its NUL it fills all eight bytes of the buffer.
    GetMemoryProfileString(11, "SYSTEM", "Menu/RightMenuMode", "default", buffer, sizeof buffer);
    EXPECT_STREQ("default", buffer);  // cut to the buffer
    GetMemoryProfileString(12, "SYSTEM", "Menu/AppPanelType", "9", buffer, sizeof buffer);
    EXPECT_STREQ("9", buffer);
    // Writes to the memory store are refused and return false.
    EXPECT_FALSE(WritePrivateProfileStringEx("SYSTEM", "Menu/AppPanelType", "2", "%SYSTEM_MEMORY%ConfigData.xml"));
}

// StripProfileComment cuts at the first "//" and trims the blanks and tabs before it. A single
// slash or a colon is kept, so "a/b // c // d" becomes "a/b".
TEST_F(ProfileAccess, CommentsAreStripped) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"value  \t// comment", "value"},
        {"value", "value"},
        {"// only a comment", ""},
        {"a/b // c // d", "a/b"},
        {"http:x", "http:x"},
        // The trail byte of "ソ" is 0x5C, of "／" is 0x5E; neither starts a comment.
        {"ソ／//x", "ソ／"},
        {"表/ /", "表/ /"},
    };
    for (const auto& c : cases) {
        // The text is copied into a writable buffer because StripProfileComment edits it in place.
        char text[64];
        std::strcpy(text, c.text);
        StripProfileComment(text);
        EXPECT_STREQ(c.expected, text) << c.text;
    }
}

// Values come from [CONFIG] in the program ini, with comments stripped before parsing, so "42 //
// answer" reads as 42. A present key is parsed even if it is bad: BAD=abc gives 0, not the default
// 5. A missing key parses the default text instead, as with -7 and 1e100.
TEST_F(ProfileAccess, AppProfileValuesFromTheProgramIni) {
    ASSERT_TRUE(testutil::WriteFileBytes(GetAppIniPath(),
                                         "[CONFIG]\r\nN=42 // answer\r\nD=2.5e3\r\nT=テキスト\t// x\r\nBAD=abc\r\n"));
    const struct {
        int type;
        const char* key;
        const char* def;
        double expected;
    } numbers[] = {
        {kProfileInt, "N", "0", 42},        {kProfileLong, "N", "0", 42},  {kProfileLong2, "MISSING", "-7", -7},
        {kProfileDouble, "D", "0", 2500.0}, {kProfileInt, "BAD", "5", 0},   {kProfileDouble, "MISSING", "1.0e100", 1e100},
    };
    for (const auto& n : numbers) {
        // The target must match the kind: a double for kProfileDouble, an int for the other
        // numeric kinds.
        if (n.type == kProfileDouble) {
            double v = -1;
            EXPECT_EQ(0, GetAppProfileValue(&v, n.type, 257, "CONFIG", n.key, n.def));
            EXPECT_EQ(n.expected, v) << n.key;
        } else {
            int v = -1;
            EXPECT_EQ(0, GetAppProfileValue(&v, n.type, 257, "CONFIG", n.key, n.def));
            EXPECT_EQ(static_cast<int>(n.expected), v) << n.key;
        }
    }
    char text[8];
    EXPECT_EQ(0, GetAppProfileValue(text, kProfileText, sizeof text, "CONFIG", "T", ""));
    EXPECT_STREQ("テキス", text);  // cut to the buffer, never half a character
    int untouched = 123;
    // An unsupported type returns -1 and leaves the target untouched.
    EXPECT_EQ(-1, GetAppProfileValue(&untouched, 6, 257, "CONFIG", "N", "1"));
    EXPECT_EQ(123, untouched);

    std::string out;
    // GetAppProfileString gives the whole value with the tab and comment removed, because the
    // std::string has no size limit.
    EXPECT_EQ(1, GetAppProfileString("CONFIG", "T", "", out));
    EXPECT_EQ("テキスト", out);
    // SYSTEMDIR in SYSTEM comes back as the program folder with a trailing backslash, although the
    // ini written above has no SYSTEM section.
    EXPECT_EQ(1, GetAppProfileString("SYSTEM", "SYSTEMDIR", "", out));
    EXPECT_EQ(GetExeDir() + "\\", out);

    EXPECT_EQ(1, WriteAppProfileString("CONFIG", "W", "written"));
    EXPECT_EQ(1, GetAppProfileString("CONFIG", "W", "", out));
    EXPECT_EQ("written", out);

    // m_value follows the MAX_COORD_VALUE_FLG key. While that key is absent, Read parses the
    // default text into m_dValue and leaves m_value 0. Once both keys are written, Read gives 5e6
    // and 1.
    CIniValueDouble maxCoord("CONFIG", "MAX_COORD_VALUE", 1e100);
    EXPECT_EQ(0, maxCoord.m_value);
    maxCoord.Read("1.0e100");
    EXPECT_EQ(1e100, maxCoord.m_dValue);
    EXPECT_EQ(0, maxCoord.m_value);
    WriteAppProfileString("CONFIG", "MAX_COORD_VALUE", "5e6");
    WriteAppProfileString("CONFIG", "MAX_COORD_VALUE_FLG", "1");
    maxCoord.Read("1.0e100");
    EXPECT_EQ(5e6, maxCoord.m_dValue);
    EXPECT_EQ(1, maxCoord.m_value);
}

// GetAppProfilePath resolves the value by its form. A bare name like tool.bmp is joined to the
// program folder, an absolute D: path is kept, sonota.ini goes to the user local folder, and an
// empty value stays empty.
TEST_F(ProfileAccess, PathSettings) {
    ASSERT_TRUE(testutil::WriteFileBytes(GetAppIniPath(),
                                         "[CONFIG]\r\nBMP=tool.bmp\r\nABS=D:\\x.bmp\r\nINI=sonota.ini\r\nEMPTY=\r\n"));
    const std::string exe = GetExeDir();
    const std::string local = GetUserLocalAppDataDir(false);
    const struct {
        const char* key;
        std::string expected;
    } cases[] = {
        {"BMP", exe + "\\tool.bmp"},
        {"ABS", "D:\\x.bmp"},
        {"INI", local + "\\sonota.ini"},
        {"EMPTY", ""},
        {";;%EXECDIR%SETTEI", exe + "\\SETTEI"},
    };
    for (const auto& c : cases) {
        // out starts as "stale" to prove every call overwrites it, even when the result is empty.
        std::string out = "stale";
        GetAppProfilePath(out, "CONFIG", c.key, "");
        EXPECT_EQ(c.expected, out) << c.key;
    }
    // A path longer than a path buffer gives nothing rather than a cut path.
    WriteAppProfileString("CONFIG", "LONG", std::string(300, 'a').c_str());
    std::string out = "stale";
    // The call returns 0 and clears out.
    EXPECT_EQ(0, GetAppProfilePath(out, "CONFIG", "LONG", ""));
    EXPECT_EQ("", out);
}

// Command and history ini files live under the user local folder, not beside the program. Deleting
// sonota.ini first makes the later file search find only this test's write.
TEST_F(ProfileAccess, OlderIniFilesLandInTheUserFolder) {
    ASSERT_TRUE(testutil::WriteFileBytes(GetAppIniPath(), "[CONFIG]\r\n"));
    const std::string local = GetUserLocalAppDataDir(false);
    DeleteFileA((local + "\\sonota.ini").c_str());
    EXPECT_EQ(1, WriteCmdIniProfileString("S", "K", "cmd"));
    std::string out;
    EXPECT_EQ(1, GetCmdIniProfileString("S", "K", "", out));
    EXPECT_EQ("cmd", out);
    EXPECT_NE(std::string::npos, testutil::ReadFileBytes(local + "\\sonota.ini").find("K=cmd"));
    EXPECT_EQ(1, WriteDatStrProfileString("S", "K", "dat"));
    EXPECT_EQ(1, GetDatStrProfileString("S", "K", "", out));
    EXPECT_EQ("dat", out);
    // The history strings go to Data\Ini\rirekimoji.ini under the user local folder.
    EXPECT_NE(std::string::npos, testutil::ReadFileBytes(local + "\\Data\\Ini\\rirekimoji.ini").find("K=dat"));
    // Nothing was written to this file, so the default comes back.
    EXPECT_EQ(1, GetPBoxColProfileString("S", "K", "none", out));
    EXPECT_EQ("none", out);
}

// ReadLocalSettingsIni treats a file without iEpsMode as never saved. It resets the digit counts
// once (2 to 5, 4 to 3) and marks iEpsMode -1. iDrawColorMode lands in iDispDrawMode, and
// nLogKeepDays takes its default of 7.
TEST_F(ProfileAccess, LocalIniKeys) {
    testutil::TempDir dir;
    const std::string ini = dir.File("LocalSettings.ini");
    LocalSettingsSetup setup;
    setup.iDigit_dEps = 2;
    setup.iDigit_dEpsAngle = 4;
    // Resets the globals so the checks below see only what this ini sets.
    ResetSysParam();
    // An ini that was never saved with "iEpsMode" resets the digits once.
    ASSERT_TRUE(testutil::WriteFileBytes(ini, "[System]\r\niDrawColor=6\r\niDrawColorMode=1\r\n"));
    EXPECT_EQ(0, ReadLocalSettingsIni(setup, ini.c_str()));
    EXPECT_EQ(5, setup.iDigit_dEps);
    EXPECT_EQ(3, setup.iDigit_dEpsAngle);
    EXPECT_EQ(-1, g_sysParam.iEpsMode);
    EXPECT_EQ(6, g_sysParam.iDrawColor);
    EXPECT_EQ(1, g_sysParam.iDispDrawMode);
    EXPECT_EQ(7, g_sysParam.nLogKeepDays);
    g_sysParam.iDrawColor = 11;
    // Writing the keys stores iEpsMode 0, in the globals and in the file, so later reads keep the
    // user's digits.
    EXPECT_EQ(0, WriteLocalSettingsIniKeys(setup, ini.c_str()));
    EXPECT_EQ(0, g_sysParam.iEpsMode);
    EXPECT_EQ(0, static_cast<int>(GetPrivateProfileIntA("System", "iEpsMode", -1, ini.c_str())));
    EXPECT_EQ(11, static_cast<int>(GetPrivateProfileIntA("System", "iDrawColor", -1, ini.c_str())));

    // Once saved, the digits stay as the user set them.
    setup.iDigit_dEps = 2;
    // iEpsMode is now 0 in the file, so the digit count 2 survives the read.
    ReadLocalSettingsIni(setup, ini.c_str());
    EXPECT_EQ(2, setup.iDigit_dEps);

    // Colour mode 0 writes no drawing colour.
    ASSERT_TRUE(testutil::WriteFileBytes(ini, "[System]\r\niEpsMode=0\r\n"));
    ReadLocalSettingsIni(setup, ini.c_str());
    WriteLocalSettingsIniKeys(setup, ini.c_str());
    // A result of -1 means the key is absent, the default GetPrivateProfileIntA falls back to.
    EXPECT_EQ(-1, static_cast<int>(GetPrivateProfileIntA("System", "iDrawColor", -1, ini.c_str())));

    g_sysParam.iHighlightColor = 17;
    // With a last argument of 0 no highlight colour is written. With 1 the global value 17 is
    // saved.
    WriteHighlightColorIni(setup, ini.c_str(), 0);
    EXPECT_EQ(-1, static_cast<int>(GetPrivateProfileIntA("System", "iHighlightColor", -1, ini.c_str())));
    WriteHighlightColorIni(setup, ini.c_str(), 1);
    EXPECT_EQ(17, static_cast<int>(GetPrivateProfileIntA("System", "iHighlightColor", -1, ini.c_str())));
}

// The cases run in order. Each out-of-range value (0 or 999) keeps the aperture left by the case
// before, which is 998, and a missing key gives 8.
TEST_F(ProfileAccess, PickApertureFromTheLocalIni) {
    testutil::TempDir dir;
    const std::string ini = dir.File("LocalSettings.ini");
    LocalSettingsSetup setup;
    struct Case {
        const char* text;
        int aperture;
    } cases[] = {
        {"[Mouse]\r\niCursorFindArea=12\r\n", 12},
        {"[System]\r\n", 8},                        // missing key: the default
        {"[Mouse]\r\niCursorFindArea=998\r\n", 998},
        {"[Mouse]\r\niCursorFindArea=0\r\n", 998},  // outside 1..998: kept
        {"[Mouse]\r\niCursorFindArea=999\r\n", 998},
        {"[Mouse]\r\niCursorFindArea=1\r\n", 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testutil::WriteFileBytes(ini, c.text));
        ReadLocalSettingsIni(setup, ini.c_str());
        EXPECT_EQ(c.aperture, GetPickAperture()) << c.text;
    }
    // Restores the aperture so later tests do not inherit 1 from the last case.
    SetPickAperture(8);
}

namespace {

// A function-local static, so the list exists the first time the hook or SetUp reaches it.
std::vector<std::string>& XmlMessages() {
    static std::vector<std::string> messages;
    return messages;
}
// Collects each message text, letting tests check that no message was raised.
int RecordXmlMessage(HWND, const char* text, const char*, UINT) {
    XmlMessages().push_back(text);
    return IDOK;
}

// The user copies of both settings files, fresh from the program folder.
class XmlProfile : public ::testing::Test {
protected:
    // Resets the objects and globals, copies fresh user files from the program folder, then loads
    // them. Deleting the .bak files first lets tests check that a write made no backup.
    void SetUp() override {
        XmlMessages().clear();
        SetSettingsMessageHook(RecordXmlMessage);
        for (const char* name : {"ConfigData.xml", "ConfigData.bak", "LocalSettings.xml", "LocalSettings.bak"})
            DeleteFileA(User(name).c_str());
        CCadSystem& sys = GetCadSystem();
        sys.m_configData = ConfigData();
        sys.m_setup = LocalSettingsSetup();
        sys.m_window = LocalSettingsWindow();
        ResetSysParam();
        sys.PrepareConfigDataFile(1, 1);
        sys.PrepareLocalSettingsFile(1, 1);
        ASSERT_EQ(0, sys.LoadConfigData(1, nullptr));
        ASSERT_EQ(0, sys.LoadLocalSettings(1, nullptr));
        // Every write saves the objects first; start from that form.
        ASSERT_EQ(0, sys.WriteConfigDataFile(nullptr));
    }
    void TearDown() override { SetSettingsMessageHook(nullptr); }
    // Builds the full path of a file in the user local folder.
    static std::string User(const char* name) { return GetUserLocalAppDataDir(false) + "\\" + name; }
};

}  // namespace

// SYSTEM keys read the user ConfigData.xml. A slash path like Menu/TMENU_BSIZE reaches a nested
// element, and a missing element returns the default with result 1.
TEST_F(XmlProfile, SystemSectionReadsTheUserConfigData) {
    int multiBoot = -1;
    EXPECT_EQ(0, GetAppProfileValue(&multiBoot, kProfileInt, 257, "SYSTEM", "MULTIBOOT", "7"));
    EXPECT_EQ(1, multiBoot);
    std::string out;
    EXPECT_EQ(1, GetAppProfileString("SYSTEM", "Menu/TMENU_BSIZE", "0", out));
    EXPECT_EQ("35", out);
    EXPECT_EQ(1, GetAppProfileString("SYSTEM", "NOSUCH", "fallback", out));
    EXPECT_EQ("fallback", out);
    char buffer[5];
    EXPECT_EQ(1, GetPrivateProfileStringEx("SYSTEM", "DSPDEFFONT", "", buffer, sizeof buffer,
                                           "%USER_LOCAL_APPDATA%ConfigData.xml"));
    // The five-byte buffer holds four bytes of text and the NUL.
    EXPECT_STREQ("ＭＳ", buffer);  // cut at a character boundary
    EXPECT_TRUE(XmlMessages().empty());
}

// A profile write updates the XML file, m_configData and the g_sysParam words together.
TEST_F(XmlProfile, WritesReachTheFileTheObjectsAndTheWords) {
    CCadSystem& sys = GetCadSystem();
    // "COMPANY" is empty: the element has no text to replace.
    EXPECT_EQ(1, WriteAppProfileString("SYSTEM", "COMPANY", "株式会社ソ"));
    EXPECT_EQ(1, WriteAppProfileString("SYSTEM", "MULTIBOOT", "0"));
    EXPECT_EQ(1, WriteAppProfileString("SYSTEM", "Menu/AppPanelType", "3"));
    EXPECT_EQ("株式会社ソ", sys.m_configData.COMPANY);
    EXPECT_STREQ("株式会社ソ", g_sysParam.COMPANY);
    EXPECT_EQ(0, g_sysParam.MULTIBOOT);
    EXPECT_EQ(3, sys.m_configData.Menu.AppPanelType);
    // The file the definition-file access wrote still loads as the archive.
    ConfigData reread;
    std::string error;
    // The file is parsed again to show the written bytes still load as ConfigData.
    ASSERT_TRUE(ReadConfigDataBytes(testutil::ReadFileBytes(User("ConfigData.xml")), reread, error)) << error;
    EXPECT_EQ("株式会社ソ", reread.COMPANY);
    EXPECT_EQ(0, reread.MULTIBOOT);
    // No .bak file is left beside the user copy.
    EXPECT_FALSE(GetFileAttributesA(User("ConfigData.bak").c_str()) != INVALID_FILE_ATTRIBUTES);
}

// Each refused write returns 0 and leaves the file byte-for-byte unchanged. No .bak or .new file
// is left behind.
TEST_F(XmlProfile, RefusedWritesChangeNothing) {
    const std::string before = testutil::ReadFileBytes(User("ConfigData.xml"));
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"MULTIBOOT", "abc"},  // not a number: the file would no longer load
        {"NOSUCH", "1"},       // missing elements are never created
        {"Menu", "1"},         // an element holding elements
        {"Menu/WIMDOW_RECT", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, WriteAppProfileString("SYSTEM", c.key, c.value)) << c.key;
        EXPECT_TRUE(before == testutil::ReadFileBytes(User("ConfigData.xml"))) << c.key;
    }
    // The object keeps its loaded MULTIBOOT of 1, so the refused "abc" never reached it.
    EXPECT_EQ(1, GetCadSystem().m_configData.MULTIBOOT);
    EXPECT_FALSE(GetFileAttributesA(User("ConfigData.bak").c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(GetFileAttributesA((User("ConfigData.xml") + ".new").c_str()) != INVALID_FILE_ATTRIBUTES);
}

// A write through the LocalSettings.xml spec updates m_setup and the globals. The save and reload
// below show the value is not lost when the objects are written again.
TEST_F(XmlProfile, LocalSettingsWriteSurvivesTheNextSave) {
    CCadSystem& sys = GetCadSystem();
    EXPECT_TRUE(WritePrivateProfileStringEx("Setup", "iUndoCount", "25", "%USER_LOCAL_APPDATA%LocalSettings.xml"));
    EXPECT_TRUE(WritePrivateProfileStringEx("Setup", "szLPatRd", "層パターン", "%USER_LOCAL_APPDATA%LocalSettings.xml"));
    EXPECT_EQ(25, sys.m_setup.iUndoCount);
    EXPECT_EQ(25, g_sysParam.iUndoCount);
    EXPECT_STREQ("層パターン", g_sysParam.szLPatRd);
    ASSERT_EQ(0, sys.WriteLocalSettings(nullptr));
    sys.m_setup = LocalSettingsSetup();
    ASSERT_EQ(0, sys.LoadLocalSettings(1, nullptr));
    EXPECT_EQ(25, sys.m_setup.iUndoCount);
    EXPECT_EQ("層パターン", sys.m_setup.szLPatRd);
}

// A ConfigData write must not undo setup words changed only in g_sysParam. WriteLocalSettings then
// copies them back into m_setup.
TEST_F(XmlProfile, ProfileWriteKeepsTheSetupWords) {
    CopyTextBounded(g_sysParam.ZUMENDIR, "D:\\mine");
    g_sysParam.RUBBERCOL = 11;
    EXPECT_EQ(1, WriteAppProfileString("SYSTEM", "TT", "題"));
    EXPECT_STREQ("題", g_sysParam.TT);
    EXPECT_STREQ("D:\\mine", g_sysParam.ZUMENDIR);
    EXPECT_EQ(11, g_sysParam.RUBBERCOL);
    ASSERT_EQ(0, GetCadSystem().WriteLocalSettings(nullptr));
    EXPECT_EQ("D:\\mine", GetCadSystem().m_setup.SysZumenDir);
    EXPECT_EQ(11, GetCadSystem().m_setup.iRubberCol);
}
