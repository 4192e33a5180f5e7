/*
 * Shows and stores the first settings page from g_sysParam. OnInitDialog fills the check boxes and
 * three owner-drawn colour lists. UpdateColorSamples recomputes the rubber-line and highlight
 * swatches for the chosen background. Store writes the controls back and then the local settings.
 * The swatches preview the chosen background, but bBkColor itself changes only in Store.
 */
#include "dialogs/SetConfig01Dlg.h"

#include <cstdint>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"

using namespace setconfig;

namespace {

constexpr int kRubberColors = 15;
constexpr int kHighlightColors = 256;

}  // namespace

// Example: red RGB(255,0,0) on white RGB(255,255,255) gives RGB(0,255,255); the mask clears the
// top byte of the result.
COLORREF RubberLineSwatch(COLORREF color, COLORREF background) {
    return (color ^ background) & 0x00FFFFFF;
}

bool RequestColorTable(COLORREF* table) {
    int32_t answer[kColorTableSize] = {};
    HWND main = GetMainWnd();
    // The answer comes into a buffer of 32-bit integers. It is copied only when the main window
    // exists and returns non-zero; otherwise g_colorTable is copied and false is returned.
    if (main && SendMessageA(main, CWM_GET_COLOR_TABLE, 101, reinterpret_cast<LPARAM>(answer))) {
        for (int i = 0; i < kColorTableSize; ++i) table[i] = static_cast<COLORREF>(answer[i]);
        return true;
    }
    for (int i = 0; i < kColorTableSize; ++i) table[i] = g_colorTable[i];
    return false;
}

LRESULT CSetConfig01Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    const SysParam& p = g_sysParam;
    m_toolHelp = GetDlgItem(1100);
    m_resetPositions = GetDlgItem(1101);
    m_numInput = GetDlgItem(1102);
    m_faithful = GetDlgItem(1204);
    m_adjust = GetDlgItem(1205);
    m_invert = GetDlgItem(1206);
    m_background.Attach(GetDlgItem(1401));
    m_rubber.Attach(GetDlgItem(1402));
    m_highlight.Attach(GetDlgItem(1403));

    SetCheck(m_hWnd, 1100, p.bToolHlp != 0);
    // Box 1101 is checked when bWindowSz is 0, the reverse of the two boxes around it.
    SetCheck(m_hWnd, 1101, p.bWindowSz == 0);
    SetCheck(m_hWnd, 1102, p.bDspNumDlgFg != 0);
    // bColorMode 1 selects 1205, 2 selects 1206, and any other value selects 1204.
    const int mode = p.bColorMode == 1 ? 1205 : p.bColorMode == 2 ? 1206 : 1204;
    for (int id : {1204, 1205, 1206}) SetCheck(m_hWnd, id, id == mode);

    const COLORREF backgrounds[3] = {RGB(0, 0, 0), RGB(255, 255, 255), p.COLOR_SYS_BK};
    m_background.FillNumbers(0, 2);
    m_background.AddColors(backgrounds, 3, 0);
    // Background rows are 0 black, 1 white and 2 the system background, selected by bBkColor
    // directly. The rubber and highlight lists number from 1, so their words are shifted down by
    // one.
    SendMessageA(m_background.m_hWnd, CB_SETCURSEL, p.bBkColor, 0);
    m_rubber.FillNumbers(1, kRubberColors);
    SendMessageA(m_rubber.m_hWnd, CB_SETCURSEL, p.RUBBERCOL - 1, 0);
    m_highlight.FillNumbers(1, kHighlightColors);
    SendMessageA(m_highlight.m_hWnd, CB_SETCURSEL, p.iHighlightColor - 1, 0);
    UpdateColorSamples(false);
    handled = FALSE;
    return TRUE;
}

void CSetConfig01Dlg::UpdateColorSamples(bool changed) {
    const int chosen = SelectedIndex(m_hWnd, 1401);
    const COLORREF background = m_background.GetColor(chosen);

    COLORREF rubber[kRubberColors + 1] = {};
    // rubber is indexed by colour number 1..15; entry 0 stays zero.
    for (int n = 1; n <= kRubberColors; ++n) rubber[n] = RubberLineSwatch(g_colorTable[n], background);

    COLORREF table[kColorTableSize];
    const int savedBackground = g_sysParam.bBkColor;
    // bBkColor is swapped in only for the request, so the table follows the chosen background. It
    // is then put back, so nothing is kept before Store.
    if (chosen >= 0) g_sysParam.bBkColor = chosen;
    RequestColorTable(table);
    g_sysParam.bBkColor = savedBackground;

    if (!changed) {
        m_rubber.AddColors(rubber, kRubberColors + 1, 1);
        m_highlight.AddColors(table, kHighlightColors + 1, 1);
        return;
    }
    m_rubber.SetColors(rubber, kRubberColors, 1);
    m_highlight.SetColors(table, kHighlightColors, 1);
    InvalidateRect(m_rubber.m_hWnd, nullptr, TRUE);
    InvalidateRect(m_highlight.m_hWnd, nullptr, TRUE);
}

LRESULT CSetConfig01Dlg::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    switch (item->CtlID) {
    case 1401: m_background.DrawItem(item); return 1;
    case 1402: m_rubber.DrawItem(item); return 1;
    case 1403: m_highlight.DrawItem(item); return 1;
    default: handled = FALSE; return 0;
    }
}

LRESULT CSetConfig01Dlg::OnBackgroundChange(WORD code, WORD, HWND, BOOL& handled) {
    if (code != CBN_SELCHANGE) {
        handled = FALSE;
        return 0;
    }
    UpdateColorSamples(true);
    return 0;
}

void CSetConfig01Dlg::Store() {
    SysParam& p = g_sysParam;
    CCadSystem& sys = GetCadSystem();
    p.bToolHlp = IsChecked(m_hWnd, 1100) ? 1 : 0;
    sys.RefreshCmdPanel(p.bToolHlp);
    // The reverse of OnInitDialog: a checked 1101 stores 0.
    p.bWindowSz = IsChecked(m_hWnd, 1101) ? 0 : 1;
    p.bDspNumDlgFg = IsChecked(m_hWnd, 1102) ? 1 : 0;
    p.bColorMode = IsChecked(m_hWnd, 1206) ? 2 : IsChecked(m_hWnd, 1205) ? 1 : 0;
    // A list shown without a selection (its word was out of range) keeps its word.
    if (int sel = SelectedIndex(m_hWnd, 1401); sel >= 0) p.bBkColor = sel;
    if (int sel = SelectedIndex(m_hWnd, 1402); sel >= 0) p.RUBBERCOL = sel + 1;
    if (int sel = SelectedIndex(m_hWnd, 1403); sel >= 0) p.iHighlightColor = sel + 1;
    // The settings are written once, after every word is set.
    sys.WriteLocalSettingsIni(nullptr);
}
