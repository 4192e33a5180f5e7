/*
 * Gives the configuration data its defaults and maps it to named entries in four parts: file names
 * with open and save filters, menu and window layout, colours, and the top level that holds the
 * other three as child entries. Each serialize passes fields to the settings_archive helpers under
 * their entry names. Int fields go through long locals that are filled from the field before the
 * archive step and copied back after it. The constructor of the top level also writes a global
 * table, so building any ConfigData has that side effect.
 */
#include "core/ConfigData.h"

#include "core/SettingsArchive.h"
#include "core/SysParam.h"

using settings_archive::Double;
using settings_archive::make_nvp;
using settings_archive::Text;
using settings_archive::TextArray;

namespace {

// Parallel arrays: label i goes with pattern i. The first entry covers every drawing type and the
// last covers all files.
const char* const kOpenLabels[] = {"図面ファイル", "sfc / p21", "DWG", "DXF",
                                   "JWC",          "JWW",       "PDF", "すべてのファイル"};
const char* const kOpenPatterns[] = {"*.tcf;*.DXF;*.JWC;*.DWG;*.SFC;*.P21;*.JWW;*.PDF",
                                     "*.SFC;*.P21",
                                     "*.DWG",
                                     "*.DXF",
                                     "*.JWC",
                                     "*.JWW",
                                     "*.PDF",
                                     "*.*"};

// Copies at most count entries and never more than the source holds. Slots beyond those keep their
// previous text.
template <std::size_t N>
void FillTexts(std::string (&dst)[kFileFilterEntries], const char* const (&src)[N], std::size_t count) {
    for (std::size_t i = 0; i < count && i < N; ++i) dst[i] = src[i];
}

}  // namespace

ConfigDataFile::ConfigDataFile()
    : BACKUPDIR("TEMP"),
      COMMAND("com.ini"),
      MENU("menubar.ini"),
      RMENU("rightmenu.ini"),
      KEY("keyboard.ini"),
      REG("REG.INI"),
      TOOLBMP("toolbar.bmp"),
      TITLEBMP("start.bmp") {
    // Filter 0 gets all eight entries. Filter 1 gets the first seven, which leaves out the
    // all-files entry. Filter 2 holds only DWG, under two labels.
    FillTexts(OPEN_EXT0_N, kOpenLabels, 8);
    FillTexts(OPEN_EXT0_E, kOpenPatterns, 8);
    FillTexts(OPEN_EXT1_N, kOpenLabels, 7);
    FillTexts(OPEN_EXT1_E, kOpenPatterns, 7);
    OPEN_EXT2_N[0] = "図面ファイル";
    OPEN_EXT2_N[1] = "DWG";
    OPEN_EXT2_E[0] = "*.DWG";
    OPEN_EXT2_E[1] = "*.DWG";
    // Three save entries, for the native .tcf format, DWG and DXF, with labels and patterns
    // matched by index.
    SAVE_EXT0_N[0] = "Kelvora for Windows V1(*.tcf)";
    SAVE_EXT0_N[1] = "DWGﾌｧｲﾙ(*.DWG)";
    SAVE_EXT0_N[2] = "DXFﾌｧｲﾙ(*.DXF)";
    SAVE_EXT0_E[0] = "*.tcf";
    SAVE_EXT0_E[1] = "*.DWG";
    SAVE_EXT0_E[2] = "*.DXF";
}

template <class Archive>
void ConfigDataFile::serialize(Archive& ar, unsigned int) {
    Text(ar, "BACKUPDIR", BACKUPDIR);
    Text(ar, "LOGDIR", LOGDIR);
    Text(ar, "ZUMENDIR", ZUMENDIR);
    Text(ar, "WAV", WAV);
    Text(ar, "AUTOZ", AUTOZ);
    ar & make_nvp("RDONLY", RDONLY);
    Text(ar, "HELPFILE", HELPFILE);
    TextArray(ar, "OPEN_EXT0_N", OPEN_EXT0_N);
    TextArray(ar, "OPEN_EXT0_E", OPEN_EXT0_E);
    TextArray(ar, "OPEN_EXT0_C", OPEN_EXT0_C);
    TextArray(ar, "OPEN_EXT1_N", OPEN_EXT1_N);
    TextArray(ar, "OPEN_EXT1_E", OPEN_EXT1_E);
    TextArray(ar, "OPEN_EXT1_C", OPEN_EXT1_C);
    TextArray(ar, "OPEN_EXT2_N", OPEN_EXT2_N);
    TextArray(ar, "OPEN_EXT2_E", OPEN_EXT2_E);
    TextArray(ar, "OPEN_EXT2_C", OPEN_EXT2_C);
    TextArray(ar, "SAVE_EXT0_N", SAVE_EXT0_N);
    TextArray(ar, "SAVE_EXT0_E", SAVE_EXT0_E);
    Text(ar, "COMMAND", COMMAND);
    Text(ar, "MENU", MENU);
    Text(ar, "RMENU", RMENU);
    Text(ar, "KEY", KEY);
    Text(ar, "REG", REG);
    Text(ar, "TOOLBMP", TOOLBMP);
    Text(ar, "TITLEBMP", TITLEBMP);
}

template <class Archive>
void ConfigDataMenu::serialize(Archive& ar, unsigned int) {
    // Seeded with the current sizes, so that when writing, the archive sees the field values;
    // after a read, the copies back below store what was read, cut to int.
    long layoutWidth = WINDOW_LAYOUTVIEW_WIDTH;
    long layoutHeight = WINDOW_LAYOUTVIEW_HEIGHT;
    ar & make_nvp("TMENU_SIZEX", TMENU_SIZEX);
    ar & make_nvp("TMENU_SIZEY", TMENU_SIZEY);
    ar & make_nvp("TMENU_BSIZE", TMENU_BSIZE);
    ar & make_nvp("TMENU_TMENUDSP", TMENU_TMENUDSP);
    ar & make_nvp("TMENU_TMENULASTPOS", TMENU_TMENULASTPOS);
    ar & make_nvp("PANEL_RDSP", PANEL_RDSP);
    ar & make_nvp("WINDOW_LAYOUTVIEW_WIDTH", layoutWidth);
    ar & make_nvp("WINDOW_LAYOUTVIEW_HEIGHT", layoutHeight);
    ar & make_nvp("WIMDOW_RECT", WIMDOW_RECT);
    ar & make_nvp("WINDOW_RECT_SIZE", WINDOW_RECT_SIZE);
    ar & make_nvp("FullDragMode", FullDragMode);
    ar & make_nvp("RightMenuMode", RightMenuMode);
    ar & make_nvp("AppPanelType", AppPanelType);
    WINDOW_LAYOUTVIEW_WIDTH = static_cast<int>(layoutWidth);
    WINDOW_LAYOUTVIEW_HEIGHT = static_cast<int>(layoutHeight);
}

// The three panel and background colours default to hex strings. The nine button slots get three
// strings each, and slots 3 and 4 carry "COLOR_3DFACE" in place of a hex value in their middle
// string.
ConfigDataColor::ConfigDataColor()
    : COLOR_SYS_BK("#C0C0C0"), COLOR_PANEL("#FFFFB5"), COLOR_DLG_BK("#FFFFB5") {
    static const char* const kSlots[9][3] = {
        {"#FFFFFF", "#6464FF", "#808080"}, {"#FFFFFF", "#F46358", "#808080"},
        {"#000000", "#FFFF00", "#808080"}, {"#000000", "COLOR_3DFACE", "#808080"},
        {"#000000", "COLOR_3DFACE", "#000000"}, {"#000000", "#FF0000", "#000000"},
        {"#000000", "#FFD823", "#000000"}, {"#000000", "#00A2FF", "#000000"},
        {"#000000", "#FF8000", "#000000"}};
    for (int i = 0; i < 9; ++i) COLOR_BTN_ATTR[i] = ColorBtnAttrEx(kSlots[i][0], kSlots[i][1], kSlots[i][2]);
}

template <class Archive>
void ConfigDataColor::serialize(Archive& ar, unsigned int) {
    ar & make_nvp("RUBBERCOL", RUBBERCOL);
    ar & make_nvp("INIT_COLOR", INIT_COLOR);
    ar & make_nvp("COLOR_SYS_BK", COLOR_SYS_BK);
    ar & make_nvp("COLOR_PANEL", COLOR_PANEL);
    ar & make_nvp("COLOR_DLG_BK", COLOR_DLG_BK);
    ar & make_nvp("COLOR_BTN_ATTR", COLOR_BTN_ATTR);
}

ConfigData::ConfigData()
    : Version("0.xx"),
      DSPDEFFONT("ＭＳ ゴシック"),
      TT("??"),
      USERNAME("?????"),
      SYSTEMFONT("ＭＳ ゴシック"),
      ERRFONT("ＭＳ ゴシック"),
      COPYRIGHT("Copyright (C) Quorlan. All rights reserved."),
      GRID_OFF("ｸﾞﾘｯﾄﾞ"),
      GRID_ON1("ｸﾞﾘ/表"),
      GRID_ON2("ｸﾞﾘ/検"),
      STRINFO_FONTNAME("ＭＳ ゴシック") {
    // This runs on every construction, including the temporary ConfigData built for comparisons
    // and the loaded copy in the load path, and each time it sets the first 15 entries of
    // g_lineEndEnabled back to 1.
    for (int i = 0; i < 15; ++i) g_lineEndEnabled[i] = 1;
}

template <class Archive>
void ConfigData::serialize(Archive& ar, unsigned int) {
    // RMOUSE and the six title positions are int fields. They pass through these long locals,
    // which are copied back at the end of the function.
    long rmouse = RMOUSE;
    long titlePos[6] = {TITLE_POSX, TITLE_POSY, TITLE_SIZE, TITLE_POSX_2, TITLE_POSY_2, TITLE_SIZE_2};
    Text(ar, "Version", Version);
    Text(ar, "DSPDEFFONT", DSPDEFFONT);
    Text(ar, "TT", TT);
    Text(ar, "YESNOMSG", YESNOMSG);
    Text(ar, "USERNAME", USERNAME);
    Text(ar, "COMPANY", COMPANY);
    Text(ar, "SYSTEMFONT", SYSTEMFONT);
    Text(ar, "ERRFONT", ERRFONT);
    Text(ar, "COPYRIGHT", COPYRIGHT);
    Text(ar, "GRID_OFF", GRID_OFF);
    Text(ar, "GRID_ON1", GRID_ON1);
    Text(ar, "GRID_ON2", GRID_ON2);
    ar & make_nvp("GRIDCOLOR_B", GRIDCOLOR_B);
    ar & make_nvp("GRIDCOLOR_B5", GRIDCOLOR_B5);
    ar & make_nvp("GRIDCOLOR_W", GRIDCOLOR_W);
    ar & make_nvp("GRIDCOLOR_W5", GRIDCOLOR_W5);
    ar & make_nvp("POINTSCALEFG", POINTSCALEFG);
    ar & make_nvp("NEWZUMENMODE", NEWZUMENMODE);
    ar & make_nvp("DSPSLOW", DSPSLOW);
    ar & make_nvp("TPOS", TPOS);
    ar & make_nvp("INPUTLAYERLOAD", INPUTLAYERLOAD);
    ar & make_nvp("RMENU_SNAP", RMENU_SNAP);
    ar & make_nvp("TEMPOLDMODE", TEMPOLDMODE);
    ar & make_nvp("CURMOVE_CTRL", CURMOVE_CTRL);
    ar & make_nvp("CURMOVE_FIND", CURMOVE_FIND);
    ar & make_nvp("WAKUDSPMODE", WAKUDSPMODE);
    ar & make_nvp("CMDFILEOPN_NOZUMEN", CMDFILEOPN_NOZUMEN);
    ar & make_nvp("ON3D", ON3D);
    ar & make_nvp("RSTRVIEW", RSTRVIEW);
    ar & make_nvp("YNCMSG", YNCMSG);
    ar & make_nvp("VIEWSTRSIZE", VIEWSTRSIZE);
    ar & make_nvp("EXTDIC", EXTDIC);
    ar & make_nvp("bNoLoadErrMsg", bNoLoadErrMsg);
    ar & make_nvp("RASTRSPLIT", RASTRSPLIT);
    ar & make_nvp("SHARE", SHARE);
    ar & make_nvp("RMOUSE", rmouse);
    ar & make_nvp("LOG", LOG);
    ar & make_nvp("CMDLOG", CMDLOG);
    ar & make_nvp("VCFNT", VCFNT);
    ar & make_nvp("WRITECHK", WRITECHK);
    ar & make_nvp("SAVENAME", SAVENAME);
    ar & make_nvp("DEGIT", DEGIT);
    ar & make_nvp("WAITTIME", WAITTIME);
    ar & make_nvp("LPOSCOL", LPOSCOL);
    ar & make_nvp("RPOSFMT", RPOSFMT);
    ar & make_nvp("AUTOCMD", AUTOCMD);
    ar & make_nvp("MULTIBOOT", MULTIBOOT);
    ar & make_nvp("WINSIZE", WINSIZE);
    ar & make_nvp("PAPERLINEDSPOFF", PAPERLINEDSPOFF);
    ar & make_nvp("TIMESTEP", TIMESTEP);
    ar & make_nvp("VIEWSCALEFIX", VIEWSCALEFIX);
    ar & make_nvp("SAFE", SAFE);
    ar & make_nvp("TYUTEN", TYUTEN);
    Double(ar, "CURSORD", CURSORD);
    ar & make_nvp("LANGUAGE", LANGUAGE);
    ar & make_nvp("LAYDLG_INPLAYFG", LAYDLG_INPLAYFG);
    ar & make_nvp("LAYDLG_GRPOPNFG", LAYDLG_GRPOPNFG);
    ar & make_nvp("CURSOR00TYPE", CURSOR00TYPE);
    ar & make_nvp("CURSOR01TYPE", CURSOR01TYPE);
    ar & make_nvp("CURSOR02TYPE", CURSOR02TYPE);
    ar & make_nvp("WINSHOW_MAXIMIZE", WINSHOW_MAXIMIZE);
    ar & make_nvp("MSG_BAR_MODE", MSG_BAR_MODE);
    ar & make_nvp("PANEL_BUTTON_TYPE", PANEL_BUTTON_TYPE);
    ar & make_nvp("ScrollBarMode", ScrollBarMode);
    ar & make_nvp("TITLE_POSX", titlePos[0]);
    ar & make_nvp("TITLE_POSY", titlePos[1]);
    ar & make_nvp("TITLE_SIZE", titlePos[2]);
    ar & make_nvp("TITLE_POSX_2", titlePos[3]);
    ar & make_nvp("TITLE_POSY_2", titlePos[4]);
    ar & make_nvp("TITLE_SIZE_2", titlePos[5]);
    ar & make_nvp("TITLE_PENCOLOR", TITLE_PENCOLOR);
    Text(ar, "STRINFO_FONTNAME", STRINFO_FONTNAME);
    Double(ar, "STRINFO_HEIGHT", STRINFO_HEIGHT);
    Double(ar, "STRINFO_CHARRATIO", STRINFO_CHARRATIO);
    Double(ar, "STRINFO_INTERVAL", STRINFO_INTERVAL);
    ar & make_nvp("STRINFO_COLOR", STRINFO_COLOR);
    ar & make_nvp("MOUSEMOVECMD", MOUSEMOVECMD);
    // Entry names use a two-digit suffix matching indices 0 to 9 of INIT_PARAMETER.
    static const char* const kInitNames[10] = {
        "INIT_PARAMETER_00", "INIT_PARAMETER_01", "INIT_PARAMETER_02", "INIT_PARAMETER_03",
        "INIT_PARAMETER_04", "INIT_PARAMETER_05", "INIT_PARAMETER_06", "INIT_PARAMETER_07",
        "INIT_PARAMETER_08", "INIT_PARAMETER_09"};
    for (int i = 0; i < 10; ++i) ar & make_nvp(kInitNames[i], INIT_PARAMETER[i]);
    settings_archive::TextList(ar, "SCALE", SCALE);
    // The three nested parts are stored as child entries, each through its own serialize.
    ar & make_nvp("File", File);
    ar & make_nvp("Menu", Menu);
    ar & make_nvp("SystemColor", SystemColor);
    // Runs after every entry has been archived, so after a read these assignments store the values
    // that were read.
    RMOUSE = static_cast<int>(rmouse);
    TITLE_POSX = static_cast<int>(titlePos[0]);
    TITLE_POSY = static_cast<int>(titlePos[1]);
    TITLE_SIZE = static_cast<int>(titlePos[2]);
    TITLE_POSX_2 = static_cast<int>(titlePos[3]);
    TITLE_POSY_2 = static_cast<int>(titlePos[4]);
    TITLE_SIZE_2 = static_cast<int>(titlePos[5]);
}

KELVORA_SETTINGS_SERIALIZE(ConfigDataFile)
KELVORA_SETTINGS_SERIALIZE(ConfigDataMenu)
KELVORA_SETTINGS_SERIALIZE(ConfigDataColor)
KELVORA_SETTINGS_SERIALIZE(ConfigData)
