/*
 * Copies two check boxes to and from bCurModeChk and bLastPosViewFg; any nonzero word shows as
 * checked, and Store writes 1 or 0.
 */
#include "dialogs/SetConfig09Dlg.h"

#include "core/SysParam.h"

using namespace setconfig;

LRESULT CSetConfig09Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    SetCheck(m_hWnd, 1100, g_sysParam.bCurModeChk != 0);
    SetCheck(m_hWnd, 1103, g_sysParam.bLastPosViewFg != 0);
    handled = FALSE;
    return TRUE;
}

void CSetConfig09Dlg::Store() {
    g_sysParam.bCurModeChk = IsChecked(m_hWnd, 1100) ? 1 : 0;
    g_sysParam.bLastPosViewFg = IsChecked(m_hWnd, 1103) ? 1 : 0;
}
