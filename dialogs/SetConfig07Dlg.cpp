#include "dialogs/SetConfig07Dlg.h"

#include <cmath>
#include <string>

#include "core/CadSystem.h"
#include "core/NumUtil.h"
#include "core/SysParam.h"

using namespace setconfig;

namespace {

// Fills a tolerance list with the digit counts of the range {default, min, max}
// and selects the item of `current` (the first item when none matches).
void FillEpsList(HWND page, int id, const int* range, int current) {
    HWND list = GetDlgItem(page, id);
    int select = 0;
    for (int n = range[1]; n <= range[2]; ++n) {
        LRESULT at = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EpsText(n).c_str()));
        if (at < 0) continue;
        SendMessageA(list, CB_SETITEMDATA, at, n);
        if (n == current) select = static_cast<int>(at);
    }
    SendMessageA(list, CB_SETCURSEL, select, 0);
}

// The tolerance chosen in a list: stored with its digit count unless it is not
// a tolerance (no selection), which is refused with the message.
void StoreEps(HWND page, int id, const char* refusal, double& word, int& digits) {
    const int sel = SelectedIndex(page, id);
    const int n = sel < 0 ? -1 : static_cast<int>(SendDlgItemMessageA(page, id, CB_GETITEMDATA, sel, 0));
    const double d = std::pow(10.0, -(n + 1));
    if (d <= 0.0 || d >= 1.0) {
        MessageBoxA(page, refusal, "確認", MB_OK);
        return;
    }
    word = d;
    digits = n;
}

void SelectText(HWND page, int id, const std::string& text) {
    LRESULT at = SendDlgItemMessageA(page, id, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(text.c_str()));
    if (at != CB_ERR) SendDlgItemMessageA(page, id, CB_SETCURSEL, at, 0);
}

}  // namespace

std::string EpsText(int digits) { return FormatDouble(std::pow(10.0, -(digits + 1)), 15, 1); }

LRESULT CSetConfig07Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    for (int n = 0; n <= 9; ++n)
        SendDlgItemMessageA(m_hWnd, 1400, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(n).c_str()));
    SendDlgItemMessageA(m_hWnd, 1400, CB_SETCURSEL, g_sysParam.iDigit, 0);
    SetCheck(m_hWnd, 1100, g_sysParam.bZero != 0);

    const LocalSettingsSetup& setup = GetCadSystem().m_setup;
    int length[3], angle[3];
    LocalSettingsSetup::GetEpsDigitRanges(length, angle);
    FillEpsList(m_hWnd, 1401, length, setup.iDigit_dEps);
    FillEpsList(m_hWnd, 1403, angle, setup.iDigit_dEpsAngle);
    handled = FALSE;
    return TRUE;
}

LRESULT CSetConfig07Dlg::OnResetEps(WORD, WORD, HWND, BOOL&) {
    if (MessageBoxA(m_hWnd, "数値誤差を初期化します。", "確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    int length[3], angle[3];
    LocalSettingsSetup::GetEpsDigitRanges(length, angle);
    SelectText(m_hWnd, 1401, EpsText(length[0]));
    SelectText(m_hWnd, 1403, EpsText(angle[0]));
    return 0;
}

void CSetConfig07Dlg::Store() {
    SysParam& p = g_sysParam;
    LocalSettingsSetup& setup = GetCadSystem().m_setup;
    p.bZero = IsChecked(m_hWnd, 1100) ? 1 : 0;
    // A list shown without a selection keeps its word.
    if (int sel = SelectedIndex(m_hWnd, 1400); sel >= 0) p.iDigit = sel;
    StoreEps(m_hWnd, 1401, "数値誤差の値が異常です。無視します。", p.dEps, setup.iDigit_dEps);
    StoreEps(m_hWnd, 1403, "角度誤差の値が異常です。無視します。", p.dEpsAngle, setup.iDigit_dEpsAngle);
    setup.UpdateEps(false);
}
