#pragma once
// CLineSettingsDlg: the current line width and the line-end symbols of the start
// and the end of lines, each picked from an owner-drawn list with a sample. The
// caller writes the three values before the run and reads them after IDOK.
#include <string>
#include <vector>

#include <windows.h>

#include "dialogs/DialogBase.h"
#include "panels/LineAttrListBox.h"
#include "panels/LineAttrTables.h"

class CLineSettingsDlg : public CDialogBase<CLineSettingsDlg> {
public:
    CLineSettingsDlg();

    BEGIN_MESSAGE_TABLE(CLineSettingsDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_MEASUREITEM, OnMeasureItem)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CLineSettingsDlg>)
    END_MESSAGE_TABLE()

    // The sixteen lines "i,width,width" of the active drawing's pen widths; none
    // without a drawing.
    static std::vector<std::string> PenWidthLines();

    int m_width = 0;     // pen-width index 0..15
    int m_startEnd = 0;  // line-end table index of the start of a line
    int m_endEnd = 0;    // and of its end

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMeasureItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);

    LineWidthTable m_widthTable;
    LineEndTypeTable m_endTable;
    CLineWidthListBox m_widthList;    // 1136
    CLineEndTypeListBox m_startList;  // 1137
    CLineEndTypeListBox m_endList;    // 1138
};
