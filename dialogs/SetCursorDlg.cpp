/*
 * Shows the cursor shape (g_sysParam.MOUSE) and hand flag (CURSOR02TYPE) as buttons and stores
 * them at OK, which then sends CWM_CURSOR_SETUP to the main window, restores the input focus and
 * closes.
 */
#include "dialogs/SetCursorDlg.h"

#include <string>

#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/ProfileAccess.h"
#include "core/SysParam.h"
#include "resources/smalldlgs.h"

namespace {

constexpr int kCrossHair = 1200, kSmallCross = 1201, kArrow = 1202, kHand = 1101;

}  // namespace

CSetCursorDlg::CSetCursorDlg() : CDialogBase<CSetCursorDlg>(IDD_SET_CURSOR) {}

LRESULT CSetCursorDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    const SysParam& p = g_sysParam;
    // The three shape buttons have consecutive ids, so MOUSE 0..2 maps to 1200..1202; a value
    // outside that range leaves all three unchecked.
    if (p.MOUSE >= 0 && p.MOUSE <= 2) CheckDlgButton(m_hWnd, kCrossHair + p.MOUSE, BST_CHECKED);
    CheckDlgButton(m_hWnd, kHand, p.CURSOR02TYPE != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CSetCursorDlg::StoreCursor() {
    SysParam& p = g_sysParam;
    // Neither of the first two checked stores 2, so an empty group counts as the arrow.
    p.MOUSE = IsDlgButtonChecked(m_hWnd, kCrossHair) == BST_CHECKED    ? 0
              : IsDlgButtonChecked(m_hWnd, kSmallCross) == BST_CHECKED ? 1
                                                                       : 2;
    const int hand = IsDlgButtonChecked(m_hWnd, kHand) == BST_CHECKED ? 1 : 0;
    // The old flag is compared in its zero/nonzero sense, so the profile is written only when that
    // sense changes.
    if (hand != (p.CURSOR02TYPE != 0 ? 1 : 0)) {
        p.CURSOR02TYPE = hand;
        WriteAppProfileString("SYSTEM", "CURSOR02TYPE", std::to_string(hand).c_str());
    }
}

LRESULT CSetCursorDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    StoreCursor();
    if (HWND main = GetMainWnd()) SendMessageA(main, CWM_CURSOR_SETUP, 0, 0);
    RestoreInputFocus();
    EndDialog(1);
    return 0;
}
