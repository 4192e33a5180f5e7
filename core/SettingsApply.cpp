/*
 * Copies the loaded settings objects (ConfigData and the setup and window parts of the local
 * settings) into g_sysParam and related globals. The setup and window parts are copied back before
 * saving. Some values are corrected on the way in: the window rectangle is clamped to the screen,
 * an out-of-range rubber colour is replaced, and an empty scale list gets defaults.
 * ApplyConfigData runs the file, menu and colour steps before copying its own values.
 * ApplySetupSettings must follow ApplyMenuSettings, since it reads TMENU_TMENULASTPOS. The button
 * helpers map a button type to a colour slot of the system colours.
 */
#include "core/SettingsApply.h"

#include <cstring>

#include "core/CadSystem.h"
#include "core/SettingsFile.h"
#include "core/SettingsFolders.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "engine/DrawingRecords.h"
#include "engine/EngineDb.h"
#include "engine/EngineSupport.h"
#include "panels/ToolPanel.h"
#include "view/KeyCursor.h"
#include "view/ViewInput.h"

namespace {

// Set once ApplySetupToGlobals has run; nothing here resets it.
bool g_setupWordsApplied = false;

// Used for SCALE when the loaded list is empty.
const char* const kDefaultScales[16] = {"1",     "1/2",   "1/3",   "1/5",   "1/10",  "1/20",
                                        "1/35",  "1/50",  "1/100", "1/150", "1/200", "1/250",
                                        "1/300", "1/350", "1/500", "1/1000"};

const char kWriteCheckFailed[] =
    "テンポラリファイルが書き込みできない場所にインストールされています。\n"
    "本システムはインストール先のフォルダにバックアップファイル／設定ファイルの情報等を書き込み為、\n"
    "インストール先に書き込み権限が必要になります。";
const char kWriteCheckDeleteFailed[] =
    "テンポラリファイルが書き込みできない場所にインストールされています(2)。\n"
    "本システムはインストール先のフォルダにバックアップファイル／設定ファイルの情報等を書き込み為、\n"
    "インストール先に書き込み権限が必要になります。";
const char kWriteCheckCaption[] = "テンポラリチェックエラー";

// Creates and deletes a probe file in the backup folder.
void CheckBackupFolderWritable(const std::string& folder) {
    // The folder is appended to directly, so it must end in a separator, which ApplyFileSettings
    // ensures.
    const std::string probe = folder + "tmp$bootchk.tmp";
    HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failure is only reported; start-up goes on.
    if (h == INVALID_HANDLE_VALUE) {
        SettingsMessageBox(nullptr, kWriteCheckFailed, kWriteCheckCaption, MB_OK);
        return;
    }
    CloseHandle(h);
    if (!DeleteFileA(probe.c_str()))
        SettingsMessageBox(nullptr, kWriteCheckDeleteFailed, kWriteCheckCaption, MB_OK);
}

void ClampRect(RectEx& r, int screenWidth, int screenHeight) {
    // Far-off and negative corners go to 0 first; bottom and right are then held between 100 and
    // the screen size. On a 1920x1080 screen, a left of 1950 becomes 0 and a right of 50 becomes
    // 100.
    if (r.top > screenHeight - 10) r.top = 0;
    if (r.left > screenWidth - 10) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.left < 0) r.left = 0;
    if (r.bottom < 100) r.bottom = 100;
    if (r.right < 100) r.right = 100;
    if (r.bottom > screenHeight) r.bottom = screenHeight;
    if (r.right > screenWidth) r.right = screenWidth;
}

// Types 0, 1 and 2 use slots 1, 2 and 3, type 4 uses slot 0, and every other type uses slot 19.
const ColorBtnAttrEx& ButtonSlot(int type) {
    int slot;
    switch (type) {
        case 0: slot = 1; break;
        case 1: slot = 2; break;
        case 2: slot = 3; break;
        case 4: slot = 0; break;
        default: slot = 19; break;
    }
    return GetCadSystem().m_configData.SystemColor.COLOR_BTN_ATTR[slot];
}

}  // namespace

bool SetupWordsApplied() { return g_setupWordsApplied; }

bool BuildFileFilter(char* destination, std::size_t size, const std::string* labels,
                     const std::string* patterns) {
    // The whole buffer is zeroed, so the list ends in a double zero wherever the entries stop.
    if (!destination || size < 2) return false;
    std::memset(destination, 0, size);
    std::size_t used = 0;
    for (int i = 0; i < kFileFilterEntries; ++i) {
        // The first empty label ends the list as a success; there are at most kFileFilterEntries
        // entries.
        if (labels[i].empty()) return true;
        // The label, its NUL, the pattern, its NUL, and the final NUL must fit.
        const std::size_t need = labels[i].size() + 1 + patterns[i].size() + 1;
        // A 3-byte label and a 3-byte pattern need 8 bytes plus the final zero, 9 in all. A label
        // over 255 bytes, or an entry that does not fit, returns false and keeps the entries
        // already written.
        if (labels[i].size() > 255 || used + need + 1 > size) return false;
        std::memcpy(destination + used, labels[i].c_str(), labels[i].size() + 1);
        used += labels[i].size() + 1;
        std::memcpy(destination + used, patterns[i].c_str(), patterns[i].size() + 1);
        used += patterns[i].size() + 1;
    }
    return true;
}

int ApplyConfigData(ConfigData& c) {
    // An empty list is filled with the 16 default scales before anything reads it.
    if (c.SCALE.empty()) c.SCALE.assign(std::begin(kDefaultScales), std::end(kDefaultScales));
    ApplyFileSettings(c.File);
    ApplyMenuSettings(c.Menu);
    ApplySystemColors(c.SystemColor);
    SetKeyCursorStep(c.CURSORD);
    SyncSnapButtons();

    c.m_versionText = c.Version + " " + "Build 139";
    SysParam& p = g_sysParam;
    CopyTextBounded(p.VersionText, c.m_versionText);

    // STRINFO is zeroed, so the bytes after the font name are zero.
    std::memset(&p.STRINFO, 0, sizeof p.STRINFO);
    CopyTextBounded(p.STRINFO.fontName, c.STRINFO_FONTNAME);
    p.STRINFO.height = c.STRINFO_HEIGHT;
    p.STRINFO.ratio = c.STRINFO_CHARRATIO;
    p.STRINFO.interval = c.STRINFO_INTERVAL;
    p.STRINFO.color = c.STRINFO_COLOR;

    CopyTextBounded(p.USERNAME, c.USERNAME);
    CopyTextBounded(p.COMPANY, c.COMPANY);
    CopyTextBounded(p.COPYRIGHT, c.COPYRIGHT);
    CopyTextBounded(p.TT, c.TT);
    CopyTextBounded(p.YESNOMSG, c.YESNOMSG);
    p.YNCMSG = c.YNCMSG;
    p.VCFNT = c.VCFNT;
    CopyTextBounded(p.SYSTEMFONT, c.SYSTEMFONT);
    CopyTextBounded(p.ERRFONT, c.ERRFONT);
    CopyTextBounded(p.DSPDEFFONT, c.DSPDEFFONT);
    CopyTextBounded(p.GRID_OFF, c.GRID_OFF);
    CopyTextBounded(p.GRID_ON1, c.GRID_ON1);
    CopyTextBounded(p.GRID_ON2, c.GRID_ON2);
    p.GRIDCOLOR_B = c.GRIDCOLOR_B;
    p.GRIDCOLOR_B5 = c.GRIDCOLOR_B5;
    p.GRIDCOLOR_W = c.GRIDCOLOR_W;
    p.GRIDCOLOR_W5 = c.GRIDCOLOR_W5;
    p.POINTSCALEFG = c.POINTSCALEFG;
    p.NEWZUMENMODE = c.NEWZUMENMODE;
    p.DSPSLOW = c.DSPSLOW;
    p.TPOS = c.TPOS;
    p.INPUTLAYERLOAD = c.INPUTLAYERLOAD;
    p.RMENU_SNAP = c.RMENU_SNAP;
    p.TEMPOLDMODE = c.TEMPOLDMODE;
    p.CURMOVE_FIND = c.CURMOVE_FIND;
    p.WAKUDSPMODE = c.WAKUDSPMODE;
    p.CMDFILEOPN_NOZUMEN = c.CMDFILEOPN_NOZUMEN;
    p.ON3D = c.ON3D;
    p.VIEWSTRSIZE = c.VIEWSTRSIZE;
    p.EXTDIC = c.EXTDIC;
    p.bNoLoadErrMsg = c.bNoLoadErrMsg;
    p.RMOUSE = c.RMOUSE;
    p.SHARE = c.SHARE;
    p.CMDLOG = c.CMDLOG;
    p.WRITECHK = c.WRITECHK;
    p.SAVENAME = c.SAVENAME;
    p.DEGIT = c.DEGIT;
    p.WAITTIME = c.WAITTIME;
    p.LPOSCOL = c.LPOSCOL;
    p.RPOSFMT = c.RPOSFMT;
    p.MULTIBOOT = c.MULTIBOOT;
    p.WINSIZE = c.WINSIZE;
    p.PAPERLINEDSPOFF = c.PAPERLINEDSPOFF;
    p.VIEWSCALEFIX = c.VIEWSCALEFIX;
    p.SAFE = c.SAFE;
    p.LANGUAGE = c.LANGUAGE;
    p.LAYDLG_INPLAYFG = c.LAYDLG_INPLAYFG;
    p.LAYDLG_GRPOPNFG = c.LAYDLG_GRPOPNFG;
    p.CURSOR00TYPE = c.CURSOR00TYPE;
    p.CURSOR01TYPE = c.CURSOR01TYPE;
    p.CURSOR02TYPE = c.CURSOR02TYPE;
    p.WINSHOW_MAXIMIZE = c.WINSHOW_MAXIMIZE;
    p.TITLE_PENCOLOR = c.TITLE_PENCOLOR;
    p.TITLE_POSX = c.TITLE_POSX;
    p.TITLE_POSY = c.TITLE_POSY;
    p.TITLE_SIZE = c.TITLE_SIZE;
    p.TITLE_POSX_2 = c.TITLE_POSX_2;
    p.TITLE_POSY_2 = c.TITLE_POSY_2;
    p.TITLE_SIZE_2 = c.TITLE_SIZE_2;
    p.CURMOVE_CTRL = c.CURMOVE_CTRL;
    p.RSTRVIEW = c.RSTRVIEW;
    p.RASTRSPLIT = c.RASTRSPLIT;
    p.LOG = c.LOG;
    p.TIMESTEP = static_cast<int>(c.TIMESTEP);
    p.TYUTEN = c.TYUTEN;
    p.MSG_BAR_MODE = c.MSG_BAR_MODE;
    p.PANEL_BUTTON_TYPE = c.PANEL_BUTTON_TYPE;
    // Both panel button types come from the one setting.
    p.PBOX_PANEL_BUTTON_TYPE = c.PANEL_BUTTON_TYPE;

    // MOUSEMOVECMD holds eight commands: entries 0–3 for gesture set 1 and 4–7 for set 2, one per
    // direction.
    for (int direction = 0; direction < 4; ++direction) {
        SetGestureCommand(1, direction, c.MOUSEMOVECMD[direction]);
        SetGestureCommand(2, direction, c.MOUSEMOVECMD[4 + direction]);
    }
    for (int i = 0; i < 10; ++i) p.INIT_PARAMETER[i] = c.INIT_PARAMETER[i];
    return 1;
}

void ApplyFileSettings(ConfigDataFile& f) {
    SysParam& p = g_sysParam;
    const std::string exeDir = GetExeDir();
    // The backup folder gets exactly one trailing backslash, which the write probe below relies
    // on.
    f.m_backupDir = WithOneBackslash(ExpandPathMacros(f.BACKUPDIR, true));

    // The stored help file stays as the user wrote it; only the word holds
    // the joined path, so a saved file never carries this installation's folder.
    const std::string helpFile = f.HELPFILE.empty() ? f.HELPFILE : JoinUnder(exeDir, f.HELPFILE);
    // AUTOZ is joined under ZUMENDIR, WAV under the program folder.
    if (!f.AUTOZ.empty()) f.m_autoZPath = JoinUnder(f.ZUMENDIR, f.AUTOZ);
    if (!f.WAV.empty()) f.m_wavPath = JoinFolder(exeDir, f.WAV);

    // The probe runs each time the file settings are applied.
    CheckBackupFolderWritable(f.m_backupDir);

    CopyTextBounded(p.HELPFILE, helpFile);
    CopyTextBounded(p.AUTOZ, f.m_autoZPath);
    CopyTextBounded(p.BACKUPDIR, f.m_backupDir);
    CopyTextBounded(p.ZUMENDIR, f.ZUMENDIR);
    CopyTextBounded(p.WAV, f.m_wavPath);
    CopyTextBounded(p.LOGDIR, f.LOGDIR);

    f.m_commandPath = GetDataFolderPath(7, f.COMMAND.c_str(), true);
    f.m_menuPath = GetDataFolderPath(7, f.MENU.c_str(), true);
    f.m_rmenuPath = GetDataFolderPath(7, f.RMENU.c_str(), true);
    f.m_keyPath = GetDataFolderPath(7, f.KEY.c_str(), true);
    f.m_regPath = GetDataFolderPath(7, f.REG.c_str(), true);
    f.m_toolBmpPath = GetDataFolderPath(7, f.TOOLBMP.c_str(), true);
    f.m_titleBmpPath = GetDataFolderPath(7, f.TITLEBMP.c_str(), true);

    // Each filter gets its own label and pattern arrays. The result is ignored, so a filter that
    // overflows keeps only the entries that fit.
    BuildFileFilter(p.OpenFilter0, sizeof p.OpenFilter0, f.OPEN_EXT0_N, f.OPEN_EXT0_E);
    BuildFileFilter(p.OpenFilter1, sizeof p.OpenFilter1, f.OPEN_EXT1_N, f.OPEN_EXT1_E);
    BuildFileFilter(p.OpenFilter2, sizeof p.OpenFilter2, f.OPEN_EXT2_N, f.OPEN_EXT2_E);
    BuildFileFilter(p.SaveFilter, sizeof p.SaveFilter, f.SAVE_EXT0_N, f.SAVE_EXT0_E);
    p.RDONLY = f.RDONLY;
}

void ApplyMenuSettings(ConfigDataMenu& m) {
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    bool useDefault = true;
    // The stored size rectangle is used only when WIMDOW_RECT's right and bottom equal the current
    // screen size and its right is at least 100 after the corrections. Otherwise the default
    // applies.
    if (m.WIMDOW_RECT.right == sw && m.WIMDOW_RECT.bottom == sh) {
        RectEx r = m.WINDOW_RECT_SIZE;
        if (r.top > sh - 10) r.top = 0;
        if (r.left > sw - 10) r.left = 0;
        if (r.top < -5) r.bottom = 0;
        if (r.top < 1) r.top = 0;
        if (r.left < 1) r.left = 0;
        if (r.bottom < 100) r.bottom = 100;
        if (r.right >= 100) {
            m.WIMDOW_RECT = r;
            useDefault = false;
        }
    }
    // On 1920x1080 the default is {0, 0, 1918, 1078}.
    if (useDefault) m.WIMDOW_RECT = RectEx{0, 0, sw - 2, sh - 2};

    SysParam& p = g_sysParam;
    p.TMENU_SIZEX = m.TMENU_SIZEX;
    p.TMENU_SIZEY = m.TMENU_SIZEY;
    p.TMENU_BSIZE = m.TMENU_BSIZE;
    p.TMENU_TMENUDSP = m.TMENU_TMENUDSP;
    p.PANEL_RDSP = m.PANEL_RDSP;
    p.TMENU_TMENULASTPOS = m.TMENU_TMENULASTPOS;
    p.WindowRect[0] = m.WIMDOW_RECT.left;
    p.WindowRect[1] = m.WIMDOW_RECT.top;
    p.WindowRect[2] = m.WIMDOW_RECT.right;
    p.WindowRect[3] = m.WIMDOW_RECT.bottom;
    p.WINDOW_LAYOUTVIEW_WIDTH = m.WINDOW_LAYOUTVIEW_WIDTH;
    p.WINDOW_LAYOUTVIEW_HEIGHT = m.WINDOW_LAYOUTVIEW_HEIGHT;
    p.FullDragMode = m.FullDragMode;
}

void ApplySystemColors(ConfigDataColor& c) {
    // The table is zeroed, so every entry stays black when the style read fails.
    std::memset(g_colorTable, 0, sizeof g_colorTable);
    static ColorRecord records[kColorTableSize];
    if (MzioStyleGet(STYLE_COLORS, records)) {
        for (int i = 0; i < kColorTableSize; ++i)
            g_colorTable[i] = RGB(records[i].red, records[i].green, records[i].blue);
    }
    SysParam& p = g_sysParam;
    // Only 1 to 15 are accepted; anything else becomes 3.
    p.RUBBERCOL = (c.RUBBERCOL >= 1 && c.RUBBERCOL <= 15) ? c.RUBBERCOL : 3;
    // Each colour is refreshed before its m_color is copied.
    c.COLOR_SYS_BK.Refresh();
    c.COLOR_PANEL.Refresh();
    c.COLOR_DLG_BK.Refresh();
    p.COLOR_SYS_BK = c.COLOR_SYS_BK.m_color;
    p.COLOR_PANEL = c.COLOR_PANEL.m_color;
    p.COLOR_DLG_BK = c.COLOR_DLG_BK.m_color;
    const ColorBtnAttrEx* slots = c.COLOR_BTN_ATTR;
    // Only slots 1 and 4 to 8 are copied; text colours are copied for slots 1, 6, 7 and 8.
    p.BtnColors[BTNCOL_SLOT1_BKGND] = slots[1].m_bkgndColor;
    p.BtnColors[BTNCOL_SLOT1_TEXT] = slots[1].m_textColor;
    p.BtnColors[BTNCOL_SLOT4_BKGND] = slots[4].m_bkgndColor;
    p.BtnColors[BTNCOL_SLOT5_BKGND] = slots[5].m_bkgndColor;
    p.BtnColors[BTNCOL_SLOT6_BKGND] = slots[6].m_bkgndColor;
    p.BtnColors[BTNCOL_SLOT6_TEXT] = slots[6].m_textColor;
    p.BtnColors[BTNCOL_SLOT7_BKGND] = slots[7].m_bkgndColor;
    p.BtnColors[BTNCOL_SLOT7_TEXT] = slots[7].m_textColor;
    p.BtnColors[BTNCOL_SLOT8_BKGND] = slots[8].m_bkgndColor;
    p.BtnColors[BTNCOL_SLOT8_TEXT] = slots[8].m_textColor;
}

void ApplySetupToGlobals(LocalSettingsSetup& s) {
    SysParam& p = g_sysParam;
    g_paperMargin = s.paper_margin;
    p.grid[0] = s.grid.x;
    p.grid[1] = s.grid.y;
    p.grid[2] = s.grid.z;
    p.bToolHlp = s.bToolHlp;
    p.bWindowSz = s.bWindowSz;
    p.bBkColor = s.bBkColor;
    p.RUBBERCOL = s.iRubberCol;
    p.bLastPosViewFg = s.bLastPosViewFg;
    p.bCurModeChk = s.bCurModeChk;
    p.iUndoCount = s.iUndoCount;
    p.bElmHit = s.bElmHit;
    p.bBeepFind = s.bBeepFind;
    p.iSnapShowMode = s.iSnapShowMode;
    p.LMsFg = s.LMsFg;
    p.iDigit = s.iDigit;
    p.bZero = s.bZero;
    p.iRMenuFg = s.iRMenuFg;
    p.bTmpOnece = s.bTmpOnece;
    p.bErrDown = s.bErrDown;
    p.bDspNumDlgFg = s.bDspNumDlgFg;
    p.bDispLastPosFg = s.bDispLastPosFg;
    p.bGridDspModeExtr = s.bGridDspModeExtr;
    p.bScTestBtn = s.bScTestBtn;
    p.iDefPaperType = s.iDefPaperType;
    p.dDefPaperScale = s.dDefPaperScale;
    p.dDelPaperCx = s.dDelPaperCx;
    p.dDelPaperCy = s.dDelPaperCy;
    p.MsgFg = s.MsgFg;
    p.bPaperOrg = s.bPaperOrg;
    p.iGridNoDetFlg = s.iGridNoDetFlg;
    p.iGridCutFg = s.iGridCutFg;
    p.bTermDrawFg = s.bTermDrawFg;
    p.bCurSorAreaDsp = s.bCurSorAreaDsp;
    p.bPointSize = s.bPointSize;
    p.bLineWidthSize = s.bLineWidthSize;
    p.bColorMode = s.bColorMode;
    p.iStartOpenDlgFg = s.iStartOpenDlgFg;
    // m_dEps and m_dEpsAngle are read only after UpdateEps has set them.
    s.UpdateEps(false);
    p.dEps = s.m_dEps;
    p.dEpsAngle = s.m_dEpsAngle;
    SetKeyCursorStep(s.CursorRate);
    CopyTextBounded(p.ZUMENDIR, s.SysZumenDir);
    CopyTextBounded(p.szLayDefPat, s.szLayDefPat);
    CopyTextBounded(p.szDefPaperStr1, s.szDefPaperStr1);
    CopyTextBounded(p.szDefPaperStr2, s.szDefPaperStr2);
    CopyTextBounded(p.szDefPaperStr3, s.szDefPaperStr3);
    CopyTextBounded(p.szDefPaperPtn, s.szDefPaperPtn);
    CopyTextBounded(p.szLPatRd, s.szLPatRd);
    g_setupWordsApplied = true;
}

void ApplySetupSettings(LocalSettingsSetup& s) {
    ApplySetupToGlobals(s);
    SysParam& p = g_sysParam;
    // When bit 0 of the saved LMsFg is set, the global loses bit 0 and gains 0x20 and 0x40, so
    // 0x01 becomes 0x60.
    if (s.LMsFg & 0x01) p.LMsFg = (p.LMsFg & ~0x01) | 0x20 | 0x40;
    SyncSnapButtons();
    // With grid cutting off, the no-detection flag is cleared.
    if (p.iGridCutFg == 0) p.iGridNoDetFlg = 0;
    // iRMenuFg is forced to 1 whatever was saved.
    p.iRMenuFg = 1;
    // TMENU_TMENULASTPOS is set by ApplyMenuSettings, so this step depends on running after it.
    if (p.TMENU_TMENULASTPOS == 0) s.lMenuMode = 0;
}

void ApplyWindowSettings(LocalSettingsWindow& w) {
    // The rectangle is clamped onto the screen in the object and in the word
    // alike, so the clamp survives the copy back before saving.
    ClampRect(w.Screen, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SysParam& p = g_sysParam;
    p.MOUSE = w.MOUSE;
    p.WindowRect[0] = w.Screen.left;
    p.WindowRect[1] = w.Screen.top;
    p.WindowRect[2] = w.Screen.right;
    p.WindowRect[3] = w.Screen.bottom;
    if (w.TbarDisp.empty()) w.TbarDisp.assign(std::begin(kDefaultTbarDisp), std::end(kDefaultTbarDisp));
}

void CopySetupFromGlobals(LocalSettingsSetup& s) {
    const SysParam& p = g_sysParam;
    s.paper_margin = g_paperMargin;
    s.grid.x = p.grid[0];
    s.grid.y = p.grid[1];
    s.bToolHlp = p.bToolHlp;
    s.bWindowSz = p.bWindowSz;
    s.bBkColor = p.bBkColor;
    s.iRubberCol = p.RUBBERCOL;
    s.bLastPosViewFg = p.bLastPosViewFg;
    s.bCurModeChk = p.bCurModeChk;
    s.iUndoCount = p.iUndoCount;
    s.bElmHit = p.bElmHit;
    s.bBeepFind = p.bBeepFind;
    s.iSnapShowMode = p.iSnapShowMode;
    s.LMsFg = p.LMsFg;
    s.iDigit = p.iDigit;
    s.bZero = p.bZero;
    s.iRMenuFg = p.iRMenuFg;
    s.bTmpOnece = p.bTmpOnece;
    s.bErrDown = p.bErrDown;
    s.bDspNumDlgFg = p.bDspNumDlgFg;
    s.bDispLastPosFg = p.bDispLastPosFg;
    s.bGridDspModeExtr = p.bGridDspModeExtr;
    s.bScTestBtn = p.bScTestBtn;
    s.iDefPaperType = p.iDefPaperType;
    s.dDefPaperScale = p.dDefPaperScale;
    s.dDelPaperCx = p.dDelPaperCx;
    s.dDelPaperCy = p.dDelPaperCy;
    s.MsgFg = p.MsgFg;
    s.bPaperOrg = p.bPaperOrg;
    s.iGridNoDetFlg = p.iGridNoDetFlg;
    s.iGridCutFg = p.iGridCutFg;
    s.bTermDrawFg = p.bTermDrawFg;
    s.bCurSorAreaDsp = p.bCurSorAreaDsp;
    s.bPointSize = p.bPointSize;
    s.bLineWidthSize = p.bLineWidthSize;
    s.bColorMode = p.bColorMode;
    // The cursor rate is taken from the live key cursor step, the value SetKeyCursorStep set.
    s.CursorRate = GetKeyCursorStep();
    s.iStartOpenDlgFg = p.iStartOpenDlgFg;
    s.SysZumenDir = p.ZUMENDIR;
    s.szLayDefPat = p.szLayDefPat;
    s.szDefPaperStr1 = p.szDefPaperStr1;
    s.szDefPaperStr2 = p.szDefPaperStr2;
    s.szDefPaperStr3 = p.szDefPaperStr3;
    s.szDefPaperPtn = p.szDefPaperPtn;
    s.szLPatRd = p.szLPatRd;
}

void CopyWindowFromGlobals(LocalSettingsWindow& w) {
    const SysParam& p = g_sysParam;
    w.MOUSE = p.MOUSE;
    w.Screen = RectEx{p.WindowRect[0], p.WindowRect[1], p.WindowRect[2], p.WindowRect[3]};
}

COLORREF GetDrawBkColor() {
    // 0 gives black, 1 white, and any other value the configured system background.
    switch (g_sysParam.bBkColor) {
        case 0: return RGB(0, 0, 0);
        case 1: return RGB(255, 255, 255);
        default: return g_sysParam.COLOR_SYS_BK;
    }
}

int GetCmdPanelType() { return GetCadSystem().m_nCmdPanelType; }

COLORREF GetPanelColor() { return GetCadSystem().m_configData.SystemColor.COLOR_PANEL.m_color; }

COLORREF GetButtonBkColor(int type) { return ButtonSlot(type).m_bkgndColor; }
COLORREF GetButtonTextColor(int type) { return ButtonSlot(type).m_textColor; }
COLORREF GetButtonDisabledColor(int type) { return ButtonSlot(type).m_disabledColor; }

void DrawColorButton(const DRAWITEMSTRUCT* item, int type) {
    const ColorBtnAttrEx& slot = ButtonSlot(type);
    TqCadApi_ColorBtn_DrawItem(item, slot.m_bkgndColor, slot.m_textColor, slot.m_disabledColor);
}

void DrawDefaultColorButton(const DRAWITEMSTRUCT* item) {
    // Uses slot 0 directly, the same slot as type 4 in ButtonSlot.
    const ColorBtnAttrEx& slot = GetCadSystem().m_configData.SystemColor.COLOR_BTN_ATTR[0];
    TqCadApi_ColorBtn_DrawItem(item, slot.m_bkgndColor, slot.m_textColor, slot.m_disabledColor);
}
