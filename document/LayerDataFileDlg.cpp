/*
 * Runs the pattern list dialog: the list shows the stored layer patterns, and selecting one shows
 * its preview. The buttons save, load, delete, import or export through the layer pattern
 * functions. Handlers that change the stored patterns call Refresh, which rebuilds the list and
 * clears the name and preview fields. A load that returns 1 ends the dialog with 1.
 */
#include "document/LayerDataFileDlg.h"

#include <string>
#include <vector>

#include "core/SettingsApply.h"
#include "core/StrUtil.h"
#include "document/LayerPattern.h"

LRESULT CLayerDataFileDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    // One less than the name buffer's size, leaving room for the NUL.
    SendDlgItemMessageA(m_hWnd, IDC_LDF_NAME, EM_LIMITTEXT, kLayerPatternNameSize - 1, 0);
    ListLayerPatterns(m_hWnd);
    if (HWND save = GetDlgItem(m_hWnd, IDC_LDF_SAVE))
        SetWindowLongPtrA(save, GWL_STYLE, GetWindowLongPtrA(save, GWL_STYLE) | BS_OWNERDRAW);
    return TRUE;
}

LRESULT CLayerDataFileDlg::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // Other controls are left unhandled for the base handlers.
    if (item->CtlID != IDC_LDF_SAVE) {
        handled = FALSE;
        return 0;
    }
    DrawColorButton(item, 0);
    return TRUE;
}

bool CLayerDataFileDlg::SelectedName(std::string& name) const {
    HWND list = GetDlgItem(m_hWnd, IDC_LDF_LIST);
    // The caret item is read, not the selection; an empty list yields -1, which the range check
    // rejects.
    const LRESULT caret = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
    if (caret < 0 || caret >= SendMessageA(list, LB_GETCOUNT, 0, 0)) return false;
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, caret, 0);
    if (length < 0) return false;
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, caret, reinterpret_cast<LPARAM>(text.data()));
    name = text.data();
    return true;
}

void CLayerDataFileDlg::Refresh() {
    SendDlgItemMessageA(m_hWnd, IDC_LDF_LIST, LB_RESETCONTENT, 0, 0);
    ListLayerPatterns(m_hWnd);
    SetDlgItemTextA(m_hWnd, IDC_LDF_NAME, "");
    SetDlgItemTextA(m_hWnd, IDC_LDF_PREVIEW, "");
}

LRESULT CLayerDataFileDlg::OnSelChange(WORD code, WORD, HWND, BOOL&) {
    std::string name;
    if (code == LBN_SELCHANGE && SelectedName(name)) ShowLayerPatternPreview(m_hWnd, name.c_str());
    return 0;
}

LRESULT CLayerDataFileDlg::OnSave(WORD, WORD, HWND, BOOL&) {
    std::string text;
    GetDlgItemText(IDC_LDF_NAME, text);
    // The edit counts characters; a pattern name holds at most 20 bytes.
    char name[kLayerPatternNameSize];
    CopyTextBounded(name, sizeof name, text);
    if (SaveLayerPattern(m_hWnd, name) == 1) Refresh();
    return 0;
}

LRESULT CLayerDataFileDlg::OnLoad(WORD, WORD, HWND, BOOL&) {
    std::string name;
    if (SelectedName(name) && LoadLayerPatternToPage(m_hWnd, name.c_str()) == 1) EndDialog(1);
    return 0;
}

LRESULT CLayerDataFileDlg::OnDelete(WORD, WORD, HWND, BOOL&) {
    std::string name;
    // Refresh also runs when no name is selected; only a delete that returns 0 leaves the list as
    // it is.
    if (SelectedName(name) && DeleteLayerPattern(m_hWnd, name.c_str()) == 0) return 0;
    Refresh();
    return 0;
}

LRESULT CLayerDataFileDlg::OnImport(WORD, WORD, HWND, BOOL&) {
    if (CopyLayerPatternFile(m_hWnd, 0) == 1) Refresh();
    return 0;
}

LRESULT CLayerDataFileDlg::OnExport(WORD, WORD, HWND, BOOL&) {
    CopyLayerPatternFile(m_hWnd, 1);
    return 0;
}
