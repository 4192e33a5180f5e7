#include "common/TestCommon.h"

#include <cstring>
#include <functional>
#include <vector>

#include "core/BuildInfo.h"
#include "core/CadSystem.h"
#include "core/SettingsApply.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"

namespace {

std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}

int RecordMessage(HWND, const char* text, const char* caption, UINT) {
    Messages().push_back(std::string(caption) + "|" + text);
    return IDOK;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The user settings folder of the test prefix, emptied of the settings files
// before each test; message boxes are recorded instead of shown.
class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Messages().clear();
        SetSettingsMessageHook(RecordMessage);
        userDir = GetUserLocalAppDataDir(true);
        for (const char* name : {"ConfigData.xml", "ConfigData.bak", "LocalSettings.xml", "LocalSettings.bak",
                                 "LocalSettings.ini"})
            DeleteFileA(User(name).c_str());
        CCadSystem& sys = GetCadSystem();
        sys.m_configData = ConfigData();
        sys.m_setup = LocalSettingsSetup();
        sys.m_window = LocalSettingsWindow();
        sys.m_stackCmd = LocalSettingsStackCmd();
        ResetSysParam();
    }
    void TearDown() override { SetSettingsMessageHook(nullptr); }

    std::string User(const char* name) const { return userDir + "\\" + name; }
    static std::string Installed(const char* name) { return testutil::ProgramFolder() + "\\" + name; }

    std::string userDir;
};

std::string ConfigBytes(const ConfigData& c) {
    std::string bytes, err;
    EXPECT_TRUE(WriteConfigDataBytes(c, bytes, err)) << err;
    return bytes;
}

// One settings file and its load on the system object.
struct FileCase {
    const char* name;
    const char* bak;
    std::function<int(const char*)> load;
    // A field that the installed copy holds at its default, set to mark "before".
    std::function<void()> mark;
    std::function<bool()> marked;
};

std::vector<FileCase> BothFiles() {
    CCadSystem& sys = GetCadSystem();
    return {
        {"ConfigData.xml", "ConfigData.bak", [&sys](const char* p) { return sys.LoadConfigData(0, p); },
         [&sys] { sys.m_configData.TT = "before"; }, [&sys] { return sys.m_configData.TT == "before"; }},
        {"LocalSettings.xml", "LocalSettings.bak", [&sys](const char* p) { return sys.LoadLocalSettings(0, p); },
         [&sys] { sys.m_setup.iUndoCount = 77; }, [&sys] { return sys.m_setup.iUndoCount == 77; }},
    };
}

std::vector<std::pair<const char*, std::string>> Damages(const std::string& good) {
    std::string flipped = good;
    flipped[flipped.find("<count>") + 7] ^= 0x40;  // a digit becomes a letter
    std::string flippedTag = good;
    flippedTag[flippedTag.find("</", 200) + 3] ^= 0x01;
    // Damage after the last value: the archive meets it only at its end tag.
    const size_t end = good.rfind("</boost_serialization>");
    std::string extra = good;
    extra.insert(end, "<extra>1</extra>\n");
    return {{"truncated", good.substr(0, good.size() * 2 / 3)},
            {"end tag cut", good.substr(0, end + 12)},
            {"element after the values", extra},
            {"flipped byte", flipped},
            {"flipped end tag", flippedTag},
            {"empty", ""},
            {"not XML", "\x81\x40garbage"}};
}

}  // namespace

TEST_F(SettingsFiles, FreshUserFolderGetsBothFilesFromTheProgramFolder) {
    CCadSystem& sys = GetCadSystem();
    ASSERT_FALSE(Exists(User("ConfigData.xml")));
    EXPECT_EQ(User("ConfigData.xml"), sys.PrepareConfigDataFile(1, 1));
    EXPECT_EQ(0, sys.LoadConfigData(0, nullptr));
    EXPECT_EQ(User("LocalSettings.xml"), sys.PrepareLocalSettingsFile(1, 1));
    EXPECT_EQ(0, sys.LoadLocalSettings(0, nullptr));
    for (const char* name : {"ConfigData.xml", "LocalSettings.xml"})
        EXPECT_EQ(testutil::ReadFileBytes(Installed(name)), testutil::ReadFileBytes(User(name))) << name;
    EXPECT_TRUE(Messages().empty());
}

// A new user's settings come with the timed backup on at its 120-second interval, so that unsaved
// work survives a crash out of the box; the class defaults keep both backups off.
TEST_F(SettingsFiles, FreshUserFolderHasTheTimedBackupOn) {
    CCadFileBackup& backup = GetCadSystem().m_fileBackup;
    const int timed = backup.bTimeBackup, counted = backup.bCountBakup, span = backup.nBackupTimeSpanSec;
    backup.bTimeBackup = 0;
    backup.nBackupTimeSpanSec = 0;
    ASSERT_EQ(User("LocalSettings.xml"), GetCadSystem().PrepareLocalSettingsFile(1, 1));
    ASSERT_EQ(0, GetCadSystem().LoadLocalSettings(0, nullptr));
    EXPECT_EQ(1, backup.bTimeBackup);
    EXPECT_EQ(120, backup.nBackupTimeSpanSec);
    EXPECT_EQ(0, backup.bCountBakup);
    backup.bTimeBackup = timed;
    backup.bCountBakup = counted;
    backup.nBackupTimeSpanSec = span;

    const CCadFileBackup defaults;
    EXPECT_EQ(0, defaults.bTimeBackup);
    EXPECT_EQ(0, defaults.bCountBakup);
    EXPECT_EQ(120, defaults.nBackupTimeSpanSec);
}

TEST_F(SettingsFiles, DamagedUserFileIsMovedAsideAndTheInstalledCopyLoads) {
    for (const FileCase& f : BothFiles()) {
        const std::string installed = testutil::ReadFileBytes(Installed(f.name));
        ASSERT_FALSE(installed.empty()) << f.name;
        for (const auto& damage : Damages(installed)) {
            SetUp();
            ASSERT_TRUE(testutil::WriteFileBytes(User(f.name), damage.second));
            f.mark();
            EXPECT_EQ(0, f.load(nullptr)) << f.name << " " << damage.first;
            EXPECT_FALSE(f.marked()) << f.name << " " << damage.first;
            EXPECT_EQ(damage.second, testutil::ReadFileBytes(User(f.bak))) << f.name << " " << damage.first;
            EXPECT_EQ(installed, testutil::ReadFileBytes(User(f.name))) << f.name << " " << damage.first;
            // The user is told that the settings were reset and where the old file is.
            ASSERT_EQ(1u, Messages().size()) << f.name << " " << damage.first;
            EXPECT_NE(std::string::npos, Messages()[0].find(User(f.bak))) << Messages()[0];
        }
    }
}

TEST_F(SettingsFiles, GoodUserFileIsReadAndNeverReplaced) {
    CCadSystem& sys = GetCadSystem();
    sys.PrepareConfigDataFile(1, 1);
    ConfigData mine;
    mine.TT = "私の設定";
    mine.Version = kProgramVersion;
    const std::string bytes = ConfigBytes(mine);
    ASSERT_TRUE(testutil::WriteFileBytes(User("ConfigData.xml"), bytes));
    EXPECT_EQ(0, sys.LoadConfigData(0, nullptr));
    EXPECT_EQ("私の設定", sys.m_configData.TT);
    EXPECT_EQ(bytes, testutil::ReadFileBytes(User("ConfigData.xml")));
    EXPECT_FALSE(Exists(User("ConfigData.bak")));
    EXPECT_TRUE(Messages().empty());
}

// The installed copy carries the program's name and this build's version; a user copy written
// by an earlier build takes them at the next load and keeps them in the file, a title of the
// user's own stays, and the user's other settings are kept.
TEST_F(SettingsFiles, UserCopyOfAnEarlierBuildTakesTheProgramsNameAndVersion) {
    const std::string installed = testutil::ReadFileBytes(Installed("ConfigData.xml"));
    EXPECT_NE(std::string::npos, installed.find("<TT>Kelvora</TT>"));
    EXPECT_NE(std::string::npos, installed.find(std::string("<Version>") + kProgramVersion + "</Version>"));
    EXPECT_EQ(std::string::npos, installed.find("0.xx"));

    CCadSystem& sys = GetCadSystem();
    const struct {
        const char *title, *version, *expectedTitle;
    } cases[] = {
        {"??", "0.xx", "Kelvora"},     // the settings table's placeholders
        {"??", "0.9.3", "Kelvora"},    // an earlier build's version
        {"私の設定", "0.xx", "私の設定"},  // the user's own title stays
        {"Kelvora", kProgramVersion, "Kelvora"},
    };
    for (const auto& c : cases) {
        sys.PrepareConfigDataFile(1, 1);
        ConfigData earlier;
        earlier.TT = c.title;
        earlier.Version = c.version;
        earlier.GRIDCOLOR_B = 9;
        const std::string bytes = ConfigBytes(earlier);
        ASSERT_TRUE(testutil::WriteFileBytes(User("ConfigData.xml"), bytes));
        sys.m_configData = ConfigData();
        ASSERT_EQ(0, sys.LoadConfigData(1, nullptr)) << c.title;
        EXPECT_EQ(c.expectedTitle, sys.m_configData.TT) << c.title;
        EXPECT_STREQ(c.expectedTitle, g_sysParam.TT) << c.title;
        EXPECT_EQ(kProgramVersion, sys.m_configData.Version) << c.version;
        EXPECT_EQ(std::string(kProgramVersion) + " Build 139", g_sysParam.VersionText) << c.version;
        EXPECT_EQ(9, sys.m_configData.GRIDCOLOR_B);
        ConfigData kept;
        std::string error;
        ASSERT_TRUE(ReadConfigDataBytes(testutil::ReadFileBytes(User("ConfigData.xml")), kept, error)) << error;
        EXPECT_EQ(c.expectedTitle, kept.TT) << "the user copy keeps it";
        EXPECT_EQ(kProgramVersion, kept.Version);
        EXPECT_EQ(9, kept.GRIDCOLOR_B);
        if (std::string(c.version) == kProgramVersion) {
            EXPECT_EQ(bytes, testutil::ReadFileBytes(User("ConfigData.xml"))) << "a current copy is not rewritten";
        }
        EXPECT_TRUE(Messages().empty());
        DeleteFileA(User("ConfigData.xml").c_str());
    }
}

TEST_F(SettingsFiles, DamagedFileByPathIsMovedAsideReportedAndLeavesTheObjectsAsTheyWere) {
    testutil::TempDir dir;
    for (const FileCase& f : BothFiles()) {
        // A file that is good up to two thirds: the elements before the cut
        // must not reach the objects either.
        const std::string good = testutil::ReadFileBytes(Installed(f.name));
        const std::string path = dir.File(f.name);
        ASSERT_TRUE(testutil::WriteFileBytes(path, good.substr(0, good.size() * 2 / 3)));
        Messages().clear();
        f.mark();
        EXPECT_EQ(-1, f.load(path.c_str())) << f.name;
        EXPECT_TRUE(f.marked()) << f.name;
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(good.substr(0, good.size() * 2 / 3), testutil::ReadFileBytes(dir.File(f.bak)));
        ASSERT_EQ(1u, Messages().size()) << f.name;
        EXPECT_NE(std::string::npos, Messages()[0].find("の読込みに失敗しました。")) << Messages()[0];
    }
}

TEST_F(SettingsFiles, MissingFileByPathFailsQuietly) {
    testutil::TempDir dir;
    GetCadSystem().m_configData.TT = "keep";
    EXPECT_EQ(-1, GetCadSystem().LoadConfigData(1, dir.File("none.xml").c_str()));
    EXPECT_EQ(-1, GetCadSystem().WriteConfigDataFile(dir.File("none.xml").c_str()));
    EXPECT_FALSE(Exists(dir.File("none.xml")));
    EXPECT_EQ("keep", GetCadSystem().m_configData.TT);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SettingsFiles, FailedSaveIsReportedAndKeepsTheOriginal) {
    testutil::TempDir dir;
    const std::string path = dir.File("ConfigData.xml");
    ASSERT_TRUE(testutil::WriteFileBytes(path, "original"));
    // Another program holds the file open without sharing: it cannot be replaced.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(-1, GetCadSystem().WriteConfigDataFile(path.c_str()));
    CloseHandle(held);
    EXPECT_EQ("original", testutil::ReadFileBytes(path));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_NE(std::string::npos, Messages()[0].find("の書き出しに失敗しました。"));
}

TEST_F(SettingsFiles, LocalSettingsCarryTheRunningWordsThroughSaveAndRestart) {
    testutil::TempDir dir;
    const std::string path = dir.File("LocalSettings.xml");
    ASSERT_TRUE(testutil::WriteFileBytes(path, testutil::ReadFileBytes(Installed("LocalSettings.xml"))));
    CCadSystem& sys = GetCadSystem();
    ASSERT_EQ(0, sys.LoadLocalSettings(1, path.c_str()));
    // What the user changes at run time lives in the words.
    g_sysParam.bBkColor = 1;
    g_sysParam.RUBBERCOL = 12;
    g_sysParam.grid[0] = 455.5;
    g_paperMargin.left2 = 7.25;
    CopyTextBounded(g_sysParam.ZUMENDIR, "D:\\図面");
    CopyTextBounded(g_sysParam.szLPatRd, "パターン");
    g_sysParam.MOUSE = 2;
    g_sysParam.WindowRect[0] = 33;
    ASSERT_EQ(0, sys.WriteLocalSettings(path.c_str()));

    // A restart: fresh objects and words, then the load with apply.
    SetUp();
    ASSERT_EQ(0, sys.LoadLocalSettings(1, path.c_str()));
    EXPECT_EQ(1, g_sysParam.bBkColor);
    EXPECT_EQ(12, g_sysParam.RUBBERCOL);
    EXPECT_EQ(455.5, g_sysParam.grid[0]);
    EXPECT_EQ(7.25, g_paperMargin.left2);
    EXPECT_STREQ("D:\\図面", g_sysParam.ZUMENDIR);
    EXPECT_STREQ("パターン", g_sysParam.szLPatRd);
    EXPECT_EQ(2, g_sysParam.MOUSE);
    EXPECT_EQ(33, g_sysParam.WindowRect[0]);
    EXPECT_TRUE(Messages().empty());
}

TEST(SettingsFolders, PathMacros) {
    const std::string docs = GetUserDocumentsDir(false);
    const std::string local = GetUserLocalAppDataDir(false);
    const std::string exe = GetExeDir();
    ASSERT_FALSE(docs.empty());
    ASSERT_FALSE(local.empty());
    EXPECT_NE(std::string::npos, docs.find("\\Quorlan\\KelvoraV7"));
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"TEMP", docs + "\\TEMP"},
        {"C:\\Backup", "C:\\Backup"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"%USER_MYDOCUMENTS%TEMP", docs + "\\TEMP"},
        {"%USER_LOCAL_APPDATA%Log", local + "\\Log"},
        {"%EXECDIR%TEMP", exe + "\\TEMP"},
        {"%EXE_DIR%TEMP", exe + "\\TEMP"},
        // Only the first kind found is expanded; every occurrence of it.
        {"%USER_LOCAL_APPDATA%a;%USER_MYDOCUMENTS%b;%USER_MYDOCUMENTS%c",
         "%USER_LOCAL_APPDATA%a;" + docs + "\\b;" + docs + "\\c"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, ExpandPathMacros(c.text, false)) << c.text;
}

TEST(SettingsFolders, DataFolders) {
    const std::string exe = GetExeDir();
    const struct {
        int number;
        const char* file;
        bool underProgram;
        int result;
        std::string expected;
    } cases[] = {
        {0, nullptr, true, 0, exe + "\\"},
        {7, "com.ini", true, 0, exe + "\\SETTEI\\com.ini"},
        {7, "com.ini", false, 0, "SETTEI\\com.ini"},
        {9, nullptr, false, 0, "KENTIKUD\\HATCH"},
        {13, "x", true, 0, exe + "\\TEMP\\x"},
        {14, "x", true, -1, ""},
        {-1, nullptr, true, -1, ""},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(c.result, GetDataFolderPath(c.number, out, c.file, c.underProgram)) << c.number;
        EXPECT_EQ(c.expected, out) << c.number;
    }
    EXPECT_EQ(exe + "\\test_core.ini", GetAppIniPath());
}

// The definition files the shipped "kelvora.ini" names and the program reads at start-up are
// shipped too, so that a new user meets no "file missing" box (the history and colour files the
// program writes itself are made when first needed).
TEST(ShippedSettings, DefinitionFilesNamedInTheIniAreShipped) {
    const std::string folder = testutil::UserProgramFolder();
    for (const char* key : {"CMDINI", "LAYER"}) {
        char name[MAX_PATH] = {};
        GetPrivateProfileStringA("CONFIG", key, "", name, sizeof name, (folder + "\\kelvora.ini").c_str());
        ASSERT_NE('\0', name[0]) << key;
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folder + "\\" + name).c_str())) << key << "=" << name;
    }
}
