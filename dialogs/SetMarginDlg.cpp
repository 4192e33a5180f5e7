/*
 * Edits g_paperMargin: the paper frame colour, the margin frame colour with its on/off check, and
 * eight margins in fields 1305..1312. Two CColorNumberCombo lists are filled at init and drawn
 * through WM_DRAWITEM; the check enables or disables the margin colour list and its label.
 * StoreMargins validates every field before writing anything, then sets g_viewsDirty; OK repaints
 * the active view and closes.
 */
#include "dialogs/SetMarginDlg.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FrameFlags.h"
#include "core/SysParam.h"
#include "dialogs/MarginCheck.h"
#include "resources/smalldlgs.h"
#include "view/ViewList.h"

namespace {

constexpr int kPaperFrame = 1400, kMarginFrame = 1402, kMarginFrameLabel = 1700, kShowMarginFrame = 1104;
constexpr int kFirstMargin = 1305, kMargins = 8;

// The margin words in the order of the fields 1305 .. 1312.
double* MarginWords(PaperMarginEx& m, int i) {
    // Index i maps to field 1305 + i: 0..3 the first set of top, bottom, left, right, 4..7 the
    // second set; i must be 0..7.
    double* words[kMargins] = {&m.top, &m.bottom, &m.left, &m.right, &m.top2, &m.bottom2, &m.left2, &m.right2};
    return words[i];
}

}  // namespace

CSetMarginDlg::CSetMarginDlg() : CDialogBase<CSetMarginDlg>(IDD_SET_MARGIN) {}

LRESULT CSetMarginDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    PaperMarginEx& m = g_paperMargin;
    m_paperFrame.Attach(GetDlgItem(m_hWnd, kPaperFrame));
    m_paperFrame.FillNumbers(0, 256);
    m_paperFrame.AddColors(g_colorTable, kColorTableSize, 0);
    // The paper list counts from 0, so its index equals papercolor; the margin list counts from 1,
    // so m.color 5 selects index 4 and index 4 stores back 5.
    SendMessageA(m_paperFrame.m_hWnd, CB_SETCURSEL, m.papercolor, 0);
    m_marginFrame.Attach(GetDlgItem(m_hWnd, kMarginFrame));
    m_marginFrame.FillNumbers(1, 256);
    m_marginFrame.AddColors(g_colorTable, kColorTableSize, 1);
    // m.color 0 means the margin frame is off; the list then opens on its first item but disabled.
    const bool frameOn = m.color >= 1;
    SendMessageA(m_marginFrame.m_hWnd, CB_SETCURSEL, frameOn ? m.color - 1 : 0, 0);
    CheckDlgButton(m_hWnd, kShowMarginFrame, frameOn ? BST_CHECKED : BST_UNCHECKED);
    EnableMarginFrameColor(frameOn);
    for (HWND list : {m_paperFrame.m_hWnd, m_marginFrame.m_hWnd}) SendMessageA(list, CB_SETMINVISIBLE, 16, 0);
    for (int i = 0; i < kMargins; ++i) {
        char text[64];
        snprintf(text, sizeof text, "%g", *MarginWords(m, i));
        SendDlgItemMessageA(m_hWnd, kFirstMargin + i, EM_LIMITTEXT, 5, 0);
        SetDlgItemTextA(m_hWnd, kFirstMargin + i, text);
    }
    return TRUE;
}

void CSetMarginDlg::EnableMarginFrameColor(bool on) {
    EnableWindow(m_marginFrame.m_hWnd, on);
    EnableWindow(GetDlgItem(m_hWnd, kMarginFrameLabel), on);
}

LRESULT CSetMarginDlg::OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID == kPaperFrame) m_paperFrame.DrawItem(item);
    else if (item->CtlID == kMarginFrame) m_marginFrame.DrawItem(item);
    else return CDialogBaseCore::OnDrawItem(msg, wParam, lParam, handled);
    return TRUE;
}

LRESULT CSetMarginDlg::OnMarginFrameCheck(WORD, WORD, HWND, BOOL&) {
    EnableMarginFrameColor(IsDlgButtonChecked(m_hWnd, kShowMarginFrame) == BST_CHECKED);
    return 0;
}

int CSetMarginDlg::StoreMargins() {
    double values[kMargins];
    for (int i = 0; i < kMargins; ++i) {
        std::string text;
        GetDlgItemText(kFirstMargin + i, text);
        // Only the first 255 characters are parsed; on refusal the loop stops and focuses that
        // field, so later fields are not checked and nothing is stored.
        values[i] = atof(text.substr(0, 255).c_str());
        if (!CheckMarginValue(values[i], m_hWnd)) {
            SetFocus(GetDlgItem(m_hWnd, kFirstMargin + i));
            return 0;
        }
    }
    PaperMarginEx& m = g_paperMargin;
    // A list shown without a choice keeps its word.
    if (IsDlgButtonChecked(m_hWnd, kShowMarginFrame) != BST_CHECKED) m.color = 0;
    else if (LRESULT sel = SendMessageA(m_marginFrame.m_hWnd, CB_GETCURSEL, 0, 0); sel >= 0)
        m.color = static_cast<int>(sel) + 1;
    if (LRESULT sel = SendMessageA(m_paperFrame.m_hWnd, CB_GETCURSEL, 0, 0); sel >= 0)
        m.papercolor = static_cast<int>(sel);
    for (int i = 0; i < kMargins; ++i) *MarginWords(m, i) = values[i];
    g_viewsDirty = 1;
    return 1;
}

LRESULT CSetMarginDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    if (StoreMargins() != 1) return 0;
    if (HWND view = GetActiveView()) InvalidateRect(view, nullptr, TRUE);
    EndDialog(1);
    return 0;
}
