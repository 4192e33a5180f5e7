/*
 * Shows and stores the cursor kind (three radios), the detection-frame box and the hand-cursor
 * box. Store writes the hand cursor to the application profile only when it changed. It asks the
 * main window to set the cursor up again only when the kind or the frame changed.
 */
#include "dialogs/SetConfig08Dlg.h"

#include <string>

#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/ProfileAccess.h"
#include "core/SysParam.h"

using namespace setconfig;

LRESULT CSetConfig08Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    const SysParam& p = g_sysParam;
    const int kind = p.MOUSE == 0 ? 1200 : p.MOUSE == 1 ? 1201 : p.MOUSE == 2 ? 1202 : 0;
    CheckRadio(m_hWnd, {1200, 1201, 1202}, kind);
    SetCheck(m_hWnd, 1100, p.bCurSorAreaDsp != 0);
    SetCheck(m_hWnd, 1101, p.CURSOR02TYPE != 0);
    handled = FALSE;
    return TRUE;
}

void CSetConfig08Dlg::Store() {
    SysParam& p = g_sysParam;
    const int kindBefore = p.MOUSE;
    const int frameBefore = p.bCurSorAreaDsp;
    // With no radio checked, the kind becomes 2.
    p.MOUSE = IsChecked(m_hWnd, 1200) ? 0 : IsChecked(m_hWnd, 1201) ? 1 : 2;
    const int hand = IsChecked(m_hWnd, 1101) ? 1 : 0;
    if (hand != (p.CURSOR02TYPE != 0 ? 1 : 0)) {
        p.CURSOR02TYPE = hand;
        WriteAppProfileString("SYSTEM", "CURSOR02TYPE", std::to_string(hand).c_str());
    }
    p.bCurSorAreaDsp = IsChecked(m_hWnd, 1100) ? 1 : 0;
    if (p.MOUSE != kindBefore || p.bCurSorAreaDsp != frameBefore)
        if (HWND main = GetMainWnd()) SendMessageA(main, CWM_CURSOR_SETUP, 0, 0);
}
