/*
 * Runs the line settings dialog. At start it fills the width table from the active drawing's pen
 * widths, or from the built-in ones, and fills the line-end table from its built-in entries. It
 * then loads the three owner-drawn lists from these tables and selects the caller's m_width,
 * m_startEnd and m_endEnd. Measure and draw messages go to the list whose control id they carry.
 * OK copies each list's selection back into its member, and a member keeps its old value when its
 * list shows no selection.
 */
#include "panels/LineSettingsDlg.h"

#include "core/NumUtil.h"
#include "engine/EngineDb.h"
#include "resources/smalldlgs.h"
#include "view/ViewList.h"

namespace {

// Control ids of the three lists; they are compared with wParam of WM_MEASUREITEM and with CtlID
// of WM_DRAWITEM, so they must match the dialog resource.
constexpr int kWidthList = 1136, kStartList = 1137, kEndList = 1138;

// The selected item, or the caller's value when the list shows none.
int Chosen(HWND list, int callers) {
    const LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // LB_ERR comes back when nothing is selected, for example when the caller's index was outside
    // the list and LB_SETCURSEL selected nothing.
    return sel == LB_ERR ? callers : static_cast<int>(sel);
}

void AddItem(HWND list, const std::string& name) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

}  // namespace

CLineSettingsDlg::CLineSettingsDlg() : CDialogBase<CLineSettingsDlg>(IDD_LINE_SETTINGS) {}

std::vector<std::string> CLineSettingsDlg::PenWidthLines() {
    std::vector<std::string> lines;
    DrawingDb* db = GetActiveDb();
    // With no active drawing, or no page info from it, the vector stays empty and the width table
    // falls back to its built-in sixteen.
    const PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    if (!info) return lines;
    for (int i = 0; i < kPenWidthCount; ++i) {
        const std::string width = FormatDouble(info->penWidths[i], 15, 1);
        // The formatted width serves as both name and width, giving the three fields
        // LineWidthTable::Load requires: index 3 gives "3,w,w", where w is the width's text.
        lines.push_back(std::to_string(i) + "," + width + "," + width);
    }
    return lines;
}

LRESULT CLineSettingsDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    const std::vector<std::string> lines = PenWidthLines();
    // An empty vector is passed as null so that Load takes its built-in widths instead of building
    // an empty table.
    m_widthTable.Load(lines.empty() ? nullptr : &lines);
    m_endTable.Load(nullptr);

    m_widthList.SubclassWindow(GetDlgItem(m_hWnd, kWidthList));
    m_widthList.m_table = &m_widthTable;
    // GetName is empty outside 0..15, so this loop adds at most sixteen items and stops at the
    // first empty name.
    for (int i = 0;; ++i) {
        const std::string name = m_widthTable.GetName(i);
        if (name.empty()) break;
        AddItem(m_widthList, name);
    }
    // Sets the end list apart from the start list; both lists share m_endTable.
    m_endList.m_side = 1;
    for (CLineEndTypeListBox* list : {&m_startList, &m_endList}) {
        list->SubclassWindow(GetDlgItem(m_hWnd, list == &m_startList ? kStartList : kEndList));
        list->m_table = &m_endTable;
        for (const LineEndTypeEntry& e : m_endTable.entries) AddItem(*list, e.name);
    }
    // The caller's indices are applied only after every item exists.
    SendMessageA(m_widthList, LB_SETCURSEL, m_width, 0);
    SendMessageA(m_startList, LB_SETCURSEL, m_startEnd, 0);
    SendMessageA(m_endList, LB_SETCURSEL, m_endEnd, 0);
    // The base's set-up (brush, coloured OK button, centring) runs after this.
    handled = FALSE;
    return 0;
}

LRESULT CLineSettingsDlg::OnMeasureItem(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (wParam == kWidthList) m_widthList.MeasureItem(mi);
    else if (wParam == kStartList) m_startList.MeasureItem(mi);
    else if (wParam == kEndList) m_endList.MeasureItem(mi);
    else handled = FALSE;
    // TRUE is returned in every case; for an unknown control, handled FALSE lets the chained base
    // handle the message.
    return TRUE;
}

LRESULT CLineSettingsDlg::OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (di->CtlID == kWidthList) m_widthList.DrawItem(*di);
    else if (di->CtlID == kStartList) m_startList.DrawItem(*di);
    else if (di->CtlID == kEndList) m_endList.DrawItem(*di);
    else return CDialogBaseCore::OnDrawItem(msg, wParam, lParam, handled);
    return TRUE;
}

LRESULT CLineSettingsDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    // The selections are read before EndDialog, while the lists still exist.
    m_width = Chosen(m_widthList, m_width);
    m_startEnd = Chosen(m_startList, m_startEnd);
    m_endEnd = Chosen(m_endList, m_endEnd);
    EndDialog(IDOK);
    return 0;
}
