/*
 * Builds the settings sheet from its ten page members and gives it the panel look: the background
 * is filled with the panel face, the OK button is owner-drawn over a panel-colour brush, and the
 * window is centred on its owner the first time it is shown. The precreate callback removes the
 * context-help style from the sheet's template before the window exists.
 */
#include "dialogs/SetConfigDlg.h"

#include "core/SettingsApply.h"
#include "dialogs/DialogBase.h"

CSetConfigDlg::CSetConfigDlg(const char* title, UINT startPage, HWND parent)
    : CPropertySheetImpl<CSetConfigDlg>(title, startPage, parent) {
    // The sheet shows no Apply button.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    CPropertyPageWindow* pages[] = {&m_page01, &m_page02, &m_page03, &m_page04, &m_page05,
                                    &m_page06, &m_page07, &m_page08, &m_page09, &m_page10};
    for (CPropertyPageWindow* page : pages) AddPage(*page);
    m_hBrush.Attach(CreateSolidBrush(GetPanelColor()));
}

void ClearContextHelpStyle(void* dialogTemplate) {
    if (!dialogTemplate) return;
    auto* words = static_cast<WORD*>(dialogTemplate);
    // An extended template starts with version 1 and signature 0xFFFF, and its style follows
    // helpID and exStyle, 12 bytes in.
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    auto* style = reinterpret_cast<DWORD*>(static_cast<BYTE*>(dialogTemplate) + (extended ? 12 : 0));
    *style &= ~static_cast<DWORD>(DS_CONTEXTHELP);
}

int CALLBACK CSetConfigDlg::PropSheetCallback(HWND hWnd, UINT msg, LPARAM lParam) {
    if (msg == PSCB_PRECREATE) {
        ClearContextHelpStyle(reinterpret_cast<void*>(lParam));
        return 0;
    }
    return CPropertySheetWindow::PropSheetCallback(hWnd, msg, lParam);
}

LRESULT CSetConfigDlg::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
    FillPanelFace(m_hWnd, reinterpret_cast<HDC>(wParam));
    return 1;
}

LRESULT CSetConfigDlg::OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    // Only the first show centres, so any later move of the sheet is kept.
    if (wParam && !m_centred) {
        CenterOnOwner(m_hWnd);
        m_centred = true;
    }
    handled = FALSE;
    return 0;
}

LRESULT CSetConfigDlg::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID != IDOK) {
        handled = FALSE;
        return 0;
    }
    DrawDefaultColorButton(item);
    return 0;
}

LRESULT CSetConfigDlg::OnOk(WORD, WORD, HWND, BOOL& handled) {
    // A null rectangle repaints the whole sheet.
    InvalidateRect(nullptr, nullptr, FALSE);
    handled = FALSE;  // the sheet's own OK follows
    return 0;
}

LRESULT CSetConfigDlg::OnCtlColorBtn(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    // Buttons other than OK get 0 and keep their default colours.
    if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDOK) return 0;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(m_hBrush.Get());
}
