/*
 * Collects a new pattern. OnInitDialog shows m_pattern and limits the edits. OnRegister checks the
 * name by the rules CMargin::ParseLine applies, then checks each value through CheckMarginValue.
 * It sets m_pattern and ends with IDOK only when all of them pass.
 */
#include "dialogs/MarginListNewDlg.h"

#include <cstdlib>
#include <string>

#include "core/NumUtil.h"
#include "dialogs/MarginCheck.h"
#include "resources/smalldlgs.h"

namespace {

constexpr int kNameEdit = 1300;
constexpr int kFirstValueEdit = 1305;

}  // namespace

CMarginListNewDlg::CMarginListNewDlg() : CDialogBase<CMarginListNewDlg>(IDD_MARGIN_LIST_NEW) {}

LRESULT CMarginListNewDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    SendDlgItemMessageA(m_hWnd, kNameEdit, EM_LIMITTEXT, 30, 0);
    SetDlgItemTextA(m_hWnd, kNameEdit, m_pattern.m_name.c_str());
    for (int i = 0; i < kMarginValues; ++i) {
        SendDlgItemMessageA(m_hWnd, kFirstValueEdit + i, EM_LIMITTEXT, 5, 0);
        SetDlgItemTextA(m_hWnd, kFirstValueEdit + i, FormatDouble(m_pattern.m_values[i], 15, 1).c_str());
    }
    return TRUE;
}

LRESULT CMarginListNewDlg::OnRegister(WORD, WORD, HWND, BOOL&) {
    std::string name;
    GetDlgItemText(kNameEdit, name);
    const char* problem = nullptr;
    if (name.empty())
        problem = "登録名称を入力してください";
    else if (name.size() > kMarginNameBytes)
        problem = "登録名称は半角30文字（全角15文字）以内で入力してください";
    else if (name.find_first_of(",\"") != std::string::npos)
        problem = "登録名称に「,」と「\"」は使えません";
    // The checks run in order and stop at the first problem, leaving the focus on the field to
    // correct.
    if (problem) {
        MessageBoxA(m_hWnd, problem, "確認", MB_OK | MB_ICONINFORMATION);
        SetFocus(GetDlgItem(m_hWnd, kNameEdit));
        return 0;
    }
    double values[kMarginValues];
    for (int i = 0; i < kMarginValues; ++i) {
        std::string text;
        GetDlgItemText(kFirstValueEdit + i, text);
        // atof gives 0 for text that is not a number, so an empty or non-numeric edit is taken as
        // 0 and passes the check.
        values[i] = atof(text.substr(0, 255).c_str());
        if (!CheckMarginValue(values[i], m_hWnd)) {
            SetFocus(GetDlgItem(m_hWnd, kFirstValueEdit + i));
            return 0;
        }
    }
    m_pattern.Set(name.c_str(), values);
    EndDialog(IDOK);
    return 0;
}
