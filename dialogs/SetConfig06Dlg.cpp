/*
 * Handles the paper and margin frame colours, the eight margins and the paper origin mode, and
 * gets and sets the origin mode of the active drawing. OnInitDialog fills two owner-drawn colour
 * lists and the margin fields from g_paperMargin, and OnDrawItem hands their drawing to the two
 * combo members. Store writes the colours and margins into g_paperMargin and the mode into
 * g_sysParam. It then rewrites the active drawing's mode only if it disagrees, and marks the views
 * dirty.
 */
#include "dialogs/SetConfig06Dlg.h"

#include <cmath>
#include <string>

#include "core/FrameFlags.h"
#include "core/SysParam.h"
#include "dialogs/MarginCheck.h"
#include "dialogs/MarginListDlg.h"
#include "panels/ToolPanelDisp.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

using namespace setconfig;

namespace {

constexpr int kFirstMarginField = 1305;
constexpr int kMarginFields = 8;

// The margins in field order 1305..1312.
double* MarginWords(PaperMarginEx& m, int index) {
    // The order must match the field ids: index 0 is field 1305 (top) and index 7 is field 1312
    // (right2). index must be below kMarginFields.
    double* words[kMarginFields] = {&m.top, &m.bottom, &m.left, &m.right,
                                    &m.top2, &m.bottom2, &m.left2, &m.right2};
    return words[index];
}

void FillColorList(CColorNumberCombo& list) {
    list.FillNumbers(1, 256);
    list.AddColors(g_colorTable, kColorTableSize, 1);
    SendMessageA(list.m_hWnd, CB_SETMINVISIBLE, 16, 0);
}

DrawingInfo* ActiveDrawingInfo() {
    DrawingDb* db = GetActiveDb();
    return db && db->pageInfo0 ? &db->pageInfo0->drawing : nullptr;
}

}  // namespace

bool GetDrawingOriginMode(int& mode) {
    const DrawingInfo* info = ActiveDrawingInfo();
    if (!info) return false;
    mode = info->originMode;
    return true;
}

int SetDrawingOriginMode(int mode) {
    DrawingInfo* info = ActiveDrawingInfo();
    if (!info) return -1;
    info->originMode = mode;
    SetDrawingModified(GetActiveView());
    UpdatePaperScaleDisp();
    FitViewToPaper();
    return 0;
}

LRESULT CSetConfig06Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    // The radios show the drawing's own mode when a drawing is open; the word
    // changes only when the page is stored.
    int origin = g_sysParam.bPaperOrg;
    GetDrawingOriginMode(origin);
    CheckRadio(m_hWnd, {1204, 1205}, origin ? 1204 : 1205);

    const PaperMarginEx& m = g_paperMargin;
    m_paperFrame.Attach(GetDlgItem(1400));
    FillColorList(m_paperFrame);
    // List index is the colour number minus 1, so colour 1 selects the first item.
    SendMessageA(m_paperFrame.m_hWnd, CB_SETCURSEL, m.papercolor - 1, 0);
    m_marginFrame.Attach(GetDlgItem(1402));
    FillColorList(m_marginFrame);
    // A margin colour below 1 means no margin frame: the list selects its first item and the box
    // shows unchecked.
    SendMessageA(m_marginFrame.m_hWnd, CB_SETCURSEL, m.color < 1 ? 0 : m.color - 1, 0);
    SetCheck(m_hWnd, 1104, m.color >= 1);
    EnableMarginFrameColor(m.color >= 1);

    // MarginWords takes a non-const struct, so a copy is read.
    PaperMarginEx shown = m;
    for (int i = 0; i < kMarginFields; ++i) {
        // Each margin field accepts at most 5 characters.
        SendDlgItemMessageA(m_hWnd, kFirstMarginField + i, EM_LIMITTEXT, 5, 0);
        ShowDouble(m_hWnd, kFirstMarginField + i, *MarginWords(shown, i));
    }
    handled = FALSE;
    return TRUE;
}

void CSetConfig06Dlg::EnableMarginFrameColor(bool enable) {
    EnableWindow(GetDlgItem(1402), enable);
    EnableWindow(GetDlgItem(1601), enable);
}

LRESULT CSetConfig06Dlg::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID == 1400) m_paperFrame.DrawItem(item);
    else if (item->CtlID == 1402) m_marginFrame.DrawItem(item);
    else handled = FALSE;
    return 1;
}

LRESULT CSetConfig06Dlg::OnMarginFrameCheck(WORD, WORD, HWND, BOOL&) {
    EnableMarginFrameColor(IsChecked(m_hWnd, 1104));
    return 0;
}

LRESULT CSetConfig06Dlg::OnPickMarginPattern(WORD, WORD, HWND, BOOL&) {
    CMarginListDlg list;
    // Only a result of 1 copies the pattern's eight values into the fields; the margins themselves
    // change only in Store.
    if (list.DoModal(GetActiveWindow()) == 1) {
        const double* values = list.ResultValues();
        for (int i = 0; i < kMarginFields; ++i) ShowDouble(m_hWnd, kFirstMarginField + i, values[i]);
    }
    return 0;
}

void CSetConfig06Dlg::Store() {
    SysParam& p = g_sysParam;
    PaperMarginEx& m = g_paperMargin;
    // Button 1205 stands for mode 0; any other state stores 1.
    p.bPaperOrg = IsChecked(m_hWnd, 1205) ? 0 : 1;
    // A list shown without a selection keeps its word.
    if (int sel = SelectedIndex(m_hWnd, 1400); sel >= 0) m.papercolor = sel + 1;
    if (!IsChecked(m_hWnd, 1104)) m.color = 0;
    else if (int sel = SelectedIndex(m_hWnd, 1402); sel >= 0) m.color = sel + 1;

    // All eight margins are checked before any is stored: one refused entry
    // leaves every margin as it was. An empty field reads as 0.
    double values[kMarginFields] = {};
    bool accepted = true;
    // The loop stops at the first refused entry.
    for (int i = 0; i < kMarginFields && accepted; ++i) {
        const std::string text = ControlText(m_hWnd, kFirstMarginField + i);
        double value = 0.0;
        // A blank field stays 0, and text that does not parse becomes NaN for CheckMarginValue to
        // judge.
        if (text.find_first_not_of(" \t") != std::string::npos && !ParseNumber(text, value))
            value = std::nan("");
        accepted = CheckMarginValue(value, m_hWnd) != 0;
        values[i] = value;
    }
    if (accepted)
        for (int i = 0; i < kMarginFields; ++i) *MarginWords(m, i) = values[i];

    // The drawing's own mode changes (and the drawing with it) only when it differs.
    int drawingMode = 0;
    // The modes are compared as booleans: drawing mode 2 and bPaperOrg 1 count as equal, so
    // nothing is written.
    if (GetDrawingOriginMode(drawingMode) && (drawingMode != 0) != (p.bPaperOrg != 0))
        SetDrawingOriginMode(p.bPaperOrg);
    g_viewsDirty = 1;
}
