/*
 * Implements the drawing information dialog used in create mode, in edit mode and by the start
 * dialog. OnInitDialog fills the paper, orientation, scale and layer-pattern lists, loads the
 * stored defaults in create mode and shows the DrawingInfo record. While it does so, m_showing
 * makes the scale and paper-size handlers skip their recalculation. During editing, changes to
 * paper, scale or paper size recompute the drawing-size read-out as paper size divided by scale.
 * OK calls StoreDrawingInfo, which checks the scale and paper, writes the record and copies the
 * accepted values into g_sysParam as the next defaults; the name, author, comment and scale fields
 * also keep an input history.
 */
#include "dialogs/CreateZumenDlg.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "cmdhost/CmdHistory.h"
#include "core/InputCalc.h"
#include "core/MsgText.h"
#include "core/NumUtil.h"
#include "core/StrUtil.h"
#include "core/ProfileAccess.h"
#include "core/SysParam.h"
#include "document/LayerPattern.h"
#include "panels/ToolPanelDisp.h"
#include "view/Geometry.h"

namespace {

// This is the last paper-list entry and stands for a size typed into the paper fields;
// FindPaperRow maps it to kCustomPaperRow.
const char kCustomPaper[] = "その他";
// This is pattern-list entry 0; StoreDrawingInfo stores an empty pattern name when it is chosen.
const char kNoPattern[] = "設定しない";
// History key of each field, indexed the same way as kHistoryFields and m_historyKey (0 name, 1
// author, 2 comment, 3 scale).
const char* const kHistoryKeys[4] = {"NZ_STR1", "NZ_STR2", "NZ_STR3", "NZ_STR4"};
const int kHistoryFields[4] = {IDC_ZUMEN_NAME, IDC_ZUMEN_AUTHOR, IDC_ZUMEN_COMMENT, IDC_SCALE_COMBO};
// Tolerance used when matching scales and when treating a scale or custom size as zero.
const double kNear = 1e-8;

// Every numeric field is read through a fresh CInputCalc evaluation of its text.
double Evaluate(const std::string& text) {
    CInputCalc calc;
    return calc.Evaluate(text.c_str());
}

std::string WindowText(HWND hWnd) {
    if (!hWnd) return std::string();
    int length = GetWindowTextLengthA(hWnd);
    // A missing window or empty text gives an empty string. The buffer has room for the
    // terminator, and only the count actually copied is kept.
    if (length <= 0) return std::string();
    std::vector<char> buffer(length + 1);
    int got = GetWindowTextA(hWnd, buffer.data(), length + 1);
    return std::string(buffer.data(), got > 0 ? got : 0);
}

std::string ComboItemText(HWND combo, int index) {
    // A negative index, such as CB_ERR from CB_GETCURSEL when nothing is selected, or a failed
    // read gives an empty string.
    if (index < 0) return std::string();
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length < 0) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    LRESULT got = SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    return got == CB_ERR ? std::string() : std::string(buffer.data(), static_cast<size_t>(got));
}

int AddComboItem(HWND combo, const char* text) {
    return static_cast<int>(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// Linear search for the exact text; returns -1 when no item matches.
int FindComboItem(HWND combo, const std::string& text) {
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        if (ComboItemText(combo, i) == text) return i;
    return -1;
}

void ShowWarning(HWND owner, int textId) {
    MessageBoxA(owner, GetMsgText(textId), GetMsgText(5150), MB_OK | MB_ICONWARNING);
}

}  // namespace

// This public form uses the plain dialog template and marks the dialog as not being the start
// dialog.
CCreateZumenDlg::CCreateZumenDlg(DrawingInfo* info, int mode)
    : CCreateZumenDlg(IDD_CREATE_ZUMEN, info, mode, false) {}

CCreateZumenDlg::CCreateZumenDlg(UINT templateId, DrawingInfo* info, int mode, bool startDialog)
    : CDialogBase<CCreateZumenDlg>(templateId), m_info(info), m_mode(mode), m_startDialog(startDialog) {}

// ---- show step --------------------------------------------------------------

LRESULT CCreateZumenDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    // Stays true until the end of init, so the notifications that filling the fields sends do not
    // recompute sizes.
    m_showing = true;
    TakeControls();
    // All four size fields start disabled. SelectPaperOfRecord enables the two paper fields again
    // only for a custom paper, and the drawing-size fields stay read-only.
    for (HWND field : {m_paperWidth, m_paperHeight, m_drawingWidth, m_drawingHeight})
        EnableWindow(field, FALSE);
    FillPaperList();
    FillOrientationList();
    // In create mode the record is overwritten with the defaults before FillScaleList, so the
    // remembered scale item matches the default scale.
    if (m_mode == kCreateMode) TakeDefaults();
    int scaleItem = FillScaleList();
    FillLayerPatternList();
    ShowRecord(scaleItem);
    SelectPaperOfRecord();
    // Only the plain edit dialog changes its title and hides the layer pattern list and its label;
    // the start dialog keeps them.
    if (m_mode == kEditMode && !m_startDialog) {
        SetWindowTextA(m_hWnd, GetMsgText(5115));
        ShowWindow(m_patternList, SW_HIDE);
        ShowWindow(GetDlgItem(m_hWnd, IDC_LAYER_PATTERN_LABEL), SW_HIDE);
    }
    m_showing = false;
    return TRUE;
}

void CCreateZumenDlg::TakeControls() {
    m_name = GetDlgItem(m_hWnd, IDC_ZUMEN_NAME);
    m_author = GetDlgItem(m_hWnd, IDC_ZUMEN_AUTHOR);
    m_comment = GetDlgItem(m_hWnd, IDC_ZUMEN_COMMENT);
    m_paperWidth = GetDlgItem(m_hWnd, IDC_PAPER_WIDTH);
    m_paperHeight = GetDlgItem(m_hWnd, IDC_PAPER_HEIGHT);
    m_drawingWidth = GetDlgItem(m_hWnd, IDC_DRAWING_WIDTH);
    m_drawingHeight = GetDlgItem(m_hWnd, IDC_DRAWING_HEIGHT);
    m_paperList = GetDlgItem(m_hWnd, IDC_PAPER_LIST);
    m_orientList = GetDlgItem(m_hWnd, IDC_ORIENT_LIST);
    m_scaleCombo = GetDlgItem(m_hWnd, IDC_SCALE_COMBO);
    m_patternList = GetDlgItem(m_hWnd, IDC_LAYER_PATTERN);
    m_originLowerLeft = GetDlgItem(m_hWnd, IDC_ORIGIN_LOWER_LEFT);
    m_originCentre = GetDlgItem(m_hWnd, IDC_ORIGIN_CENTRE);
}

void CCreateZumenDlg::FillPaperList() {
    // Table names are cut to their first 2 bytes, so "A4 横" and "A4 縦" both become "A4", and the
    // search keeps each paper in the list only once.
    for (int row = 0; row < kCustomPaperRow; ++row) {
        std::string paper(g_paperSizeTable[row].name, strnlen(g_paperSizeTable[row].name, 2));
        if (FindComboItem(m_paperList, paper) < 0) AddComboItem(m_paperList, paper.c_str());
    }
    // The start dialog offers "その他" as well, so that a stored custom paper keeps
    // its size instead of turning into the first standard paper.
    AddComboItem(m_paperList, kCustomPaper);
    SendMessageA(m_paperList, CB_SETCURSEL, 0, 0);
}

void CCreateZumenDlg::FillOrientationList() {
    AddComboItem(m_orientList, "横");
    AddComboItem(m_orientList, "縦");
    // "横" at index 0 is selected first; SelectPaperOfRecord may change the choice later.
    SendMessageA(m_orientList, CB_SETCURSEL, 0, 0);
}

int CCreateZumenDlg::FillScaleList() {
    std::vector<std::string> scales;
    GetScaleList(scales);
    int remembered = -1;
    for (const std::string& text : scales) {
        int index = AddComboItem(m_scaleCombo, text.c_str());
        // Remembers the last list item whose evaluated value lies within kNear of the record's
        // scale, and returns -1 when none does.
        if (index >= 0 && std::fabs(Evaluate(text) - m_info->scale) <= kNear) remembered = index;
    }
    return remembered;
}

void CCreateZumenDlg::FillLayerPatternList() {
    m_patternCount = ReadLayerPatternNames(m_patternNames);
    // The count is clamped to 0..kLayerPatternMax so the loop stays inside m_patternNames.
    if (m_patternCount < 0) m_patternCount = 0;
    if (m_patternCount > kLayerPatternMax) m_patternCount = kLayerPatternMax;
    AddComboItem(m_patternList, kNoPattern);
    int selected = 0;
    for (int i = 0; i < m_patternCount; ++i) {
        // Each name is forced to end inside its slot before it is added or compared.
        m_patternNames[i][kLayerPatternNameSize - 1] = '\0';
        int index = AddComboItem(m_patternList, m_patternNames[i]);
        // The pattern whose name equals the stored one is selected. With no stored name or no
        // match, the no-pattern entry at index 0 stays selected.
        if (g_sysParam.szLPatRd[0] != '\0' && std::strcmp(m_patternNames[i], g_sysParam.szLPatRd) == 0)
            selected = index;
    }
    SendMessageA(m_patternList, CB_SETCURSEL, selected, 0);
}

void CCreateZumenDlg::TakeDefaults() {
    int row = g_sysParam.iDefPaperType;
    // A stored row outside 0..kCustomPaperRow falls back to row 0. The custom row itself is
    // accepted.
    if (row < 0 || row > kCustomPaperRow) row = 0;
    m_info->paperKind = static_cast<int16_t>(g_paperSizeTable[row].code);
    m_info->scale = g_sysParam.dDefPaperScale;
    m_info->paperWidth = g_sysParam.dDelPaperCx;
    m_info->paperHeight = g_sysParam.dDelPaperCy;
    // The extents are paper size divided by scale: 420 x 297 at scale 0.01 gives 42000 x 29700.
    // With a scale near zero the old extents are kept.
    if (m_info->scale > kNear) {
        m_info->extentX = m_info->paperWidth / m_info->scale;
        m_info->extentY = m_info->paperHeight / m_info->scale;
    }
}

void CCreateZumenDlg::ShowRecord(int scaleItem) {
    SetWindowTextA(m_name, m_info->drawingName);
    SetWindowTextA(m_author, m_info->author);
    SetWindowTextA(m_comment, m_info->comment);
    // A non-zero originMode checks lower-left; zero checks centre.
    bool lowerLeft = m_info->originMode != 0;
    SendMessageA(m_originLowerLeft, BM_SETCHECK, lowerLeft ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(m_originCentre, BM_SETCHECK, lowerLeft ? BST_UNCHECKED : BST_CHECKED, 0);
    SetSizeField(m_paperWidth, m_info->paperWidth);
    SetSizeField(m_paperHeight, m_info->paperHeight);
    SetSizeField(m_drawingWidth, m_info->extentX);
    SetSizeField(m_drawingHeight, m_info->extentY);
    char scaleText[64] = {};
    FormatScaleText(m_info->scale, scaleText, sizeof scaleText);
    SetWindowTextA(m_scaleCombo, scaleText);
    // The record's scale is shown as formatted text first. The matching list item is selected only
    // if FillScaleList found one.
    if (scaleItem >= 0) SendMessageA(m_scaleCombo, CB_SETCURSEL, scaleItem, 0);
}

void CCreateZumenDlg::SelectPaperOfRecord() {
    int found = -1;
    // Looks for a standard row with the record's paper kind; the first match wins.
    for (int row = 0; row < kCustomPaperRow && found < 0; ++row)
        if (static_cast<int16_t>(g_paperSizeTable[row].code) == m_info->paperKind) found = row;
    if (found >= 0) {
        SelectPaperRow(found);
        EnableWindow(m_orientList, TRUE);
        return;
    }
    // With no standard row, the custom entry is selected, orientation is disabled and the paper
    // size fields are opened for typing.
    int custom = FindComboItem(m_paperList, kCustomPaper);
    if (custom >= 0) SendMessageA(m_paperList, CB_SETCURSEL, custom, 0);
    EnableWindow(m_orientList, FALSE);
    EnableWindow(m_paperWidth, TRUE);
    EnableWindow(m_paperHeight, TRUE);
}

void CCreateZumenDlg::SelectPaperRow(int row) {
    std::string paper, orientation;
    SplitPaperName(g_paperSizeTable[row].name, paper, orientation);
    int p = FindComboItem(m_paperList, paper);
    if (p >= 0) SendMessageA(m_paperList, CB_SETCURSEL, p, 0);
    int o = FindComboItem(m_orientList, orientation);
    if (o >= 0) SendMessageA(m_orientList, CB_SETCURSEL, o, 0);
}

void CCreateZumenDlg::SplitPaperName(const char* name, std::string& paper, std::string& orientation) {
    std::string text(name, strnlen(name, sizeof g_paperSizeTable[0].name));
    // When the name has no space, orientation is cleared, so no orientation item matches and the
    // current choice stays.
    if (!SplitAtChar(text, ' ', paper, orientation)) orientation.clear();
}

// ---- paper and scale --------------------------------------------------------

int CCreateZumenDlg::FindPaperRow() const {
    int selected = static_cast<int>(SendMessageA(m_paperList, CB_GETCURSEL, 0, 0));
    if (selected < 0) return -1;
    std::string paper = ComboItemText(m_paperList, selected);
    // The custom entry needs no orientation.
    if (paper == kCustomPaper) return kCustomPaperRow;
    std::string orientation =
        ComboItemText(m_orientList, static_cast<int>(SendMessageA(m_orientList, CB_GETCURSEL, 0, 0)));
    // Rebuilds the table name from the two lists, so "A4" and "縦" give "A4 縦", and compares it
    // with every standard row.
    std::string name = paper + " " + orientation;
    for (int row = 0; row < kCustomPaperRow; ++row)
        if (name == std::string(g_paperSizeTable[row].name,
                                strnlen(g_paperSizeTable[row].name, sizeof g_paperSizeTable[row].name)))
            return row;
    return -1;
}

LRESULT CCreateZumenDlg::OnPaperChange(WORD code, WORD, HWND, BOOL& handled) {
    if (code != CBN_SELCHANGE) {
        handled = FALSE;
        return 0;
    }
    int row = FindPaperRow();
    // For a custom paper the size fields become editable and their edits drive the read-out
    // through OnPaperSizeEdit.
    if (row == kCustomPaperRow) {
        EnableWindow(m_paperWidth, TRUE);
        EnableWindow(m_paperHeight, TRUE);
        EnableWindow(m_orientList, FALSE);
    } else if (row >= 0) {
        SetSizeField(m_paperWidth, g_paperSizeTable[row].horiz);
        SetSizeField(m_paperHeight, g_paperSizeTable[row].vert);
        UpdateDrawingSize(EvaluateText(m_scaleCombo));
        EnableWindow(m_paperWidth, FALSE);
        EnableWindow(m_paperHeight, FALSE);
        EnableWindow(m_orientList, TRUE);
    }
    return 0;
}

void CCreateZumenDlg::UpdateDrawingSize(double scale) {
    // A scale at or near zero, or any negative scale, leaves the read-out unchanged.
    if (scale <= kNear) return;
    int row = FindPaperRow();
    double width, height;
    if (row == kCustomPaperRow) {
        width = EvaluateText(m_paperWidth);
        height = EvaluateText(m_paperHeight);
        // Custom sizes at or below kNear show a drawing size of 0.
        if (width <= kNear) width = 0;
        if (height <= kNear) height = 0;
    } else if (row >= 0) {
        width = g_paperSizeTable[row].horiz;
        height = g_paperSizeTable[row].vert;
    } else {
        // When no paper row matches, the read-out stays as it is.
        return;
    }
    // A width of 594 at scale 0.02 shows 29700.
    SetSizeField(m_drawingWidth, width / scale);
    SetSizeField(m_drawingHeight, height / scale);
}

LRESULT CCreateZumenDlg::OnScaleChange(WORD code, WORD, HWND, BOOL& handled) {
    // Ignored during init, so selecting the remembered scale item does not trigger a recompute.
    if (m_showing) return 0;
    if (code == CBN_SELCHANGE) {
        int selected = static_cast<int>(SendMessageA(m_scaleCombo, CB_GETCURSEL, 0, 0));
        // During CBN_SELCHANGE the edit part still holds the old text, so the newly selected
        // item's text is evaluated instead.
        UpdateDrawingSize(Evaluate(ComboItemText(m_scaleCombo, selected)));
    } else if (code == CBN_EDITUPDATE) {
        // A typed scale is in the edit, not in the list.
        UpdateDrawingSize(EvaluateText(m_scaleCombo));
    } else {
        handled = FALSE;
    }
    return 0;
}

LRESULT CCreateZumenDlg::OnPaperSizeEdit(WORD code, WORD, HWND, BOOL& handled) {
    if (code != EN_CHANGE) {
        handled = FALSE;
        return 0;
    }
    if (!m_showing) UpdateDrawingSize(EvaluateText(m_scaleCombo));
    return 0;
}

// ---- input history ----------------------------------------------------------

LRESULT CCreateZumenDlg::OnHistoryButton(WORD code, WORD id, HWND, BOOL& handled) {
    if (code != BN_CLICKED) {
        handled = FALSE;
        return 0;
    }
    // The button id maps to history index 0..3; any other id falls through to 3, the scale.
    int key = id == IDC_HISTORY_NAME ? 0 : id == IDC_HISTORY_AUTHOR ? 1 : id == IDC_HISTORY_COMMENT ? 2 : 3;
    ShowHistory(key);
    return 0;
}

void CCreateZumenDlg::ShowHistory(int key) {
    RECT rc = {0, 0, 0, 0};
    int buttonIds[4] = {IDC_HISTORY_NAME, IDC_HISTORY_AUTHOR, IDC_HISTORY_COMMENT, IDC_HISTORY_SCALE};
    // The menu opens at the button's lower-left corner in dialog client coordinates, or at 0,0
    // when the button is missing.
    if (HWND button = GetDlgItem(m_hWnd, buttonIds[key])) {
        GetWindowRect(button, &rc);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    }
    // Remembered so that OnHistoryItem knows which field and key the chosen item belongs to.
    m_historyKey = key;
    ShowInputHistoryMenu(m_hWnd, MAKELPARAM(rc.left, rc.bottom), kHistoryKeys[key]);
}

LRESULT CCreateZumenDlg::OnHistoryItem(WORD, WORD id, HWND, BOOL&) {
    char text[kInputHistoryTextSize] = {};
    // The menu id's offset from kInputHistoryFirstMenuId picks the history item.
    GetInputHistoryItem(text, id - kInputHistoryFirstMenuId);
    text[sizeof text - 1] = '\0';
    AddInputHistory(text, kHistoryKeys[m_historyKey]);
    SetDlgItemTextA(m_hWnd, kHistoryFields[m_historyKey], text);
    // Only a chosen scale recomputes the drawing size straight away.
    if (m_historyKey == 3) UpdateDrawingSize(Evaluate(text));
    return 0;
}

// ---- OK step ----------------------------------------------------------------

LRESULT CCreateZumenDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    // The dialog stays open whenever StoreDrawingInfo refuses the input.
    if (StoreDrawingInfo() == 1) EndDialog(IDOK);
    return 0;
}

int CCreateZumenDlg::StoreDrawingInfo() {
    // Name, author and comment go into the record and the history before any check, so they are
    // kept even when OK is refused below.
    std::string name = WindowText(m_name), author = WindowText(m_author), comment = WindowText(m_comment);
    CopyTextBounded(m_info->drawingName, name);
    CopyTextBounded(m_info->author, author);
    CopyTextBounded(m_info->comment, comment);
    AddInputHistory(name.c_str(), kHistoryKeys[0]);
    AddInputHistory(author.c_str(), kHistoryKeys[1]);
    AddInputHistory(comment.c_str(), kHistoryKeys[2]);

    std::string scaleText = WindowText(m_scaleCombo);
    double scale = Evaluate(scaleText);
    // A scale of 0 or below refuses OK and moves the focus to the scale combo; the record's scale
    // is left unchanged.
    if (scale <= 0) {
        ShowWarning(m_hWnd, 7490);
        SetFocus(m_scaleCombo);
        return 0;
    }
    m_info->scale = scale;
    AddInputHistory(scaleText.c_str(), kHistoryKeys[3]);

    int row = FindPaperRow();
    if (row >= 0 && row < kCustomPaperRow) {
        m_info->paperKind = static_cast<int16_t>(g_paperSizeTable[row].code);
        m_info->paperWidth = g_paperSizeTable[row].horiz;
        m_info->paperHeight = g_paperSizeTable[row].vert;
    } else if (row == kCustomPaperRow) {
        // Each field is checked in turn, because bad is on the right of every ||, so every bad
        // field is reset to 0. When the paper width is bad it is checked last and ends up with the
        // focus.
        bool bad = BadField(m_drawingHeight, false);
        bad = BadField(m_drawingWidth, false) || bad;
        bad = BadField(m_paperHeight, true) || bad;
        bad = BadField(m_paperWidth, true) || bad;
        if (bad) {
            ShowWarning(m_hWnd, 7491);
            return 0;
        }
        // A paperKind of 0 marks a custom size.
        m_info->paperKind = 0;
        m_info->paperWidth = EvaluateText(m_paperWidth);
        m_info->paperHeight = EvaluateText(m_paperHeight);
    } else {
        // No paper chosen, or a choice that matches no row of the table.
        ShowWarning(m_hWnd, 7491);
        SetFocus(m_paperList);
        return 0;
    }
    // Extents always come from the stored paper size over the accepted scale, e.g. 594 / 0.02 =
    // 29700.
    m_info->extentX = m_info->paperWidth / scale;
    m_info->extentY = m_info->paperHeight / scale;

    UpdatePaperScaleDisp();
    // Stores 1 for lower-left and 0 for centre, the same mapping ShowRecord reads.
    m_info->originMode = SendMessageA(m_originLowerLeft, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;

    // The accepted values become the defaults that TakeDefaults reads for the next new drawing.
    g_sysParam.dDelPaperCx = m_info->paperWidth;
    g_sysParam.dDelPaperCy = m_info->paperHeight;
    // The stored row may be kCustomPaperRow, which TakeDefaults accepts.
    g_sysParam.iDefPaperType = row;
    g_sysParam.dDefPaperScale = scale;
    CopyTextBounded(g_sysParam.szDefPaperStr1, m_info->drawingName);
    CopyTextBounded(g_sysParam.szDefPaperStr2, m_info->author);
    CopyTextBounded(g_sysParam.szDefPaperStr3, m_info->comment);
    int pattern = static_cast<int>(SendMessageA(m_patternList, CB_GETCURSEL, 0, 0));
    // Index 0, the no-pattern entry, and no selection (-1) both store an empty pattern name.
    CopyTextBounded(g_sysParam.szLPatRd, pattern > 0 ? ComboItemText(m_patternList, pattern) : std::string());
    return 1;
}

// A size field whose value is 0 or below is reset to "0"; a paper size field also
// takes the focus with its text selected. True when the value was bad.
bool CCreateZumenDlg::BadField(HWND field, bool focus) {
    // A field counts as good only when its evaluated value is above 0.
    if (EvaluateText(field) > 0) return false;
    SetWindowTextA(field, "0");
    if (focus) {
        SetFocus(field);
        SendMessageA(field, EM_SETSEL, 0, -1);
    }
    return true;
}

// ---- helpers ----------------------------------------------------------------

void CCreateZumenDlg::SetSizeField(HWND field, double value) {
    SetWindowTextA(field, FormatDouble(value, 15, 1).c_str());
}

double CCreateZumenDlg::EvaluateText(HWND field) const { return Evaluate(WindowText(field)); }
