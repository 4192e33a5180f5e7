/*
 * Checks how settings objects are applied to the g_sysParam words and copied back from them. This
 * covers ConfigData and its parts, LocalSettingsSetup and LocalSettingsWindow. Apply functions
 * clamp or derive values and sometimes write derived values back into the object they were given;
 * the copy functions carry the words back into the objects for saving. The file also checks
 * file-filter building, colour accessors, the paper size table, the words before any apply, and
 * the prompt SaveConfigData shows before it overwrites the installed ConfigData.xml. The fixture
 * resets the globals and quiets messages before each test, and reads the screen size that the
 * window clamps use.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <vector>

#include "core/CadSystem.h"
#include "core/SettingsApply.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"

namespace {

int QuietMessage(HWND, const char*, const char*, UINT) { return IDOK; }

class SettingsApply : public ::testing::Test {
protected:
    // ResetSysParam lets each test start from the words as they are before any apply, which
    // WordsBeforeTheFirstApply depends on.
    void SetUp() override {
        SetSettingsMessageHook(QuietMessage);
        ResetSysParam();
        sw = GetSystemMetrics(SM_CXSCREEN);
        sh = GetSystemMetrics(SM_CYSCREEN);
    }
    void TearDown() override { SetSettingsMessageHook(nullptr); }
    int sw = 0, sh = 0;
};

// The filter as a list of its NUL-separated parts, up to the double NUL.
std::vector<std::string> FilterParts(const char* filter, size_t size) {
    std::vector<std::string> parts;
    size_t i = 0;
    // Each part is read as a C string and the index steps past its NUL. The loop stops at an empty
    // part or at size, so "a\0b\0\0" gives {"a", "b"}.
    while (i < size && filter[i] != '\0') {
        parts.emplace_back(filter + i);
        i += parts.back().size() + 1;
    }
    return parts;
}

}  // namespace

// Apply also sets words the object does not hold: VersionText, WAITTIME and the colours. It joins
// paths, writing AUTOZ under ZUMENDIR and HELPFILE under the program folder. It fills derived
// fields back into the object as well, such as m_commandPath and the 16 SCALE entries.
TEST_F(SettingsApply, ConfigDataReachesTheWords) {
    ConfigData c;
    c.TT = "ケルヴォラ";
    c.LANGUAGE = 1;
    c.PANEL_BUTTON_TYPE = 2;
    c.File.ZUMENDIR = "C:\\図面";
    c.File.AUTOZ = "start.tcf";
    c.File.HELPFILE = "help.chm";
    c.INIT_PARAMETER[9] = 99;
    ApplyConfigData(c);
    EXPECT_STREQ("ケルヴォラ", g_sysParam.TT);
    EXPECT_STREQ("0.xx Build 139", g_sysParam.VersionText);
    EXPECT_EQ(1, g_sysParam.LANGUAGE);
    EXPECT_EQ(2, g_sysParam.PANEL_BUTTON_TYPE);
    EXPECT_EQ(2, g_sysParam.PBOX_PANEL_BUTTON_TYPE);
    EXPECT_EQ(-2000, g_sysParam.WAITTIME);
    EXPECT_EQ(99, g_sysParam.INIT_PARAMETER[9]);
    EXPECT_STREQ("ＭＳ ゴシック", g_sysParam.STRINFO.fontName);
    EXPECT_EQ(3.0, g_sysParam.STRINFO.height);
    EXPECT_EQ(7, g_sysParam.STRINFO.color);
    EXPECT_STREQ("C:\\図面", g_sysParam.ZUMENDIR);
    EXPECT_STREQ("C:\\図面\\start.tcf", g_sysParam.AUTOZ);
    EXPECT_EQ(GetExeDir() + "\\help.chm", std::string(g_sysParam.HELPFILE));
    // The stored help file is not rewritten to this installation's folder.
    EXPECT_EQ("help.chm", c.File.HELPFILE);
    EXPECT_EQ(GetUserDocumentsDir(false) + "\\TEMP\\", std::string(g_sysParam.BACKUPDIR));
    EXPECT_EQ(GetExeDir() + "\\SETTEI\\com.ini", c.File.m_commandPath);
    ASSERT_EQ(16u, c.SCALE.size());
    EXPECT_EQ("1/35", c.SCALE[6]);
    // The save filter holds three label and pattern pairs, and the open filter below holds sixteen
    // parts.
    EXPECT_EQ((std::vector<std::string>{"Kelvora for Windows V1(*.tcf)", "*.tcf", "DWGﾌｧｲﾙ(*.DWG)", "*.DWG",
                                        "DXFﾌｧｲﾙ(*.DXF)", "*.DXF"}),
              FilterParts(g_sysParam.SaveFilter, sizeof g_sysParam.SaveFilter));
    EXPECT_EQ(16u, FilterParts(g_sysParam.OpenFilter0, sizeof g_sysParam.OpenFilter0).size());
    EXPECT_EQ(RGB(192, 192, 192), g_sysParam.COLOR_SYS_BK);
    EXPECT_EQ(RGB(0xF4, 0x63, 0x58), g_sysParam.BtnColors[BTNCOL_SLOT1_BKGND]);
    EXPECT_EQ(RGB(0xFF, 0x80, 0x00), g_sysParam.BtnColors[BTNCOL_SLOT8_BKGND]);
}

// Drive-letter and UNC paths are kept as given. A bare name is joined to ZUMENDIR with a
// backslash.
TEST_F(SettingsApply, AutoStartDrawingPaths) {
    const struct {
        const char* autoz;
        const char* expected;
    } cases[] = {
        {"D:\\a.tcf", "D:\\a.tcf"},
        {"\\\\srv\\a.tcf", "\\\\srv\\a.tcf"},
        {"a.tcf", "C:\\z\\a.tcf"},
    };
    for (const auto& c : cases) {
        ConfigDataFile f;
        f.ZUMENDIR = "C:\\z";
        f.AUTOZ = c.autoz;
        ApplyFileSettings(f);
        EXPECT_STREQ(c.expected, g_sysParam.AUTOZ) << c.autoz;
    }
}

// The traced cases show system colours 0 and 20 becoming 3, while 1 and 15 are kept. The setup
// colour applied afterwards replaces the result in each case.
TEST_F(SettingsApply, RubberBandColour) {
    const struct {
        int systemColor;
        int setupColor;
        int afterSystem;
        int afterSetup;
    } cases[] = {{20, 20, 3, 20}, {0, 5, 3, 5}, {15, 1, 15, 1}, {1, 3, 1, 3}};
    for (const auto& c : cases) {
        ConfigDataColor colors;
        colors.RUBBERCOL = c.systemColor;
        ApplySystemColors(colors);
        EXPECT_EQ(c.afterSystem, g_sysParam.RUBBERCOL) << c.systemColor;
        LocalSettingsSetup setup;
        setup.iRubberCol = c.setupColor;
        ApplySetupSettings(setup);
        EXPECT_EQ(c.afterSetup, g_sysParam.RUBBERCOL) << c.setupColor;
    }
}

// Traced cases: mask 0x01 with grid cut on becomes 0x60, and 0x09 becomes 0x68. Grid no-detect is
// cleared when the mask is kept. iRMenuFg becomes 1 in every case. lMenuMode is written back into
// setup, staying 4 when TMENU_TMENULASTPOS is 1 and becoming 0 when it is 0.
TEST_F(SettingsApply, SetupFollowUpRules) {
    const struct {
        int snapMask;
        int gridCut;
        int gridNoDet;
        int lastPos;
        int expectedMask;
        int expectedNoDet;
        int expectedMenuMode;
    } cases[] = {
        {0x01, 1, 1, 1, 0x60, 1, 4},
        {0x68, 0, 1, 0, 0x68, 0, 0},
        {0x09, 1, 0, 0, 0x68, 0, 0},
    };
    for (const auto& c : cases) {
        g_sysParam.TMENU_TMENULASTPOS = c.lastPos;
        LocalSettingsSetup setup;
        setup.LMsFg = c.snapMask;
        setup.iGridCutFg = c.gridCut;
        setup.iGridNoDetFlg = c.gridNoDet;
        setup.iRMenuFg = 0;
        setup.lMenuMode = 4;
        ApplySetupSettings(setup);
        EXPECT_EQ(c.expectedMask, g_sysParam.LMsFg) << c.snapMask;
        EXPECT_EQ(c.expectedNoDet, g_sysParam.iGridNoDetFlg) << c.snapMask;
        EXPECT_EQ(1, g_sysParam.iRMenuFg);
        EXPECT_EQ(c.expectedMenuMode, setup.lMenuMode) << c.snapMask;
    }
}

// The tolerance is ten to the minus digit count, so 3 digits gives 1e-3. A length count outside
// 2..5 becomes 5 and an angle count outside it becomes 3, and both are written back into setup.
TEST_F(SettingsApply, ToleranceDigits) {
    const struct {
        int lengthDigits;
        int angleDigits;
        int lengthAfter;
        int angleAfter;
        double eps;
        double epsAngle;
    } cases[] = {
        {7, 3, 5, 3, 1e-6, 1e-4}, {9, 1, 5, 3, 1e-6, 1e-4}, {2, 5, 2, 5, 1e-3, 1e-6}, {3, 2, 3, 2, 1e-4, 1e-3},
    };
    for (const auto& c : cases) {
        LocalSettingsSetup setup;
        setup.iDigit_dEps = c.lengthDigits;
        setup.iDigit_dEpsAngle = c.angleDigits;
        ApplySetupToGlobals(setup);
        EXPECT_EQ(c.lengthAfter, setup.iDigit_dEps);
        EXPECT_EQ(c.angleAfter, setup.iDigit_dEpsAngle);
        EXPECT_DOUBLE_EQ(c.eps, g_sysParam.dEps) << c.lengthDigits;
        EXPECT_DOUBLE_EQ(c.epsAngle, g_sysParam.dEpsAngle) << c.angleDigits;
    }
    LocalSettingsSetup fresh;
    EXPECT_DOUBLE_EQ(1e-7, fresh.m_dEps);
    EXPECT_DOUBLE_EQ(1e-4, fresh.m_dEpsAngle);
    int length[3] = {-1, -1, -1}, angle[3] = {-1, -1, -1};
    // Either output may be null. Each triple matches the clamps above: the reset value, then the
    // low and high bounds.
    LocalSettingsSetup::GetEpsDigitRanges(length, nullptr);
    EXPECT_EQ((std::vector<int>{5, 2, 5}), std::vector<int>(length, length + 3));
    LocalSettingsSetup::GetEpsDigitRanges(nullptr, angle);
    EXPECT_EQ((std::vector<int>{3, 2, 5}), std::vector<int>(angle, angle + 3));
}

// Traced cases: when the stored rectangle is the whole screen, the normal-size rectangle is used,
// with top -20 raised to 0 and bottom 50 raised to 100. A corner beyond the far edge moves to 0,0.
// A narrow rectangle, or any other stored rectangle, gives the screen less two pixels. The result
// is written back into WIMDOW_RECT and WindowRect.
TEST_F(SettingsApply, MainWindowRectangleFromMenuSettings) {
    const struct {
        RectEx stored;
        RectEx normal;
        RectEx expected;
    } cases[] = {
        {{0, 0, sw, sh}, {10, -20, 800, 50}, {10, 0, 800, 100}},
        {{0, 0, sw, sh}, {10, 20, 50, 400}, {0, 0, sw - 2, sh - 2}},
        {{0, 0, sw, sh}, {sw - 5, sh - 5, 300, 300}, {0, 0, 300, 300}},
        {{5, 5, 640, 480}, {10, 20, 800, 600}, {0, 0, sw - 2, sh - 2}},
    };
    for (const auto& c : cases) {
        ConfigDataMenu m;
        m.WIMDOW_RECT = c.stored;
        m.WINDOW_RECT_SIZE = c.normal;
        ApplyMenuSettings(m);
        const RectEx& r = m.WIMDOW_RECT;
        EXPECT_EQ((std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}),
                  (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  std::vector<int>(g_sysParam.WindowRect, g_sysParam.WindowRect + 4));
    }
}

// The screen rectangle is clamped in place (left -30 to 0, right 8000 to the screen width, bottom
// 50 to 100) and copied to WindowRect. An empty TbarDisp is filled with 17 entries.
TEST_F(SettingsApply, WindowClampReachesTheWordAndSurvivesTheSave) {
    LocalSettingsWindow w;
    w.Screen = RectEx{-30, 5, 8000, 50};
    w.MOUSE = 2;
    ApplyWindowSettings(w);
    const std::vector<int> clamped{0, 5, sw, 100};
    EXPECT_EQ(clamped, (std::vector<int>{w.Screen.left, w.Screen.top, w.Screen.right, w.Screen.bottom}));
    EXPECT_EQ(clamped, std::vector<int>(g_sysParam.WindowRect, g_sysParam.WindowRect + 4));
    EXPECT_EQ(2, g_sysParam.MOUSE);
    ASSERT_EQ(17u, w.TbarDisp.size());
    EXPECT_EQ("0,1,1,6", w.TbarDisp[16]);
    LocalSettingsWindow saved;
    CopyWindowFromGlobals(saved);
    EXPECT_EQ(clamped,
              (std::vector<int>{saved.Screen.left, saved.Screen.top, saved.Screen.right, saved.Screen.bottom}));
    // A list that is not empty is kept as it is.
    LocalSettingsWindow own;
    own.TbarDisp = {"9,9,9,9"};
    ApplyWindowSettings(own);
    EXPECT_EQ(1u, own.TbarDisp.size());
}

// CopySetupFromGlobals takes grid x from grid[0] and also copies the undo count, paper width,
// folder and paper text. The digit count keeps the value that was applied.
TEST_F(SettingsApply, SetupCopiedBackFromTheWords) {
    LocalSettingsSetup s;
    s.grid.z = 42.0;
    s.iDigit_dEps = 4;
    s.SysZumenDir = "old";
    ApplySetupSettings(s);
    g_sysParam.grid[0] = 1.5;
    g_sysParam.grid[2] = 99.0;
    g_sysParam.iUndoCount = 33;
    g_sysParam.dDelPaperCx = 594.0;
    CopyTextBounded(g_sysParam.ZUMENDIR, "new");
    CopyTextBounded(g_sysParam.szDefPaperStr3, "用紙");
    CopySetupFromGlobals(s);
    EXPECT_EQ(1.5, s.grid.x);
    EXPECT_EQ(42.0, s.grid.z);  // the third grid value is not copied back
    EXPECT_EQ(33, s.iUndoCount);
    EXPECT_EQ(594.0, s.dDelPaperCx);
    EXPECT_EQ("new", s.SysZumenDir);
    EXPECT_EQ("用紙", s.szDefPaperStr3);
    EXPECT_EQ(4, s.iDigit_dEps);
}

// Each text is cut to fit its word with room for the NUL, so 40 characters leave 29 in YESNOMSG.
TEST_F(SettingsApply, OverlongTextsAreCutToTheirWords) {
    ConfigData c;
    c.YESNOMSG = std::string(40, 'y');
    c.SYSTEMFONT = std::string(24, '\0');
    c.SYSTEMFONT.clear();
    for (int i = 0; i < 30; ++i) c.SYSTEMFONT += "表";  // 60 bytes into char[50]
    c.STRINFO_FONTNAME = std::string(40, 'f');
    ApplyConfigData(c);
    EXPECT_EQ(29u, std::strlen(g_sysParam.YESNOMSG));
    // Twenty-four whole two-byte characters fill 48 bytes. A 49th byte would be only half of the
    // next one.
    EXPECT_EQ(48u, std::strlen(g_sysParam.SYSTEMFONT));  // never half a character
    EXPECT_EQ(31u, std::strlen(g_sysParam.STRINFO.fontName));
    LocalSettingsSetup s;
    s.szLPatRd = std::string(300, 'p');
    s.SysZumenDir = std::string(400, 'z');
    ApplySetupToGlobals(s);
    EXPECT_EQ(255u, std::strlen(g_sysParam.szLPatRd));
    EXPECT_EQ(256u, std::strlen(g_sysParam.ZUMENDIR));
}

// Each entry takes a 40-byte label with its NUL plus a four-character pattern with its NUL, 46
// bytes in all. Five entries use 230 bytes and a sixth would need 276, so BuildFileFilter stops
// there and returns false.
TEST_F(SettingsApply, FileFilterStaysInsideItsWord) {
    std::string labels[kFileFilterEntries], patterns[kFileFilterEntries];
    for (int i = 0; i < kFileFilterEntries; ++i) {
        labels[i] = std::string(40, static_cast<char>('a' + i));
        patterns[i] = "*.x" + std::to_string(i);
    }
    struct {
        char filter[260];
        char guard[16];
    } dest;
    std::memset(dest.guard, 0x7E, sizeof dest.guard);
    EXPECT_FALSE(BuildFileFilter(dest.filter, sizeof dest.filter, labels, patterns));
    // The guard bytes after the array show the build wrote nothing past its size.
    for (char g : dest.guard) ASSERT_EQ(0x7E, g);
    const std::vector<std::string> parts = FilterParts(dest.filter, sizeof dest.filter);
    ASSERT_EQ(10u, parts.size());  // five whole entries of 47 bytes and more
    EXPECT_EQ(labels[4], parts[8]);
    size_t used = 0;
    for (const std::string& p : parts) used += p.size() + 1;
    EXPECT_EQ('\0', dest.filter[used]);

    // An empty label ends the list. Only the first two entries are built, giving four parts, and
    // the call returns true.
    labels[2].clear();
    EXPECT_TRUE(BuildFileFilter(dest.filter, sizeof dest.filter, labels, patterns));
    EXPECT_EQ(4u, FilterParts(dest.filter, sizeof dest.filter).size());
}

// The button type picks a colour slot: 0, 1 and 2 take slots 1 to 3, 4 takes slot 0, and 3, 5 and
// -1 take slot 19.
TEST_F(SettingsApply, ColourAccessors) {
    ConfigData& c = GetCadSystem().m_configData;
    c = ConfigData();
    const struct {
        int type;
        int slot;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 19}, {4, 0}, {5, 19}, {-1, 19}};
    for (const auto& k : cases) {
        const ColorBtnAttrEx& slot = c.SystemColor.COLOR_BTN_ATTR[k.slot];
        EXPECT_EQ(slot.m_bkgndColor, GetButtonBkColor(k.type)) << k.type;
        EXPECT_EQ(slot.m_textColor, GetButtonTextColor(k.type)) << k.type;
        EXPECT_EQ(slot.m_disabledColor, GetButtonDisabledColor(k.type)) << k.type;
    }
    EXPECT_EQ(0u, GetButtonBkColor(3));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xB5), GetPanelColor());
    const struct {
        int mode;
        COLORREF expected;
    } backgrounds[] = {{0, RGB(0, 0, 0)}, {1, RGB(255, 255, 255)}, {2, RGB(1, 2, 3)}, {-1, RGB(1, 2, 3)}};
    // The draw background is black for mode 0 and white for mode 1. Any other mode takes
    // COLOR_SYS_BK.
    g_sysParam.COLOR_SYS_BK = RGB(1, 2, 3);
    for (const auto& b : backgrounds) {
        g_sysParam.bBkColor = b.mode;
        EXPECT_EQ(b.expected, GetDrawBkColor()) << b.mode;
    }
}

TEST_F(SettingsApply, ConfigReloadKeepsTheSetupDrawingFolderAndRubberBand) {
    testutil::TempDir dir;
    const std::string path = dir.File("ConfigData.xml");
    // The installed file is copied to a temporary folder so loading cannot change it.
    ASSERT_TRUE(testutil::WriteFileBytes(path, testutil::ReadFileBytes(testutil::ProgramFolder() + "\\ConfigData.xml")));
    CCadSystem& sys = GetCadSystem();
    sys.m_configData = ConfigData();
    LocalSettingsSetup setup;
    setup.SysZumenDir = "D:\\mine";
    setup.iRubberCol = 9;
    ApplySetupSettings(setup);
    // Loading ConfigData keeps the drawing folder and rubber-band colour the setup applied, while
    // TT comes from the file.
    ASSERT_EQ(0, sys.LoadConfigData(1, path.c_str()));
    EXPECT_STREQ("D:\\mine", g_sysParam.ZUMENDIR);
    EXPECT_EQ(9, g_sysParam.RUBBERCOL);
    EXPECT_STREQ("Kelvora", g_sysParam.TT);
}

// These are the words ResetSysParam leaves before any ConfigData or setup is applied.
TEST_F(SettingsApply, WordsBeforeTheFirstApply) {
    EXPECT_STREQ("Version 0.xx", g_sysParam.VersionText);
    EXPECT_STREQ("???", g_sysParam.TT);
    EXPECT_STREQ("ＭＳ ゴシック", g_sysParam.SYSTEMFONT);
    EXPECT_EQ(-500, g_sysParam.WAITTIME);
    EXPECT_EQ(-1, g_sysParam.FullDragMode);
    EXPECT_EQ(5, g_sysParam.iUndoCount);
    EXPECT_EQ(1e-5, g_sysParam.dEps);
    EXPECT_EQ(0.001, g_sysParam.dEpsAngle);
    EXPECT_EQ(255u, g_sysParam.BtnColors[BTNCOL_SLOT1_BKGND]);
    EXPECT_EQ(65535u, g_sysParam.BtnColors[BTNCOL_SLOT1_TEXT]);
    EXPECT_EQ(RGB(192, 192, 192), g_sysParam.COLOR_SYS_BK);
    EXPECT_EQ(0, g_sysParam.MOUSE);
    EXPECT_STREQ("", g_sysParam.ZUMENDIR);
}

// Each portrait row repeats a landscape row with 0x8000 added to the code and the two lengths
// swapped. The last row has code 0 and zero lengths.
TEST_F(SettingsApply, PaperSizeTable) {
    InitPaperSizeTable();
    const struct {
        int row;
        const char* name;
        WORD code;
        double vert;
        double horiz;
    } cases[] = {
        {0, "A0 横", 0x10, 841, 1189},      {6, "A6 横", 0x16, 105, 148},
        {7, "A0 縦", 0x8010, 1189, 841},    {11, "A4 縦", 0x8014, 297, 210},
        {14, "B0 横", 0x20, 1030, 1456},    {20, "B6 横", 0x26, 128, 182},
        {27, "B6 縦", 0x8026, 182, 128},    {28, "その他", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const PaperSizeRow& r = g_paperSizeTable[c.row];
        EXPECT_STREQ(c.name, r.name) << c.row;
        EXPECT_EQ(c.code, r.code) << c.row;
        EXPECT_EQ(c.vert, r.vert) << c.row;
        EXPECT_EQ(c.horiz, r.horiz) << c.row;
    }
}

namespace {
int g_answer = IDCANCEL;
std::vector<std::string> g_asked;
// Records each prompt and answers with g_answer, so a test decides whether the save goes ahead.
int Answer(HWND, const char* text, const char*, UINT) {
    g_asked.push_back(text);
    return g_answer;
}
}  // namespace

// Only command 3800 saves, and it asks first. Cancelling leaves the installed bytes unchanged.
TEST_F(SettingsApply, SavingTheInstalledConfigDataAsksFirst) {
    const std::string installed = testutil::ProgramFolder() + "\\ConfigData.xml";
    const std::string original = testutil::ReadFileBytes(installed);
    ASSERT_FALSE(original.empty());
    // The installed copy is put back with its time, which decides provisioning.
    WIN32_FILE_ATTRIBUTE_DATA stamp;
    ASSERT_TRUE(GetFileAttributesExA(installed.c_str(), GetFileExInfoStandard, &stamp));
    SetSettingsMessageHook(Answer);
    CCadSystem& sys = GetCadSystem();
    sys.m_configData = ConfigData();
    sys.m_configData.TT = "installed";

    g_asked.clear();
    sys.SaveConfigData(3801);  // any other command does nothing
    EXPECT_TRUE(g_asked.empty());
    g_answer = IDCANCEL;
    sys.SaveConfigData(3800);
    ASSERT_EQ(1u, g_asked.size());
    // The prompt begins with the installed path.
    EXPECT_EQ(0u, g_asked[0].find(installed + " を更新します。\n前回更新日時 "));
    EXPECT_EQ(original, testutil::ReadFileBytes(installed));

    g_answer = IDOK;
    sys.SaveConfigData(3800);
    const std::string written = testutil::ReadFileBytes(installed);
    // The original bytes and write time are restored before the written text is checked, so a
    // failed check does not leave the installed file changed.
    ASSERT_TRUE(testutil::WriteFileBytes(installed, original));
    HANDLE h = CreateFileA(installed.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    SetFileTime(h, nullptr, nullptr, &stamp.ftLastWriteTime);
    CloseHandle(h);
    EXPECT_NE(std::string::npos, written.find("<TT>installed</TT>"));
    EXPECT_EQ(2u, g_asked.size());
}
