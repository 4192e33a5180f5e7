/*
 * Maps the hit-order radios, the find-beep box and the three snap-feedback radios to and from the
 * system words.
 */
#include "dialogs/SetConfig05Dlg.h"

#include "core/SysParam.h"

using namespace setconfig;

LRESULT CSetConfig05Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    const SysParam& p = g_sysParam;
    CheckRadio(m_hWnd, {1200, 1201}, p.bElmHit ? 1200 : 1201);
    SetCheck(m_hWnd, 1100, p.bBeepFind != 0);
    // A snap mode outside 0..2 maps to 0, which matches no button, so all three show unchecked.
    const int snap = p.iSnapShowMode == 0 ? 1204 : p.iSnapShowMode == 1 ? 1205 : p.iSnapShowMode == 2 ? 1206 : 0;
    CheckRadio(m_hWnd, {1204, 1205, 1206}, snap);
    handled = FALSE;
    return TRUE;
}

void CSetConfig05Dlg::Store() {
    SysParam& p = g_sysParam;
    p.bElmHit = IsChecked(m_hWnd, 1200) ? 1 : 0;
    p.bBeepFind = IsChecked(m_hWnd, 1100) ? 1 : 0;
    // The last checked button wins; none checked leaves the word.
    const int snapButtons[3] = {1204, 1205, 1206};
    for (int mode = 0; mode < 3; ++mode)
        if (IsChecked(m_hWnd, snapButtons[mode])) p.iSnapShowMode = mode;
}
