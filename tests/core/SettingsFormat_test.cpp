/*
 * Checks the exact bytes of the two settings archives and what happens when they are read back.
 * The Save helpers write through WriteConfigDataBytes and WriteLocalSettingsBytes, and the tests
 * inspect the result: they compare it with kHeader, count class attributes and pull element text
 * out with ElementText. Other tests edit the bytes by string search to make damaged or shortened
 * inputs for ReadConfigDataBytes and ReadLocalSettingsBytes. Round trips are proven by saving what
 * was read and comparing bytes. A refused read must leave its target as it was and fill the error
 * text, and a short fixed array fills only its leading slots.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <functional>
#include <sstream>

#include "core/ConfigData.h"
#include "core/LocalSettings.h"
#include "core/SettingsArchive.h"
#include "core/SettingsFile.h"
#include "document/CadFileBackup.h"

namespace {

// The prologue every written archive starts with, with UTF-8 encoding and header version 5; it
// also serves below as the damaged "header only" input.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE boost_serialization>\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"5\">\n";

// EXPECT rather than ASSERT lets the calling test go on with whatever bytes came back, with the
// writer's error text attached to the failure.
std::string Save(const ConfigData& c) {
    std::string bytes, err;
    EXPECT_TRUE(WriteConfigDataBytes(c, bytes, err)) << err;
    return bytes;
}

// The four objects that make up one LocalSettings file; the write and read functions take them as
// one LocalSettingsRefs built by Refs(), and the tests read into Refs() and then look at these
// members.
struct Local {
    LocalSettingsSetup setup;
    LocalSettingsWindow window;
    CCadFileBackup backup;
    LocalSettingsStackCmd stack;
    LocalSettingsRefs Refs() { return {setup, window, backup, stack}; }
    std::string Save() {
        std::string bytes, err;
        EXPECT_TRUE(WriteLocalSettingsBytes(Refs(), bytes, err)) << err;
        return bytes;
    }
};

// Text of the first element <name> in the file, empty when missing.
std::string ElementText(const std::string& bytes, const std::string& name) {
    const std::string open = "<" + name + ">";
    size_t a = bytes.find(open);
    if (a == std::string::npos) return "<missing>";
    a += open.size();
    // If the end tag is absent, find gives npos and substr stops at the end of the bytes, so the
    // rest of the file comes back.
    return bytes.substr(a, bytes.find("</" + name + ">", a) - a);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character past each hit, so overlapping matches are counted as well.
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Sets every saved member of the system settings to a value other than its default.
void ChangeEveryField(ConfigData& c) {
    // A single running counter n numbers every value across all groups, so no two fields share a
    // value and a field read into the wrong member shows up on reload; the texts carry <, & and >
    // so the writer must escape them.
    std::string* texts[] = {&c.Version, &c.DSPDEFFONT, &c.TT, &c.YESNOMSG, &c.USERNAME, &c.COMPANY,
                            &c.SYSTEMFONT, &c.ERRFONT, &c.COPYRIGHT, &c.GRID_OFF, &c.GRID_ON1,
                            &c.GRID_ON2, &c.STRINFO_FONTNAME};
    int n = 0;
    for (std::string* t : texts) *t = "表示ソ<&>" + std::to_string(++n);
    int* ints[] = {&c.GRIDCOLOR_B, &c.GRIDCOLOR_B5, &c.GRIDCOLOR_W, &c.GRIDCOLOR_W5, &c.POINTSCALEFG,
                   &c.NEWZUMENMODE, &c.DSPSLOW, &c.TPOS, &c.INPUTLAYERLOAD, &c.RMENU_SNAP,
                   &c.TEMPOLDMODE, &c.CURMOVE_CTRL, &c.CURMOVE_FIND, &c.WAKUDSPMODE,
                   &c.CMDFILEOPN_NOZUMEN, &c.ON3D, &c.RSTRVIEW, &c.YNCMSG, &c.VIEWSTRSIZE, &c.EXTDIC,
                   &c.bNoLoadErrMsg, &c.RASTRSPLIT, &c.SHARE, &c.RMOUSE, &c.LOG, &c.CMDLOG, &c.VCFNT,
                   &c.WRITECHK, &c.SAVENAME, &c.DEGIT, &c.WAITTIME, &c.LPOSCOL, &c.RPOSFMT,
                   &c.MULTIBOOT, &c.WINSIZE, &c.PAPERLINEDSPOFF, &c.VIEWSCALEFIX, &c.SAFE, &c.TYUTEN,
                   &c.LANGUAGE, &c.LAYDLG_INPLAYFG, &c.LAYDLG_GRPOPNFG, &c.CURSOR00TYPE,
                   &c.CURSOR01TYPE, &c.CURSOR02TYPE, &c.WINSHOW_MAXIMIZE, &c.MSG_BAR_MODE,
                   &c.PANEL_BUTTON_TYPE, &c.ScrollBarMode, &c.TITLE_POSX, &c.TITLE_POSY,
                   &c.TITLE_SIZE, &c.TITLE_POSX_2, &c.TITLE_POSY_2, &c.TITLE_SIZE_2, &c.TITLE_PENCOLOR,
                   &c.File.RDONLY, &c.Menu.TMENU_SIZEX, &c.Menu.TMENU_SIZEY, &c.Menu.TMENU_BSIZE,
                   &c.Menu.TMENU_TMENUDSP, &c.Menu.TMENU_TMENULASTPOS, &c.Menu.PANEL_RDSP,
                   &c.Menu.WINDOW_LAYOUTVIEW_WIDTH, &c.Menu.WINDOW_LAYOUTVIEW_HEIGHT,
                   &c.Menu.FullDragMode, &c.Menu.RightMenuMode, &c.Menu.AppPanelType,
                   &c.SystemColor.RUBBERCOL, &c.SystemColor.INIT_COLOR};
    // After the thirteen texts n is 13, so the first int gets -1000 - 14 = -1014 and each
    // following one is one lower.
    for (int* i : ints) *i = -1000 - (++n);
    c.AUTOCMD = 4001;
    c.TIMESTEP = 99;
    c.CURSORD = 0.1;
    // A value with no short decimal form, a tiny exponent and a large negative one, to show that
    // doubles come back bit for bit.
    c.STRINFO_HEIGHT = 1.0 / 3.0;
    c.STRINFO_CHARRATIO = 1e-300;
    c.STRINFO_INTERVAL = -2.5e17;
    c.STRINFO_COLOR = 65535;
    for (int i = 0; i < 10; ++i) {
        c.MOUSEMOVECMD[i] = 2000 + i;
        c.INIT_PARAMETER[i] = 3000 + i;
    }
    c.SCALE = {"1/7", "縮尺"};
    std::string* files[] = {&c.File.BACKUPDIR, &c.File.LOGDIR, &c.File.ZUMENDIR, &c.File.WAV,
                            &c.File.AUTOZ, &c.File.HELPFILE, &c.File.COMMAND, &c.File.MENU,
                            &c.File.RMENU, &c.File.KEY, &c.File.REG, &c.File.TOOLBMP,
                            &c.File.TITLEBMP};
    for (std::string* t : files) *t = "C:\\図面\\" + std::to_string(++n);
    std::string* arrays[] = {c.File.OPEN_EXT0_N, c.File.OPEN_EXT0_E, c.File.OPEN_EXT0_C,
                             c.File.OPEN_EXT1_N, c.File.OPEN_EXT1_E, c.File.OPEN_EXT1_C,
                             c.File.OPEN_EXT2_N, c.File.OPEN_EXT2_E, c.File.OPEN_EXT2_C,
                             c.File.SAVE_EXT0_N, c.File.SAVE_EXT0_E};
    // Every entry of each filter array, kFileFilterEntries per array, gets its own number.
    for (std::string* a : arrays)
        for (int i = 0; i < kFileFilterEntries; ++i) a[i] = "ﾌｧｲﾙ" + std::to_string(++n);
    RectEx* rects[] = {&c.Menu.WIMDOW_RECT, &c.Menu.WINDOW_RECT_SIZE};
    for (RectEx* r : rects) *r = RectEx{-1, 2, 3000, 4000};
    // Both rectangles are of one type; the different left keeps the second from simply matching
    // the first.
    c.Menu.WINDOW_RECT_SIZE.left = 7;
    c.SystemColor.COLOR_SYS_BK = ColorRefEx("#010203");
    c.SystemColor.COLOR_PANEL = ColorRefEx("#040506");
    // A system colour name instead of hex text; ParseColorText maps such names through
    // GetSysColor.
    c.SystemColor.COLOR_DLG_BK = ColorRefEx("COLOR_3DFACE");
    for (int i = 0; i < kButtonColorSlots; ++i)
        c.SystemColor.COLOR_BTN_ATTR[i] = ColorBtnAttrEx("#0A0B0C", "#112233", i % 2 ? "" : "#FFFFFF");
}

}  // namespace

TEST(ConfigDataFormat, FreshObjectStartsWithHeaderAndEndsWithClosingTag) {
    const std::string bytes = Save(ConfigData());
    // find returning 0 means the header is the very first bytes.
    EXPECT_EQ(0u, bytes.find(kHeader));
    // The first element is SYSTEM with its class attributes, and a fresh object's Version is
    // written one tab deep as the first value.
    EXPECT_EQ(0u, bytes.find(std::string(kHeader) +
                             "<SYSTEM class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
                             "\t<Version>0.xx</Version>\n"));
    // The file ends with the two closing tags and a final newline, with nothing after them.
    const std::string tail = "</SYSTEM>\n</boost_serialization>\n";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(tail, bytes.substr(bytes.size() - tail.size()));
}

TEST(ConfigDataFormat, ClassAttributesOnFirstElementOfEachClassOnly) {
    const std::string bytes = Save(ConfigData());
    // The archive puts class_id, tracking_level and version only on the first element of each
    // serialized class; a later element of the same class, such as WINDOW_RECT_SIZE after
    // WIMDOW_RECT or COLOR_PANEL after COLOR_SYS_BK, gets a bare tag, as the two bare-tag counts
    // below check.
    const char* const expected[] = {
        "<SYSTEM class_id=\"0\" tracking_level=\"0\" version=\"0\">",
        "<SCALE class_id=\"1\" tracking_level=\"0\" version=\"0\">",
        "<File class_id=\"2\" tracking_level=\"0\" version=\"0\">",
        "<Menu class_id=\"3\" tracking_level=\"0\" version=\"0\">",
        "<WIMDOW_RECT class_id=\"4\" tracking_level=\"0\" version=\"0\">",
        "<SystemColor class_id=\"5\" tracking_level=\"0\" version=\"0\">",
        "<COLOR_SYS_BK class_id=\"6\" tracking_level=\"0\" version=\"0\">",
        "<item class_id=\"7\" tracking_level=\"0\" version=\"0\">",
    };
    for (const char* e : expected) EXPECT_EQ(1u, Count(bytes, e)) << e;
    // Eight classes give eight attribute sets, and no other element carries one.
    EXPECT_EQ(8u, Count(bytes, "class_id="));
    EXPECT_EQ(1u, Count(bytes, "<WINDOW_RECT_SIZE>\n"));
    EXPECT_EQ(1u, Count(bytes, "<COLOR_PANEL>\n"));
}

TEST(ConfigDataFormat, DefaultsAsWrittenInTheFile) {
    const std::string bytes = Save(ConfigData());
    const struct {
        const char* element;
        const char* text;
    } cases[] = {
        {"CURSORD", "600"},        {"WAITTIME", "-2000"},     {"TIMESTEP", "170"},
        {"STRINFO_HEIGHT", "3"},   {"BACKUPDIR", "TEMP"},     {"COMMAND", "com.ini"},
        {"RUBBERCOL", "3"},        {"AppPanelType", "1"},     {"TMENU_BSIZE", "35"},
        {"Color", "#C0C0C0"},      {"GRID_ON1", "ｸﾞﾘ/表"},    {"DSPDEFFONT", "ＭＳ ゴシック"},
    };
    for (const auto& c : cases) {
        // Texts are UTF-8 in the file; the expectations are code page 932 in memory.
        std::u16string w(64, u'\0');
        // A length of -1 makes the count include the terminating null, so only n - 1 characters go
        // on to UTF-8; 64 wide characters hold the longest expectation here.
        int n = MultiByteToWideChar(932, 0, c.text, -1, reinterpret_cast<WCHAR*>(&w[0]), 64);
        std::string utf8(256, '\0');
        int m = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<WCHAR*>(&w[0]), n - 1, &utf8[0], 256, nullptr, nullptr);
        // m is the number of UTF-8 bytes written, so the buffer is trimmed to the text.
        utf8.resize(m);
        EXPECT_EQ(utf8, ElementText(bytes, c.element)) << c.element;
    }
}

TEST(ConfigDataFormat, EveryFieldRoundTrips) {
    ConfigData changed;
    ChangeEveryField(changed);
    const std::string bytes = Save(changed);
    const std::string defaults = Save(ConfigData());
    // The changed and default files must differ, or the round trip below would prove nothing.
    ASSERT_NE(defaults, bytes);

    ConfigData back;
    std::string err;
    ASSERT_TRUE(ReadConfigDataBytes(bytes, back, err)) << err;
    // Saving the loaded object must give the same bytes, which checks every field at once; the
    // lines after it spot-check values whose loss would be easy to miss.
    EXPECT_EQ(bytes, Save(back));
    EXPECT_EQ(changed.TT, back.TT);
    EXPECT_EQ(1.0 / 3.0, back.STRINFO_HEIGHT);
    EXPECT_EQ(1e-300, back.STRINFO_CHARRATIO);
    EXPECT_EQ(changed.SCALE, back.SCALE);
    EXPECT_EQ(changed.File.OPEN_EXT2_C[19], back.File.OPEN_EXT2_C[19]);
    // "#010203" is read as red, green and blue in that order.
    EXPECT_EQ(RGB(1, 2, 3), back.SystemColor.COLOR_SYS_BK.m_color);
    // The second text given to ColorBtnAttrEx lands in m_bkgndColor; slot 19 is the last of the
    // twenty slots the saved count shows.
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), back.SystemColor.COLOR_BTN_ATTR[19].m_bkgndColor);
    EXPECT_EQ(7, back.Menu.WINDOW_RECT_SIZE.left);
}

TEST(ConfigDataFormat, Cp932TextsAreUtf8InTheFile) {
    ConfigData c;
    c.TT = "コマンドメニュー表示ソ";  // trail bytes 0x5C included
    const std::string bytes = Save(c);
    // The expectation is written as escaped UTF-8 bytes, so it does not depend on how this source
    // file is encoded.
    EXPECT_EQ("\xE3\x82\xB3\xE3\x83\x9E\xE3\x83\xB3\xE3\x83\x89\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC"
              "\xE8\xA1\xA8\xE7\xA4\xBA\xE3\x82\xBD",
              ElementText(bytes, "TT"));
}

TEST(ConfigDataFormat, FixedArrayCounts) {
    const std::string good = Save(ConfigData());
    // The newline and three tabs pin the element's indentation, so only this array's count
    // matches.
    const std::string needle = "<COLOR_BTN_ATTR>\n\t\t\t<count>20</count>";
    ASSERT_NE(std::string::npos, good.find(needle));

    // 21 items cannot fit 20 slots: the load fails and the object is untouched.
    std::string over = good;
    over.replace(over.find(needle), needle.size(), "<COLOR_BTN_ATTR>\n\t\t\t<count>21</count>");
    ConfigData target;
    target.TT = "unchanged";
    std::string err;
    // A refused load leaves the target as it was and gives an error message.
    EXPECT_FALSE(ReadConfigDataBytes(over, target, err));
    EXPECT_EQ("unchanged", target.TT);
    EXPECT_FALSE(err.empty());

    // Three items set slots 0..2 and leave the rest as they were.
    ConfigData three;
    // Every slot starts out equal, so the edit below shows which slots a short list overwrites.
    for (auto& slot : three.SystemColor.COLOR_BTN_ATTR) slot = ColorBtnAttrEx("#010101", "#020202", "#030303");
    std::string bytes3 = Save(three);
    size_t p = bytes3.find("<count>20</count>", bytes3.find("<COLOR_BTN_ATTR>"));
    // 17 is the length of "<count>20</count>": 7 + 2 + 8.
    bytes3.replace(p, 17, "<count>3</count>");
    size_t cut = p;
    // Each pass moves cut past the next "</item>" (7 characters). After three passes it sits at
    // the end of the third item, and the erase drops items 4 to 20 up to the array's end tag.
    for (int i = 0; i < 3; ++i) cut = bytes3.find("</item>", cut) + 7;
    bytes3.erase(cut, bytes3.find("</COLOR_BTN_ATTR>") - cut);
    ConfigData back;
    ASSERT_TRUE(ReadConfigDataBytes(bytes3, back, err)) << err;
    // Slot 2, the last one read, takes the written background.
    EXPECT_EQ(RGB(2, 2, 2), back.SystemColor.COLOR_BTN_ATTR[2].m_bkgndColor);
    EXPECT_EQ(RGB(0xF4, 0x63, 0x58), ConfigData().SystemColor.COLOR_BTN_ATTR[1].m_bkgndColor);
    // back is a fresh object and slot 7 was not in the shortened list, so it holds what
    // ConfigData's constructor gave it, not the #020202 of the first three.
    EXPECT_EQ(RGB(0, 0xA2, 0xFF), back.SystemColor.COLOR_BTN_ATTR[7].m_bkgndColor);
}

TEST(ConfigDataFormat, DamagedBytesFailWithoutTouchingTheObject) {
    const std::string good = Save(ConfigData());
    std::string misnamed = good;
    // 12 and 14 are the lengths of "<WIMDOW_RECT" and "</WIMDOW_RECT>"; both tags are renamed, so
    // the XML stays well formed but names an element the reader does not expect.
    misnamed.replace(misnamed.find("<WIMDOW_RECT"), 12, "<WINDOW_RECT");
    misnamed.replace(misnamed.find("</WIMDOW_RECT>"), 14, "</WINDOW_RECT>");
    // The archive checks the names of end tags.
    std::string flipped = good;
    flipped[flipped.find("</GRIDCOLOR_B>") + 4] ^= 0x20;
    std::string flippedValue = good;
    // "<GRIDCOLOR_B>" is 13 characters long, so this hits the value's first character; XOR 0x40
    // turns a digit 0x30..0x39 into a letter p..y.
    flippedValue[flippedValue.find("<GRIDCOLOR_B>") + 13] ^= 0x40;
    std::string badUtf8 = good;
    // Byte 0xFF never occurs in UTF-8, so that multibyte sequence becomes invalid.
    badUtf8[badUtf8.find("\xE3\x82\xB4") + 1] = '\xFF';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", kHeader},
        {"truncated in the middle", good.substr(0, good.size() / 2)},
        {"flipped name byte", flipped},
        {"flipped value byte", flippedValue},
        {"misspelt element", misnamed},
        {"not UTF-8", badUtf8},
        {"number not a number", [&] {
             std::string s = good;
             // 13 is the length of "<CURSORD>600<"; the default 600 gets a letter inside it.
             s.replace(s.find("<CURSORD>600<"), 13, "<CURSORD>6x0<");
             return s;
         }()},
    };
    // Each case starts from an object carrying a marker, and a failed read must leave the marker
    // in place and report an error.
    for (const auto& c : cases) {
        ConfigData target;
        target.USERNAME = "keep";
        std::string err;
        EXPECT_FALSE(ReadConfigDataBytes(c.bytes, target, err)) << c.name;
        EXPECT_EQ("keep", target.USERNAME) << c.name;
        EXPECT_FALSE(err.empty()) << c.name;
    }
}

TEST(LocalSettingsFormat, ClassAttributesAndListShapes) {
    Local l;
    // Each list holds one item, so each list's count, item_version and item shape appears in the
    // file.
    l.window.TbarDisp = {"0,1,2,7"};
    l.backup.BakupFnames = {"C:\\a.tcf"};
    l.stack.CmdId = {5001};
    l.stack.CmdName = {"線"};
    const std::string bytes = l.Save();
    EXPECT_EQ(0u, bytes.find(kHeader));
    const char* const expected[] = {"<Setup class_id=\"0\"", "<paper_margin class_id=\"1\"",
                                    "<grid class_id=\"2\"", "<Window class_id=\"3\"",
                                    "<Screen class_id=\"4\"", "<TbarDisp class_id=\"5\"",
                                    "<CadFileBackup class_id=\"6\"", "<StackCmd class_id=\"7\""};
    for (const char* e : expected) EXPECT_EQ(1u, Count(bytes, e)) << e;
    EXPECT_EQ(8u, Count(bytes, "class_id="));
    // A vector is written as count, item_version and then one item per element, one tab deeper
    // than its own element.
    EXPECT_NE(std::string::npos, bytes.find("<CmdId>\n\t\t<count>1</count>\n\t\t<item_version>0</item_version>\n\t\t<item>5001</item>"));
    EXPECT_NE(std::string::npos, bytes.find("<BakupFnames>\n\t\t<count>1</count>\n\t\t<item_version>0</item_version>"));
    EXPECT_LT(bytes.find("<Window"), bytes.find("<CadFileBackup"));
    EXPECT_LT(bytes.find("<CadFileBackup"), bytes.find("<StackCmd"));
    // Defaults as written text; ElementText reads the first element of a name, so "x" is whichever
    // x comes first in the file.
    EXPECT_EQ("0.02", ElementText(bytes, "dDefPaperScale"));
    EXPECT_EQ("910", ElementText(bytes, "x"));
    EXPECT_EQ("104", ElementText(bytes, "LMsFg"));
}

TEST(LocalSettingsFormat, EveryFieldRoundTrips) {
    Local a;
    int n = 0;
    // n counts on across all groups: the fifteen doubles get 0.1 through 1.5, so the first int
    // gets 100 + 16 = 116.
    for (double* d : {&a.setup.paper_margin.left, &a.setup.paper_margin.right, &a.setup.paper_margin.top,
                      &a.setup.paper_margin.bottom, &a.setup.paper_margin.left2, &a.setup.paper_margin.right2,
                      &a.setup.paper_margin.top2, &a.setup.paper_margin.bottom2, &a.setup.grid.x,
                      &a.setup.grid.y, &a.setup.grid.z, &a.setup.dDefPaperScale, &a.setup.dDelPaperCx,
                      &a.setup.dDelPaperCy, &a.setup.CursorRate})
        *d = 0.1 * (++n);
    for (int* i : {&a.setup.paper_margin.color, &a.setup.paper_margin.papercolor, &a.setup.bToolHlp,
                   &a.setup.bWindowSz, &a.setup.bBkColor, &a.setup.iRubberCol, &a.setup.bLastPosViewFg,
                   &a.setup.bCurModeChk, &a.setup.iUndoCount, &a.setup.bElmHit, &a.setup.bBeepFind,
                   &a.setup.iSnapShowMode, &a.setup.LMsFg, &a.setup.iDigit, &a.setup.bZero,
                   &a.setup.iRMenuFg, &a.setup.bTmpOnece, &a.setup.bErrDown, &a.setup.bDspNumDlgFg,
                   &a.setup.bDispLastPosFg, &a.setup.bGridDspModeExtr, &a.setup.bScTestBtn,
                   &a.setup.iDefPaperType, &a.setup.MsgFg, &a.setup.bPaperOrg, &a.setup.iGridNoDetFlg,
                   &a.setup.iGridCutFg, &a.setup.bTermDrawFg, &a.setup.bCurSorAreaDsp,
                   &a.setup.iDigit_dEpsAngle, &a.setup.iDigit_dEps, &a.setup.bPointSize,
                   &a.setup.bLineWidthSize, &a.setup.bColorMode, &a.setup.lMenuMode,
                   &a.setup.iStartOpenDlgFg, &a.window.MOUSE, &a.window.PNL_MAIN, &a.window.PNL_CMD,
                   &a.window.ToolPanelDispMode, &a.backup.nBackupCountSpan, &a.backup.bCountBakup,
                   &a.backup.bTimeBackup, &a.backup.nBackupTimeSpanSec})
        *i = 100 + (++n);
    for (std::string* t : {&a.setup.SysZumenDir, &a.setup.szLayDefPat, &a.setup.szDefPaperStr1,
                           &a.setup.szDefPaperStr2, &a.setup.szDefPaperStr3, &a.setup.szDefPaperPtn,
                           &a.setup.szLPatRd})
        *t = "C:\\図面\\表" + std::to_string(++n);
    for (int& p : a.setup.iCmdPanelCurrPage) p = ++n;
    a.window.Screen = RectEx{-30, 5, 8000, 50};
    a.window.TbarDisp = {"1,2,3,4", "5,6,7,8"};
    a.backup.BakupFnames = {"$0001_図面.tcf"};
    // A negative id, like the rectangle's negative left, checks that signs survive.
    a.stack.CmdId = {5001, 5002, -1};
    a.stack.CmdName = {"線", "円", "ソ"};

    const std::string bytes = a.Save();
    ASSERT_NE(Local().Save(), bytes);
    Local b;
    std::string err;
    ASSERT_TRUE(ReadLocalSettingsBytes(bytes, b.Refs(), err)) << err;
    // Saving what was read must reproduce the bytes exactly.
    EXPECT_EQ(bytes, b.Save());
    EXPECT_EQ(a.setup.szLPatRd, b.setup.szLPatRd);
    EXPECT_EQ(a.stack.CmdId, b.stack.CmdId);
    EXPECT_EQ(-30, b.window.Screen.left);
}

TEST(LocalSettingsFormat, PanelPageCounts) {
    Local a;
    for (int i = 0; i < kCmdPanelPages; ++i) a.setup.iCmdPanelCurrPage[i] = 10 + i;
    const std::string good = a.Save();
    // The written count of the panel page array: five slots.
    const std::string five = "<iCmdPanelCurrPage>\n\t\t<count>5</count>";
    ASSERT_NE(std::string::npos, good.find(five));

    std::string six = good;
    // One item more than there are slots is refused.
    six.replace(six.find(five), five.size(), "<iCmdPanelCurrPage>\n\t\t<count>6</count>");
    Local target;
    std::string err;
    EXPECT_FALSE(ReadLocalSettingsBytes(six, target.Refs(), err));

    std::string two = good;
    size_t p = two.find(five);
    two.replace(p, five.size(), "<iCmdPanelCurrPage>\n\t\t<count>2</count>");
    // The inner find stops at the first "</item>" after p and the outer one at the second; +7
    // moves past it, so two items remain once the erase reaches the array's end tag.
    size_t cut = two.find("</item>", two.find("</item>", p) + 1) + 7;
    two.erase(cut, two.find("</iCmdPanelCurrPage>", cut) - cut);
    Local kept;
    // Distinct preset values 90..94 show which slots the short list leaves alone.
    for (int i = 0; i < kCmdPanelPages; ++i) kept.setup.iCmdPanelCurrPage[i] = 90 + i;
    ASSERT_TRUE(ReadLocalSettingsBytes(two, kept.Refs(), err)) << err;
    EXPECT_EQ(10, kept.setup.iCmdPanelCurrPage[0]);
    EXPECT_EQ(11, kept.setup.iCmdPanelCurrPage[1]);
    // Slots 2 to 4 keep 92..94 because only two items were read.
    EXPECT_EQ(92, kept.setup.iCmdPanelCurrPage[2]);
    EXPECT_EQ(94, kept.setup.iCmdPanelCurrPage[4]);
}

TEST(LocalSettingsFormat, DamagedBytesLeaveEveryObjectUntouched) {
    Local a;
    a.stack.CmdId = {5001};
    a.stack.CmdName = {"線"};
    const std::string good = a.Save();
    // Cuts at a quarter, at half and 40 bytes before the end, so some reads fail only after many
    // values were already parsed.
    for (size_t cut : {good.size() / 4, good.size() / 2, good.size() - 40}) {
        Local target;
        target.setup.iUndoCount = 77;
        target.window.MOUSE = 2;
        target.stack.CmdId = {9};
        std::string err;
        EXPECT_FALSE(ReadLocalSettingsBytes(good.substr(0, cut), target.Refs(), err)) << cut;
        // All three objects keep their preset values: nothing parsed before the failure reaches
        // them.
        EXPECT_EQ(77, target.setup.iUndoCount);
        EXPECT_EQ(2, target.window.MOUSE);
        EXPECT_EQ(std::vector<int>{9}, target.stack.CmdId);
    }
}

TEST(SettingsColors, ParseColorText) {
    const struct {
        const char* text;
        COLORREF expected;
    } cases[] = {
        {"", 0},
        {"#FF0000", RGB(255, 0, 0)},
        {"#00A2FF", RGB(0, 0xA2, 0xFF)},
        {"#c0c0c0", RGB(192, 192, 192)},
        // Malformed colours are 0 for that field only; they do not fail a load.
        {"#FF", 0},
        {"#", 0},
        {"#12345", 0},
        {"#GG0000", 0},
        {"red", 0},
    };
    // The hex text after # is read as red, green and blue pairs in either case; any other form
    // gives 0.
    for (const auto& c : cases) EXPECT_EQ(c.expected, ParseColorText(c.text)) << c.text;
    // A system colour name is looked up with GetSysColor, so the expectation is taken the same
    // way.
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), ParseColorText("COLOR_3DFACE"));
}

TEST(SettingsColors, MalformedColourLoadsAsZero) {
    ConfigData c;
    // "#FF" is too short for the six-digit form.
    c.SystemColor.COLOR_PANEL = ColorRefEx("#FF");
    std::string bytes = Save(c), err;
    ConfigData back;
    // The malformed colour does not fail the load.
    ASSERT_TRUE(ReadConfigDataBytes(bytes, back, err)) << err;
    EXPECT_EQ(0u, back.SystemColor.COLOR_PANEL.m_color);
    // The neighbouring colour keeps the value a fresh ConfigData gives it.
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xB5), back.SystemColor.COLOR_DLG_BK.m_color);
}

// A file written by the archive library's own writer (its own header version
// and closing tag) loads as well, with doubles in scientific notation.
TEST(ConfigDataFormat, FileOfThePlainArchiveWriterLoads) {
    ConfigData c;
    c.TT = "表示";
    c.CURSORD = 0.1;
    std::wostringstream out;
    {
        boost::archive::xml_woarchive ar(out);
        ar << boost::serialization::make_nvp("SYSTEM", static_cast<const ConfigData&>(c));
    }
    std::wstring text = out.str();
    // Confirms that the header really differs: version 18, not the 5 of kHeader.
    ASSERT_NE(std::wstring::npos, text.find(L"version=\"18\""));
    // Doubles as the library writes them by itself: scientific notation.
    const size_t from = text.find(L"<CURSORD>") + 9;
    // The scientific form of 0.1 with seventeen significant digits, which must parse to exactly
    // 0.1.
    text.replace(from, text.find(L"</CURSORD>") - from, L"1.00000000000000006e-01");
    // An element-by-element copy; on Windows wchar_t is 16 bits, so each element is one UTF-16
    // unit.
    const std::u16string wide(text.begin(), text.end());
    // Three UTF-8 bytes per UTF-16 unit is the most any unit needs, plus one spare byte.
    std::string utf8(wide.size() * 3 + 1, '\0');
    // Resized to the byte count the conversion reports.
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const WCHAR*>(wide.data()),
                                    static_cast<int>(wide.size()), &utf8[0], static_cast<int>(utf8.size()),
                                    nullptr, nullptr));
    ConfigData back;
    std::string err;
    ASSERT_TRUE(ReadConfigDataBytes(utf8, back, err)) << err;
    EXPECT_EQ("表示", back.TT);
    EXPECT_EQ(0.1, back.CURSORD);
    // After the detour through the other writer, the object saves exactly as the original did.
    EXPECT_EQ(Save(c), Save(back));
}
