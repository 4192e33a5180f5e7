#pragma once
// The global parameter words: plain copies of the settings that every part of
// the program reads. They are filled by the apply steps after each settings
// load (core/SettingsApply.h) and copied back before "LocalSettings.xml" is
// saved.
#include <windows.h>

#include <cstddef>

#include "core/SettingsValues.h"

// Default text attributes of new texts (from the "STRINFO_" settings).
struct SysStrInfo {
    char fontName[32];
    double height;
    double ratio;
    double interval;
    BYTE flag;
    WORD color;
};

// Indexes into SysParam::BtnColors: the owner-drawn button colours that the
// button kit and the drawing frames read directly.
enum BtnColorIndex {
    BTNCOL_SLOT1_BKGND = 0,
    BTNCOL_SLOT1_TEXT,
    BTNCOL_SLOT4_BKGND,
    BTNCOL_SLOT5_BKGND,
    BTNCOL_SLOT6_BKGND,
    BTNCOL_SLOT6_TEXT,
    BTNCOL_SLOT7_BKGND,
    BTNCOL_SLOT7_TEXT,
    BTNCOL_SLOT8_BKGND,
    BTNCOL_SLOT8_TEXT,
    BTNCOL_COUNT
};

struct SysParam {
    // From "SYSTEM".
    char VersionText[257];
    char USERNAME[200];
    char COMPANY[200];
    char COPYRIGHT[260];
    char TT[257];
    char YESNOMSG[30];
    int YNCMSG;
    SysStrInfo STRINFO;
    int VCFNT;
    char SYSTEMFONT[50];
    char ERRFONT[64];
    char DSPDEFFONT[31];
    char GRID_OFF[20];
    char GRID_ON1[20];
    char GRID_ON2[20];
    int GRIDCOLOR_B;
    int GRIDCOLOR_B5;
    int GRIDCOLOR_W;
    int GRIDCOLOR_W5;
    int POINTSCALEFG;
    int NEWZUMENMODE;
    int DSPSLOW;
    int TPOS;
    int INPUTLAYERLOAD;
    int RMENU_SNAP;
    int TEMPOLDMODE;
    int CURMOVE_FIND;
    int WAKUDSPMODE;
    int CMDFILEOPN_NOZUMEN;
    int ON3D;
    int VIEWSTRSIZE;
    int EXTDIC;
    int bNoLoadErrMsg;
    int RMOUSE;
    int SHARE;
    int CMDLOG;
    int WRITECHK;
    int SAVENAME;
    int DEGIT;
    int WAITTIME;
    int LPOSCOL;
    int RPOSFMT;
    int MULTIBOOT;
    int WINSIZE;
    int PAPERLINEDSPOFF;
    int VIEWSCALEFIX;
    int SAFE;
    int LANGUAGE;
    int LAYDLG_INPLAYFG;
    int LAYDLG_GRPOPNFG;
    int CURSOR00TYPE;
    int CURSOR01TYPE;
    int CURSOR02TYPE;
    int WINSHOW_MAXIMIZE;
    int TITLE_PENCOLOR;
    int TITLE_POSX;
    int TITLE_POSY;
    int TITLE_SIZE;
    int TITLE_POSX_2;
    int TITLE_POSY_2;
    int TITLE_SIZE_2;
    int CURMOVE_CTRL;
    int RSTRVIEW;
    int RASTRSPLIT;
    int LOG;
    int TIMESTEP;
    int TYUTEN;
    int MSG_BAR_MODE;
    int PANEL_BUTTON_TYPE;       // copy read by the owner-drawn button kit
    int PBOX_PANEL_BUTTON_TYPE;  // copy read by the parameter-box controls
    int INIT_PARAMETER[10];

    // From "File".
    char HELPFILE[257];
    char AUTOZ[260];
    char BACKUPDIR[257];
    char ZUMENDIR[257];
    char WAV[260];
    char LOGDIR[257];
    char OpenFilter0[512];
    char OpenFilter1[512];
    char OpenFilter2[512];
    char SaveFilter[260];
    int RDONLY;

    // From "Menu".
    int TMENU_SIZEX;
    int TMENU_SIZEY;
    int TMENU_BSIZE;
    int TMENU_TMENUDSP;
    int PANEL_RDSP;
    int TMENU_TMENULASTPOS;
    int WindowRect[4];  // x, y, width, height
    int WINDOW_LAYOUTVIEW_WIDTH;
    int WINDOW_LAYOUTVIEW_HEIGHT;
    int FullDragMode;

    // From "SystemColor".
    int RUBBERCOL;  // later replaced by "Setup" "iRubberCol"
    COLORREF COLOR_SYS_BK;
    COLORREF COLOR_PANEL;
    COLORREF COLOR_DLG_BK;
    COLORREF BtnColors[BTNCOL_COUNT];

    // From "Setup".
    double grid[3];
    int bToolHlp;
    int bWindowSz;
    int bBkColor;
    int bLastPosViewFg;
    int bCurModeChk;
    int iUndoCount;
    int bElmHit;
    int bBeepFind;
    int iSnapShowMode;
    int LMsFg;
    int iDigit;
    int bZero;
    int iRMenuFg;
    int bTmpOnece;
    int bErrDown;
    int bDspNumDlgFg;
    int bDispLastPosFg;
    int bGridDspModeExtr;
    int bScTestBtn;
    int iDefPaperType;
    double dDefPaperScale;
    double dDelPaperCx;
    double dDelPaperCy;
    int MsgFg;
    int bPaperOrg;
    int iGridNoDetFlg;
    int iGridCutFg;
    int bTermDrawFg;
    int bCurSorAreaDsp;
    double dEpsAngle;
    double dEps;
    int bPointSize;
    int bLineWidthSize;
    int bColorMode;
    int iStartOpenDlgFg;
    char szLayDefPat[256];
    char szDefPaperStr1[256];
    char szDefPaperStr2[256];
    char szDefPaperStr3[256];
    char szDefPaperPtn[256];
    char szLPatRd[256];

    // From "Window".
    int MOUSE;

    // From "LocalSettings.ini".
    int iMouseWheelZoomType;
    int iDispDrawMode;
    int iDrawColorMode;
    int iDrawColor;
    int iHighlightColor;
    int iEpsMode;
    int iBackupStock;
    int nBackupStockNum;
    int nLogKeepDays;
    int iSnap2TenkanMode;
    int iCmdPanelFloatingMode;
};

extern SysParam g_sysParam;

// Colours by colour number 0..256, rebuilt from the engine after each
// "ConfigData.xml" apply.
constexpr int kColorTableSize = 257;
extern COLORREF g_colorTable[kColorTableSize];

// The margin record of "Setup", copied whole.
extern PaperMarginEx g_paperMargin;

// One row of the paper-size table: name, paper code (bit 15 set for
// portrait), vertical and horizontal extent in millimetres.
struct PaperSizeRow {
    char name[30];
    WORD code;
    double vert;
    double horiz;
};
constexpr int kPaperSizeRows = 29;
extern PaperSizeRow g_paperSizeTable[kPaperSizeRows];

// Copies the built-in paper rows into g_paperSizeTable and names row i after
// message text 2000 + i (start-up).
void InitPaperSizeTable();

// Enable flag per line-end type, copied into each line-end picker.
extern int g_lineEndEnabled[16];

// Puts every word back to its value before the first apply.
void ResetSysParam();
