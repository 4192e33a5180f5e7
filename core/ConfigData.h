/*
 * Declares the settings tree kept in one XML file. A ConfigData root holds scalar options, a list
 * of SCALE strings and three nested parts: File, Menu and SystemColor. Each class has a versioned
 * serialize template for an archive. Default member initialisers give a new object its values
 * before anything is loaded. Members prefixed m_ sit beside the saved ones but, as their comments
 * say, are left out of the file.
 */
#pragma once
// The system-wide settings object, saved as "ConfigData.xml" (root element
// "SYSTEM"), with its three parts "File", "Menu" and "SystemColor".
#include <windows.h>

#include <string>
#include <vector>

#include "core/SettingsValues.h"

// Number of entries of every file-dialog label and pattern array.
constexpr int kFileFilterEntries = 20;
// Number of owner-drawn button colour slots.
constexpr int kButtonColorSlots = 20;

// "File": folders, data files and file-dialog filters.
class ConfigDataFile {
public:
    // Declared out of line, unlike ConfigDataMenu, which relies only on member initialisers. The
    // string fields below have no initialisers, so any starting text they get comes from this
    // constructor.
    ConfigDataFile();

    // As a member template, its body must be visible in every translation unit that calls it with
    // a concrete archive type. The version argument lets one body read files written with older
    // layouts.
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    std::string BACKUPDIR;
    std::string LOGDIR;
    std::string ZUMENDIR;
    std::string WAV;
    std::string AUTOZ;
    int RDONLY = 0;
    std::string HELPFILE;
    // Eleven arrays, each sized by kFileFilterEntries: three per OPEN_EXT group and two for
    // SAVE_EXT0, which has no _C array. That gives 11 × 20 = 220 strings, indexed 0..19 in each.
    std::string OPEN_EXT0_N[kFileFilterEntries];
    std::string OPEN_EXT0_E[kFileFilterEntries];
    std::string OPEN_EXT0_C[kFileFilterEntries];
    std::string OPEN_EXT1_N[kFileFilterEntries];
    std::string OPEN_EXT1_E[kFileFilterEntries];
    std::string OPEN_EXT1_C[kFileFilterEntries];
    std::string OPEN_EXT2_N[kFileFilterEntries];
    std::string OPEN_EXT2_E[kFileFilterEntries];
    std::string OPEN_EXT2_C[kFileFilterEntries];
    std::string SAVE_EXT0_N[kFileFilterEntries];
    std::string SAVE_EXT0_E[kFileFilterEntries];
    std::string COMMAND;
    std::string MENU;
    std::string RMENU;
    std::string KEY;
    std::string REG;
    std::string TOOLBMP;
    std::string TITLEBMP;

    // Not saved: resolved by ApplyFileSettings.
    std::string m_autoZPath;
    std::string m_backupDir;
    std::string m_wavPath;
    std::string m_commandPath;
    std::string m_menuPath;
    std::string m_rmenuPath;
    std::string m_keyPath;
    std::string m_regPath;
    std::string m_toolBmpPath;
    std::string m_titleBmpPath;
};

// "Menu": command-menu sizes, window rectangles and panel modes.
class ConfigDataMenu {
public:
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    int TMENU_SIZEX = 20;
    int TMENU_SIZEY = 20;
    int TMENU_BSIZE = 35;
    int TMENU_TMENUDSP = 1;
    int TMENU_TMENULASTPOS = 0;
    int PANEL_RDSP = 0;
    int WINDOW_LAYOUTVIEW_WIDTH = 300;
    int WINDOW_LAYOUTVIEW_HEIGHT = 270;
    RectEx WIMDOW_RECT;
    RectEx WINDOW_RECT_SIZE;
    int FullDragMode = 0;
    int RightMenuMode = 1;
    int AppPanelType = 1;
};

// "SystemColor": rubber band, backgrounds and the button colour slots.
class ConfigDataColor {
public:
    // The plain ints below have initialisers. The ColorRefEx and ColorBtnAttrEx members take
    // whatever this constructor or their own default constructors give them.
    ConfigDataColor();

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    int RUBBERCOL = 3;
    int INIT_COLOR = 4;
    ColorRefEx COLOR_SYS_BK;
    ColorRefEx COLOR_PANEL;
    ColorRefEx COLOR_DLG_BK;
    // One entry per slot, indexed 0..kButtonColorSlots-1, that is 0..19.
    ColorBtnAttrEx COLOR_BTN_ATTR[kButtonColorSlots];
    int m_reserved = 0;  // not saved
};

// The root object. File, Menu and SystemColor are held by value, so copying a ConfigData copies
// every part.
class ConfigData {
public:
    ConfigData();

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    std::string Version;
    std::string DSPDEFFONT;
    std::string TT;
    std::string YESNOMSG;
    std::string USERNAME;
    std::string COMPANY;
    std::string SYSTEMFONT;
    std::string ERRFONT;
    std::string COPYRIGHT;
    std::string GRID_OFF;
    std::string GRID_ON1;
    std::string GRID_ON2;
    int GRIDCOLOR_B = 7;
    int GRIDCOLOR_B5 = 1;
    int GRIDCOLOR_W = 1;
    int GRIDCOLOR_W5 = 9;
    int POINTSCALEFG = 0;
    int NEWZUMENMODE = 0;
    int DSPSLOW = 0;
    int TPOS = 0;
    int INPUTLAYERLOAD = 1;
    int RMENU_SNAP = 0;
    int TEMPOLDMODE = 0;
    int CURMOVE_CTRL = 1;
    int CURMOVE_FIND = 0;
    int WAKUDSPMODE = 0;
    int CMDFILEOPN_NOZUMEN = 0;
    int ON3D = 0;
    int RSTRVIEW = 1;
    int YNCMSG = 0;
    int VIEWSTRSIZE = 2;
    int EXTDIC = 0;
    int bNoLoadErrMsg = 0;
    int RASTRSPLIT = 20;
    int SHARE = 1;
    // On Windows int and long are both 32 bits, so an int field marked long holds the same range
    // as a long.
    int RMOUSE = 1;  // long
    int LOG = 0;
    int CMDLOG = 0;
    int VCFNT = 0;
    int WRITECHK = 1;
    int SAVENAME = 0;
    int DEGIT = 4;
    int WAITTIME = -2000;
    int LPOSCOL = 7;
    int RPOSFMT = 1;
    unsigned int AUTOCMD = 0;
    int MULTIBOOT = 1;
    int WINSIZE = 0;
    int PAPERLINEDSPOFF = 0;
    unsigned int TIMESTEP = 170;
    int VIEWSCALEFIX = 0;
    int SAFE = 1;
    int TYUTEN = 1;
    double CURSORD = 600.0;
    int LANGUAGE = 0;
    int LAYDLG_INPLAYFG = 0;
    int LAYDLG_GRPOPNFG = 1;
    int CURSOR00TYPE = 1;
    int CURSOR01TYPE = 0;
    int CURSOR02TYPE = 1;
    int WINSHOW_MAXIMIZE = 0;
    int MSG_BAR_MODE = 0;
    int PANEL_BUTTON_TYPE = 0;
    int ScrollBarMode = 1;
    int TITLE_POSX = 144;    // long
    int TITLE_POSY = 102;    // long
    int TITLE_SIZE = 10;     // long
    int TITLE_POSX_2 = 144;  // long
    int TITLE_POSY_2 = 142;  // long
    int TITLE_SIZE_2 = 10;   // long
    int TITLE_PENCOLOR = 0;
    std::string STRINFO_FONTNAME;
    double STRINFO_HEIGHT = 3.0;
    double STRINFO_CHARRATIO = 1.0;
    double STRINFO_INTERVAL = 0.0;
    unsigned short STRINFO_COLOR = 7;
    int MOUSEMOVECMD[10] = {1204, 1210, 1333, 0, 1004, 1005, 1005, 1004, 0, 0};
    // The empty braces value-initialise all ten entries to 0, while MOUSEMOVECMD above lists an
    // explicit value for each of its ten.
    int INIT_PARAMETER[10] = {};
    std::vector<std::string> SCALE;
    ConfigDataFile File;
    ConfigDataMenu Menu;
    ConfigDataColor SystemColor;

    // Not saved: "Version" + " " + "Build 139", formed by ApplyConfigData.
    std::string m_versionText;
};
