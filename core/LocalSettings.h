#pragma once
// The per-user settings saved in "LocalSettings.xml": "Setup" (the user's
// system settings record), "Window" and "StackCmd". The fourth block,
// "CadFileBackup", is CCadFileBackup (document/CadFileBackup.h).
#include <windows.h>

#include <string>
#include <vector>

#include "core/SettingsValues.h"

// Number of command panels whose current page is kept.
constexpr int kCmdPanelPages = 5;

class LocalSettingsSetup {
public:
    LocalSettingsSetup();

    // The tolerance rule: with reset both digit counts become 0 first; counts
    // outside 2..5 fall back to 5 (length) and 3 (angle); the tolerances are
    // 10^-(digits + 1).
    void UpdateEps(bool reset);
    // {default, minimum, maximum} of both digit counts, for spin controls; a
    // null triple is skipped.
    static void GetEpsDigitRanges(int* lengthTriple, int* angleTriple);

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    PaperMarginEx paper_margin;
    DPointEx grid{910.0, 910.0, 0.0};
    int bToolHlp = 1;
    int bWindowSz = 0;
    int bBkColor = 0;
    int iRubberCol = 3;
    int bLastPosViewFg = 0;
    int bCurModeChk = 1;
    int iUndoCount = 10;
    int bElmHit = 0;
    int bBeepFind = 1;
    int iSnapShowMode = 3;
    int LMsFg = 104;  // long
    int iDigit = 5;
    int bZero = 1;
    int iRMenuFg = 1;
    int bTmpOnece = 1;
    int bErrDown = 0;
    int bDspNumDlgFg = 1;
    int bDispLastPosFg = 0;
    int bGridDspModeExtr = 0;
    int bScTestBtn = 1;
    int iDefPaperType = 3;
    double dDefPaperScale = 0.02;
    double dDelPaperCx = 420.0;
    double dDelPaperCy = 297.0;
    int MsgFg = 0;
    int bPaperOrg = 0;
    int iGridNoDetFlg = 0;
    int iGridCutFg = 1;
    int bTermDrawFg = 0;
    int bCurSorAreaDsp = 1;
    int iDigit_dEpsAngle = 3;
    int iDigit_dEps = 7;
    int bPointSize = 0;
    int bLineWidthSize = 1;
    int bColorMode = 2;
    int lMenuMode = 0;
    double CursorRate = 600.0;
    int iStartOpenDlgFg = 0;
    std::string SysZumenDir;
    std::string szLayDefPat;
    std::string szDefPaperStr1;
    std::string szDefPaperStr2;
    std::string szDefPaperStr3;
    std::string szDefPaperPtn;
    std::string szLPatRd;
    int iCmdPanelCurrPage[kCmdPanelPages] = {};

    // Not saved: the tolerances derived from the digit counts.
    double m_dEps = 1e-7;
    double m_dEpsAngle = 1e-4;
};

class LocalSettingsWindow {
public:
    // "Screen" starts as (0, 0, screen width - 2, screen height - 2).
    LocalSettingsWindow();

    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    RectEx Screen;
    int MOUSE = 0;
    int PNL_MAIN = 1;
    int PNL_CMD = 1;
    std::vector<std::string> TbarDisp;
    int ToolPanelDispMode = 0;
};

class LocalSettingsStackCmd {
public:
    template <class Archive>
    void serialize(Archive& ar, unsigned int version);

    std::vector<int> CmdId;
    std::vector<std::string> CmdName;  // captions, parallel to CmdId
};

// The 17 entries "TbarDisp" gets when it is empty after a load.
extern const char* const kDefaultTbarDisp[17];

// The keys of "LocalSettings.ini" ([Mouse] and [System]) read into the global
// words and handed to the engine. Each returns 0.
int ReadLocalSettingsIni(LocalSettingsSetup& setup, const char* iniPath);
// Writes "iDrawColor" (when "iDrawColorMode" is 1) and the first "iEpsMode".
int WriteLocalSettingsIniKeys(LocalSettingsSetup& setup, const char* iniPath);
// With bit 0 of flags: writes "iHighlightColor" and hands it to the engine.
int WriteHighlightColorIni(LocalSettingsSetup& setup, const char* iniPath, int flags);
