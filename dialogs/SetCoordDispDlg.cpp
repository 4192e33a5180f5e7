/*
 * Shows the coordinate-display choice from g_sysParam.bDispLastPosFg as one checked button and
 * writes it back at OK, which closes the dialog with result 1.
 */
#include "dialogs/SetCoordDispDlg.h"

#include "core/SysParam.h"
#include "resources/smalldlgs.h"

namespace {

constexpr int kCentreOrigin = 1200, kFromLastPoint = 1201;

}  // namespace

CSetCoordDispDlg::CSetCoordDispDlg() : CDialogBase<CSetCoordDispDlg>(IDD_SET_COORD_DISP) {}

LRESULT CSetCoordDispDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    CheckDlgButton(m_hWnd, g_sysParam.bDispLastPosFg != 0 ? kFromLastPoint : kCentreOrigin, BST_CHECKED);
    return TRUE;
}

LRESULT CSetCoordDispDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    // Any state other than kCentreOrigin checked, including neither button checked, stores 1.
    g_sysParam.bDispLastPosFg = IsDlgButtonChecked(m_hWnd, kCentreOrigin) == BST_CHECKED ? 0 : 1;
    EndDialog(1);
    return 0;
}
