/*
 * Runs a modal dialog that reads two numbers, as an offset added to a given point or as a
 * coordinate left in g_inputPoint. Each number has an edit field and a horizontal scroll bar, and
 * the two are kept in step both ways. The bars work only when GetDrawingPaperSize returns 1. After
 * a scroll writes the edit text, m_sync skips the one resync that the text change would cause.
 * Values are read from the edits only in OnOK, and the Run functions copy them out and keep them
 * as the next starting pair.
 */
#include "view/InputPointDlg.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/NumUtil.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "view/Geometry.h"
#include "view/InputScaleWnd.h"
#include "view/ViewList.h"

// Zeroed at start, so the first dialog of either kind opens with 0 and 0.
InputPointRecord g_inputPoint = {};

namespace {
constexpr int kTempPointCommand = 3409;   // the tool panel's temporary-point button
constexpr size_t kCalcTextSize = 260;

int PositionOf(HWND bar) { return GetScrollPos(bar, SB_CTL); }
}  // namespace

// A null text reads as 0, as does any text atof cannot read; overflowing text such as 1e999 gives
// infinity from atof and is turned to 0 as well.
double ParseInputNumber(const char* text) {
    const double v = text ? std::atof(text) : 0.0;
    return std::isfinite(v) ? v : 0.0;
}

int InputScrollPosition(double value, double scale, int range) {
    // With value 1250, scale 5000 and range 5000: 1250 + 2500 = 3750; value -3000 gives -500,
    // returned as 0, and 4000 gives 6500, returned as 5000.
    const double p = std::trunc(value / scale * range) + std::trunc(range / 2.0);
    if (!(p >= 0.0)) return 0;   // also NaN
    return p > range ? range : static_cast<int>(p);
}

CInputPointDlg::CInputPointDlg(int mode, double x, double y)
    : CDialogBase<CInputPointDlg>(IDD_INPUT_POINT), m_x(x), m_y(y), m_mode(mode) {}

void CInputPointDlg::ShowValue(HWND edit, double value) {
    SetWindowTextA(edit, FormatDouble(value, 3, 1).c_str());
}

// Only the first 63 characters are read; the rest of a longer text is ignored.
double CInputPointDlg::EditValue(HWND edit) const {
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    return ParseInputNumber(text);
}

void CInputPointDlg::SyncScrollBars() {
    if (m_scaleX != 0.0)
        SetScrollPos(m_barX, SB_CTL, InputScrollPosition(EditValue(m_editX), m_scaleX, m_range), TRUE);
    if (m_scaleY != 0.0)
        SetScrollPos(m_barY, SB_CTL, InputScrollPosition(EditValue(m_editY), m_scaleY, m_range), TRUE);
}

LRESULT CInputPointDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    m_editX = GetDlgItem(m_hWnd, IDC_INPUT_X_EDIT);
    m_editY = GetDlgItem(m_hWnd, IDC_INPUT_Y_EDIT);
    m_once = GetDlgItem(m_hWnd, IDC_INPUT_ONCE);
    m_barX = GetDlgItem(m_hWnd, IDC_INPUT_X_BAR);
    m_barY = GetDlgItem(m_hWnd, IDC_INPUT_Y_BAR);
    ShowValue(m_editX, m_x);
    ShowValue(m_editY, m_y);
    // Both bars start disabled over 0..m_range; the paper-size check below is the only place that
    // enables them.
    for (HWND bar : {m_barX, m_barY}) {
        SetScrollRange(bar, SB_CTL, 0, m_range, FALSE);
        EnableWindow(bar, FALSE);
    }
    HWND view = GetActiveView();
    // Without an active view it returns -1 before the scales, bar positions and check box are set.
    if (!view) return -1;
    double paper[2];
    if (GetDrawingPaperSize(view, paper) == 1) {
        // With the scale equal to the range, each bar step is one unit: position 0 is -2500, 2500
        // is 0 and 5000 is 2500.
        m_scaleX = m_scaleY = 5000.0;
        EnableWindow(m_barX, TRUE);
        EnableWindow(m_barY, TRUE);
    }
    SyncScrollBars();
    SendMessageA(m_once, BM_SETCHECK, g_sysParam.bTmpOnece ? BST_CHECKED : BST_UNCHECKED, 0);
    // The check box is read only in temporary-point mode, so coordinate mode hides it.
    if (m_mode == INPUT_COORDINATE) {
        ShowWindow(m_once, SW_HIDE);
        SetWindowTextA(m_hWnd, "座標入力");
        SetDlgItemTextA(m_hWnd, IDC_INPUT_X_LABEL, "X 座標");
        SetDlgItemTextA(m_hWnd, IDC_INPUT_Y_LABEL, "Y 座標");
    } else {
        ShowWindow(m_once, SW_SHOW);
    }
    handled = FALSE;   // the base's initialisation runs as well
    return 0;
}

LRESULT CInputPointDlg::OnHScroll(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    HWND bar = reinterpret_cast<HWND>(lParam);
    if (bar != m_barX && bar != m_barY) {
        handled = FALSE;
        return 0;
    }
    int p = PositionOf(bar);
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: p -= 1; break;
    case SB_LINERIGHT: p += 1; break;
    case SB_PAGELEFT: p -= 10; break;
    case SB_PAGERIGHT: p += 10; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = static_cast<short>(HIWORD(wParam)); break;
    // Other codes, such as the end of a scroll, leave the bar and the edit as they are.
    default: return 0;
    }
    // Writing the edit below raises EN_CHANGE; with m_sync at 0, OnEditChange skips recomputing
    // the bar from the rounded text and sets m_sync back to 1.
    m_sync = 0;
    p = p < 0 ? 0 : (p > m_range ? m_range : p);
    SetScrollPos(bar, SB_CTL, p, TRUE);
    const double scale = bar == m_barX ? m_scaleX : m_scaleY;
    // m_range / 2 is integer division; with p 3000 and range and scale 5000: (3000 - 2500) / 5000
    // × 5000 = 500.
    const double value = static_cast<double>(p - m_range / 2) / m_range * scale;
    ShowValue(bar == m_barX ? m_editX : m_editY, value);
    return 0;
}

LRESULT CInputPointDlg::OnCalculator(WORD, WORD id, HWND, BOOL&) {
    const bool forX = id == IDC_INPUT_X_CALC;
    char text[kCalcTextSize] = {};
    if (RunDentaku(m_hWnd, 4, forX ? "X の入力" : "Y の入力", text)) {
        // Forces a terminator in case the calculator filled the whole buffer.
        text[kCalcTextSize - 1] = '\0';
        // The answer goes into the field it was asked for.
        SetWindowTextA(forX ? m_editX : m_editY, text);
        SyncScrollBars();
    }
    return 0;
}

LRESULT CInputPointDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    // Enter in the X field moves to the Y field with its text selected, instead of closing.
    if (GetFocus() == m_editX) {
        SetFocus(m_editY);
        SendMessageA(m_editY, EM_SETSEL, 0, -1);
        SendMessageA(m_editY, EM_SCROLLCARET, 0, 0);
        return 0;
    }
    // The values are taken only here, so on cancel X() and Y() keep the constructor's values.
    m_x = EditValue(m_editX);
    m_y = EditValue(m_editY);
    if (m_mode == INPUT_TEMP_POINT) {
        // Posted, not sent, so the panel's command runs after this handler has returned.
        if (SendMessageA(m_once, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            g_sysParam.bTmpOnece = 1;
            HWND main = GetMainWnd();
            HWND panel = main ? reinterpret_cast<HWND>(SendMessageA(main, CWM_GET_PANE_WINDOW, 1, 0)) : nullptr;
            if (panel) PostMessageA(panel, WM_COMMAND, kTempPointCommand, 0);
        } else {
            g_sysParam.bTmpOnece = 0;
        }
    }
    EndDialog(IDOK);
    return 0;
}

LRESULT CInputPointDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
    EndDialog(IDCANCEL);
    return 0;
}

LRESULT CInputPointDlg::OnEditChange(WORD code, WORD, HWND, BOOL& handled) {
    if (code != EN_CHANGE) {
        handled = FALSE;
        return 0;
    }
    if (m_sync) SyncScrollBars();
    m_sync = 1;
    return 0;
}

int RunTempPointDialog(double point[2]) {
    // Without an active view or with a null point, nothing opens and point is unchanged.
    if (!GetActiveView() || !point) return 0;
    CInputPointDlg dlg(INPUT_TEMP_POINT, g_inputPoint.lastX, g_inputPoint.lastY);
    if (dlg.DoModal(GetActiveWindow()) != IDOK) return 0;
    const double ratio = GetDrawingToInputRatio();
    // The offset is typed in input units and divided by the drawing-to-input ratio: ratio 2 and a
    // typed 10 add 5 to the coordinate.
    point[0] += dlg.X() / ratio;
    point[1] += dlg.Y() / ratio;
    // The typed values, not the converted ones, seed the next dialog.
    g_inputPoint.lastX = dlg.X();
    g_inputPoint.lastY = dlg.Y();
    return 1;
}

int RunCoordInputDialog() {
    if (!GetActiveView()) return 0;
    CInputPointDlg dlg(INPUT_COORDINATE, g_inputPoint.lastX, g_inputPoint.lastY);
    if (dlg.DoModal(GetActiveWindow()) == IDOK) {
        g_inputPoint.x = dlg.X();
        g_inputPoint.y = dlg.Y();
        g_inputPoint.z = 0.0;
        g_inputPoint.typed = 1;
        g_inputPoint.lastX = dlg.X();
        g_inputPoint.lastY = dlg.Y();
    } else {
        g_inputPoint.typed = 0;
    }
    if (HWND main = GetMainWnd()) UpdateWindow(main);
    return 1;
}
