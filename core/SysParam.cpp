/*
 * Defines the global parameter words and fills them with their defaults during static
 * initialization through g_initialWords, before any settings apply runs. ResetSysParam zeroes the
 * whole SysParam and then sets each word whose default is not zero. FillBuiltInPaperRows builds
 * the paper-size table from the A and B series sizes.
 */
#include "core/SysParam.h"

#include <cstring>

#include "core/MsgText.h"
#include "core/StrUtil.h"

SysParam g_sysParam;
COLORREF g_colorTable[kColorTableSize];
PaperMarginEx g_paperMargin;
PaperSizeRow g_paperSizeTable[kPaperSizeRows];
int g_lineEndEnabled[16];

namespace {

const WORD kPortrait = 0x8000;

// A and B series: short side, long side (millimetres).
const double kSeriesA[7][2] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420},
                               {210, 297},  {148, 210}, {105, 148}};
const double kSeriesB[7][2] = {{1030, 1456}, {728, 1030}, {515, 728}, {364, 515},
                               {257, 364},   {182, 257},  {128, 182}};

// Row layout: 0..6 are the A series with the short side as vert, 7..13 the same with the portrait
// bit and the sides swapped, 14..20 and 21..27 likewise for B, and 28 has code 0 and no size. E.g.
// i = 4 gives row 4 with code 0x14, 210 by 297, and row 11 with code 0x8014, 297 by 210.
void FillBuiltInPaperRows(PaperSizeRow (&rows)[kPaperSizeRows]) {
    std::memset(rows, 0, sizeof rows);
    for (int i = 0; i < 7; ++i) {
        const WORD codeA = static_cast<WORD>(0x10 + i);
        const WORD codeB = static_cast<WORD>(0x20 + i);
        rows[i] = {{}, codeA, kSeriesA[i][0], kSeriesA[i][1]};
        rows[7 + i] = {{}, static_cast<WORD>(codeA | kPortrait), kSeriesA[i][1], kSeriesA[i][0]};
        rows[14 + i] = {{}, codeB, kSeriesB[i][0], kSeriesB[i][1]};
        rows[21 + i] = {{}, static_cast<WORD>(codeB | kPortrait), kSeriesB[i][1], kSeriesB[i][0]};
    }
    rows[28] = {{}, 0, 0.0, 0.0};
    // Names come from message texts 2000..2028 and are cut at a character boundary to at most 29
    // bytes.
    for (int i = 0; i < kPaperSizeRows; ++i) CopyTextBounded(rows[i].name, GetMsgText(2000 + i));
}

// Defined after the globals it writes, so within this file they are initialized before its
// constructor runs; it must stay below them.
struct InitialWords {
    InitialWords() {
        ResetSysParam();
        FillBuiltInPaperRows(g_paperSizeTable);
    }
} g_initialWords;

}  // namespace

void InitPaperSizeTable() { FillBuiltInPaperRows(g_paperSizeTable); }

void ResetSysParam() {
    SysParam& p = g_sysParam;
    // SysParam holds only arrays, numbers and plain structs, so zeroing it leaves every word not
    // set below at 0 and every text empty.
    std::memset(&p, 0, sizeof p);
    CopyTextBounded(p.VersionText, "Version 0.xx");
    CopyTextBounded(p.TT, "???");
    CopyTextBounded(p.SYSTEMFONT, "ＭＳ ゴシック");
    CopyTextBounded(p.ERRFONT, "ＭＳ ゴシック");
    p.GRIDCOLOR_B = 2;
    p.GRIDCOLOR_B5 = 3;
    p.GRIDCOLOR_W = 4;
    p.GRIDCOLOR_W5 = 5;
    p.VIEWSTRSIZE = 2;
    p.WRITECHK = 1;
    p.DEGIT = 4;
    p.WAITTIME = -500;
    p.LPOSCOL = 7;
    p.RPOSFMT = 1;
    p.SAFE = 1;
    p.LAYDLG_GRPOPNFG = 1;
    p.CURSOR00TYPE = 3;
    p.CURSOR02TYPE = 1;
    p.CURMOVE_CTRL = 1;
    p.RSTRVIEW = 1;
    p.RASTRSPLIT = 20;
    p.TIMESTEP = 170;
    p.TYUTEN = 1;
    p.COLOR_SYS_BK = RGB(192, 192, 192);
    p.RUBBERCOL = 3;
    p.BtnColors[BTNCOL_SLOT1_BKGND] = 255;
    p.BtnColors[BTNCOL_SLOT1_TEXT] = 65535;
    p.TMENU_SIZEX = 20;
    p.TMENU_SIZEY = 20;
    p.TMENU_BSIZE = 35;
    p.TMENU_TMENUDSP = 1;
    p.WINDOW_LAYOUTVIEW_WIDTH = 300;
    p.WINDOW_LAYOUTVIEW_HEIGHT = 270;
    p.FullDragMode = -1;
    p.bToolHlp = 1;
    p.bCurModeChk = 1;
    p.iUndoCount = 5;
    p.bBeepFind = 1;
    p.iDigit = 5;
    p.bZero = 1;
    p.iRMenuFg = 1;
    p.bTmpOnece = 1;
    p.bDspNumDlgFg = 1;
    p.bGridDspModeExtr = 1;
    p.bScTestBtn = 1;
    p.dDefPaperScale = 1.0;
    p.dDelPaperCx = 1189.0;
    p.dDelPaperCy = 841.0;
    p.bTermDrawFg = 1;
    p.dEpsAngle = 0.001;
    p.dEps = 1e-5;
    p.bColorMode = 2;
    p.iDispDrawMode = 1;
    p.iDrawColor = 4;
    p.iHighlightColor = 2;
    p.iBackupStock = 1;
    p.nBackupStockNum = 5;
    p.nLogKeepDays = 7;
    p.iSnap2TenkanMode = 1;
    // Also clears the colour table and restores the default margins; the paper table and
    // g_lineEndEnabled are left as they are.
    std::memset(g_colorTable, 0, sizeof g_colorTable);
    g_paperMargin = PaperMarginEx();
}
