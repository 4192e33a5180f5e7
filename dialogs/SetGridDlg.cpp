/*
 * Edits the grid intervals g_sysParam.grid[0..1], the pick-centre request g_gridPending and, only
 * when iGridCutFg is nonzero, the division choice and detect flag. StoreGrid validates and writes
 * the fields, and OK closes only when it returns 1; Cancel clears g_gridPending and closes with 2.
 * The two calculator buttons fill the X or Y field from RunDentaku.
 */
#include "dialogs/SetGridDlg.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "view/ViewGrid.h"
#include "core/MsgText.h"
#include "core/NumUtil.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "engine/EngineDb.h"
#include "resources/smalldlgs.h"
#include "view/ViewList.h"

namespace {

constexpr int kXEdit = 1300, kYEdit = 1301, kDivisionList = 1401;
constexpr int kDetect = 1207, kShowOnly = 1208, kPickCentre = 1103;
constexpr int kDivisionControls[] = {kDivisionList, 1602, kDetect, kShowOnly, 1601};

// True for an interval the grid cannot use: not finite, nearly zero, negative, or above the limit
// when one applies; with extentX 400 the X limit is 200, so 200 passes and 200.5 fails.
bool BadInterval(double v, double limit, bool hasLimit) {
    return !std::isfinite(v) || std::fabs(v) < 1e-8 || v < 0.0 || (hasLimit && v > limit);
}

}  // namespace

CSetGridDlg::CSetGridDlg() : CDialogBase<CSetGridDlg>(IDD_SET_GRID) {}

int CSetGridDlg::CheckGridInterval(double x, double y, const DrawingInfo* drawing) {
    const bool limits = drawing != nullptr;
    if (BadInterval(x, limits ? drawing->extentX / 2.0 : 0.0, limits)) return kBadX;
    if (BadInterval(y, limits ? drawing->extentY / 2.0 : 0.0, limits)) return kBadY;
    return kIntervalOk;
}

LRESULT CSetGridDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    const SysParam& p = g_sysParam;
    for (int id : {kXEdit, kYEdit}) {
        SendDlgItemMessageA(m_hWnd, id, EM_LIMITTEXT, 20, 0);
        SetDlgItemTextA(m_hWnd, id, FormatDouble(p.grid[id == kXEdit ? 0 : 1], 15, 1).c_str());
    }
    // Zero hides the division controls; otherwise the word is 1-based, so a stored 3 selects the
    // third item (index 2).
    if (p.iGridCutFg != 0) {
        for (const char* item : {"なし", "1/2", "1/3", "1/4", "1/5"})
            SendDlgItemMessageA(m_hWnd, kDivisionList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendDlgItemMessageA(m_hWnd, kDivisionList, CB_SETCURSEL, p.iGridCutFg - 1, 0);
        CheckDlgButton(m_hWnd, p.iGridNoDetFlg != 0 ? kShowOnly : kDetect, BST_CHECKED);
    } else {
        for (int id : kDivisionControls) ShowWindow(GetDlgItem(m_hWnd, id), SW_HIDE);
    }
    return TRUE;
}

int CSetGridDlg::StoreGrid() {
    HWND xEdit = GetDlgItem(m_hWnd, kXEdit), yEdit = GetDlgItem(m_hWnd, kYEdit);
    // Enter in the X field moves to Y with its text selected instead of storing, so the user types
    // X then Y before OK can close the dialog.
    if (GetFocus() == xEdit) {
        SetFocus(yEdit);
        SendMessageA(yEdit, EM_SETSEL, 0, -1);
        SendMessageA(yEdit, EM_SCROLLCARET, 0, 0);
        return 0;
    }
    std::string xText, yText;
    GetDlgItemText(kXEdit, xText);
    GetDlgItemText(kYEdit, yText);
    // atof gives 0 for text that is not a number, which BadInterval then refuses as nearly zero.
    const double x = atof(xText.c_str()), y = atof(yText.c_str());
    DrawingDb* db = GetActiveDb();
    // Without an active drawing only the lower bounds are checked.
    const PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    const int check = CheckGridInterval(x, y, info ? &info->drawing : nullptr);
    if (check != kIntervalOk) {
        MessageBoxA(m_hWnd, GetMsgText(check == kBadX ? 7190 : 7192), GetMsgText(7207), MB_OK | MB_ICONINFORMATION);
        SetFocus(check == kBadX ? xEdit : yEdit);
        return 0;
    }
    SysParam& p = g_sysParam;
    p.grid[0] = x;
    p.grid[1] = y;
    g_gridPending = IsDlgButtonChecked(m_hWnd, kPickCentre) == BST_CHECKED ? 1 : 0;
    if (p.iGridCutFg > 0) {
        // A list shown without a choice keeps its word.
        const LRESULT sel = SendDlgItemMessageA(m_hWnd, kDivisionList, CB_GETCURSEL, 0, 0);
        if (sel >= 0) p.iGridCutFg = static_cast<int>(sel) + 1;
        p.iGridNoDetFlg = IsDlgButtonChecked(m_hWnd, kDetect) == BST_CHECKED ? 0 : 1;
    }
    return 1;
}

LRESULT CSetGridDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    if (StoreGrid() == 1) EndDialog(1);
    return 0;
}

LRESULT CSetGridDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
    g_gridPending = 0;
    EndDialog(2);
    return 0;
}

LRESULT CSetGridDlg::OnCalculator(WORD, WORD id, HWND, BOOL&) {
    // Result 1 from the calculator copies its text into the matching field; button 1001 feeds X,
    // any other id feeds Y.
    char text[260] = "";
    if (RunDentaku(m_hWnd, 4, id == 1001 ? "X の入力" : "Y の入力", text) == 1)
        SetDlgItemTextA(m_hWnd, id == 1001 ? kXEdit : kYEdit, text);
    return 0;
}
