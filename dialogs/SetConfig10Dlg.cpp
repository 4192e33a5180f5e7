/*
 * Maps three radio groups to the words that control how line ends, points and line widths scale.
 */
#include "dialogs/SetConfig10Dlg.h"

#include "core/SysParam.h"

using namespace setconfig;

// The template's line-end list (1403) and arrow fields (1305, 1306) are neither
// filled nor read.
LRESULT CSetConfig10Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    const SysParam& p = g_sysParam;
    CheckRadio(m_hWnd, {1200, 1201}, p.bTermDrawFg ? 1200 : 1201);
    CheckRadio(m_hWnd, {1204, 1205}, p.bPointSize ? 1204 : 1205);
    // Widths 1 and 2 have their own buttons; any other value selects 1203, which Store writes back
    // as 0.
    const int width = p.bLineWidthSize == 1 ? 1207 : p.bLineWidthSize == 2 ? 1208 : 1203;
    CheckRadio(m_hWnd, {1207, 1208, 1203}, width);
    handled = FALSE;
    return TRUE;
}

void CSetConfig10Dlg::Store() {
    SysParam& p = g_sysParam;
    p.bTermDrawFg = IsChecked(m_hWnd, 1200) ? 1 : 0;
    p.bPointSize = IsChecked(m_hWnd, 1204) ? 1 : 0;
    p.bLineWidthSize = IsChecked(m_hWnd, 1207) ? 1 : IsChecked(m_hWnd, 1208) ? 2 : 0;
}
