/*
 * Gives the three per-user settings blocks their archive layout, and the setup block its tolerance
 * rule. Each serialize passes every member by name through the settings archive in a fixed order,
 * so the same function serves both loading and saving. UpdateEps turns the saved digit counts into
 * the unsaved tolerances m_dEps and m_dEpsAngle. Those tolerances follow the counts only after
 * UpdateEps has run.
 */
#include "core/LocalSettings.h"

#include <cmath>

#include "core/SettingsArchive.h"

using settings_archive::Double;
using settings_archive::make_nvp;
using settings_archive::Text;

// The entries are in the same comma-separated text form as the entries that "TbarDisp" itself
// stores.
const char* const kDefaultTbarDisp[17] = {
    "0,1,2,7",  "0,1,2,14", "0,2,0,16", "0,1,1,6",  "0,1,1,3",  "0,1,0,0",
    "0,1,0,5",  "0,1,1,13", "0,1,1,14", "0,1,0,2",  "0,1,0,11", "0,1,0,12",
    "0,1,0,9",  "0,1,1,10", "0,1,0,8",  "0,1,0,1",  "0,1,1,6"};

namespace {

// Both digit counts accept 2..5. The fallbacks 5 and 3 are also the defaults that
// GetEpsDigitRanges reports.
const int kEpsDigitsDefault = 5;
const int kEpsAngleDigitsDefault = 3;
const int kEpsDigitsMin = 2;
const int kEpsDigitsMax = 5;

}  // namespace

LocalSettingsSetup::LocalSettingsSetup() = default;

// The member defaults are 7 and 3. Seven is outside 2..5, so the length count falls back to 5 and
// m_dEps becomes 10^-6. The angle count 3 stays, so m_dEpsAngle is 10^-4. A reset yields the same
// pair through the fallbacks.
void LocalSettingsSetup::UpdateEps(bool reset) {
    if (reset) {
        iDigit_dEps = 0;
        iDigit_dEpsAngle = 0;
    }
    // Out-of-range counts are written back into the members, so a later save stores the corrected
    // counts.
    if (iDigit_dEps < kEpsDigitsMin || iDigit_dEps > kEpsDigitsMax) iDigit_dEps = kEpsDigitsDefault;
    if (iDigit_dEpsAngle < kEpsDigitsMin || iDigit_dEpsAngle > kEpsDigitsMax)
        iDigit_dEpsAngle = kEpsAngleDigitsDefault;
    m_dEps = std::pow(10.0, -(iDigit_dEps + 1));
    m_dEpsAngle = std::pow(10.0, -(iDigit_dEpsAngle + 1));
}

void LocalSettingsSetup::GetEpsDigitRanges(int* lengthTriple, int* angleTriple) {
    if (lengthTriple) {
        lengthTriple[0] = kEpsDigitsDefault;
        lengthTriple[1] = kEpsDigitsMin;
        lengthTriple[2] = kEpsDigitsMax;
    }
    if (angleTriple) {
        angleTriple[0] = kEpsAngleDigitsDefault;
        angleTriple[1] = kEpsDigitsMin;
        angleTriple[2] = kEpsDigitsMax;
    }
}

template <class Archive>
void LocalSettingsSetup::serialize(Archive& ar, unsigned int) {
    // LMsFg is an int but is stored as a long. It is copied into snapMask before the transfer and
    // copied back at the end, so a load replaces it and a save writes its current value.
    long snapMask = LMsFg;
    // The element names and this order fix the archive layout. Renaming or reordering an entry
    // changes which stored value lands in which member.
    ar & make_nvp("paper_margin", paper_margin);
    ar & make_nvp("grid", grid);
    ar & make_nvp("bToolHlp", bToolHlp);
    ar & make_nvp("bWindowSz", bWindowSz);
    ar & make_nvp("bBkColor", bBkColor);
    ar & make_nvp("iRubberCol", iRubberCol);
    ar & make_nvp("bLastPosViewFg", bLastPosViewFg);
    ar & make_nvp("bCurModeChk", bCurModeChk);
    ar & make_nvp("iUndoCount", iUndoCount);
    ar & make_nvp("bElmHit", bElmHit);
    ar & make_nvp("bBeepFind", bBeepFind);
    ar & make_nvp("iSnapShowMode", iSnapShowMode);
    ar & make_nvp("LMsFg", snapMask);
    ar & make_nvp("iDigit", iDigit);
    ar & make_nvp("bZero", bZero);
    ar & make_nvp("iRMenuFg", iRMenuFg);
    ar & make_nvp("bTmpOnece", bTmpOnece);
    ar & make_nvp("bErrDown", bErrDown);
    ar & make_nvp("bDspNumDlgFg", bDspNumDlgFg);
    ar & make_nvp("bDispLastPosFg", bDispLastPosFg);
    ar & make_nvp("bGridDspModeExtr", bGridDspModeExtr);
    ar & make_nvp("bScTestBtn", bScTestBtn);
    ar & make_nvp("iDefPaperType", iDefPaperType);
    // Doubles and strings go through the archive's Double and Text helpers rather than plain
    // make_nvp.
    Double(ar, "dDefPaperScale", dDefPaperScale);
    Double(ar, "dDelPaperCx", dDelPaperCx);
    Double(ar, "dDelPaperCy", dDelPaperCy);
    ar & make_nvp("MsgFg", MsgFg);
    ar & make_nvp("bPaperOrg", bPaperOrg);
    ar & make_nvp("iGridNoDetFlg", iGridNoDetFlg);
    ar & make_nvp("iGridCutFg", iGridCutFg);
    ar & make_nvp("bTermDrawFg", bTermDrawFg);
    ar & make_nvp("bCurSorAreaDsp", bCurSorAreaDsp);
    ar & make_nvp("iDigit_dEpsAngle", iDigit_dEpsAngle);
    ar & make_nvp("iDigit_dEps", iDigit_dEps);
    ar & make_nvp("bPointSize", bPointSize);
    ar & make_nvp("bLineWidthSize", bLineWidthSize);
    ar & make_nvp("bColorMode", bColorMode);
    ar & make_nvp("lMenuMode", lMenuMode);
    Double(ar, "CursorRate", CursorRate);
    ar & make_nvp("iStartOpenDlgFg", iStartOpenDlgFg);
    Text(ar, "SysZumenDir", SysZumenDir);
    Text(ar, "szLayDefPat", szLayDefPat);
    Text(ar, "szDefPaperStr1", szDefPaperStr1);
    Text(ar, "szDefPaperStr2", szDefPaperStr2);
    Text(ar, "szDefPaperStr3", szDefPaperStr3);
    Text(ar, "szDefPaperPtn", szDefPaperPtn);
    Text(ar, "szLPatRd", szLPatRd);
    // The whole array of kCmdPanelPages page numbers is stored as one element.
    ar & make_nvp("iCmdPanelCurrPage", iCmdPanelCurrPage);
    LMsFg = static_cast<int>(snapMask);
}

// Screen starts just inside the primary screen's size. A load that carries "Screen" replaces it.
LocalSettingsWindow::LocalSettingsWindow() {
    Screen.left = 0;
    Screen.top = 0;
    Screen.right = GetSystemMetrics(SM_CXSCREEN) - 2;
    Screen.bottom = GetSystemMetrics(SM_CYSCREEN) - 2;
}

template <class Archive>
void LocalSettingsWindow::serialize(Archive& ar, unsigned int) {
    ar & make_nvp("Screen", Screen);
    ar & make_nvp("MOUSE", MOUSE);
    ar & make_nvp("PNL_MAIN", PNL_MAIN);
    ar & make_nvp("PNL_CMD", PNL_CMD);
    // TbarDisp goes through TextList and is stored as a list of strings taken from the vector.
    settings_archive::TextList(ar, "TbarDisp", TbarDisp);
    ar & make_nvp("ToolPanelDispMode", ToolPanelDispMode);
}

template <class Archive>
void LocalSettingsStackCmd::serialize(Archive& ar, unsigned int) {
    // CmdId and CmdName are stored as two separate lists that are matched by position.
    settings_archive::IntListNvp(ar, "CmdId", CmdId);
    settings_archive::TextList(ar, "CmdName", CmdName);
}

KELVORA_SETTINGS_SERIALIZE(LocalSettingsSetup)
KELVORA_SETTINGS_SERIALIZE(LocalSettingsWindow)
KELVORA_SETTINGS_SERIALIZE(LocalSettingsStackCmd)
