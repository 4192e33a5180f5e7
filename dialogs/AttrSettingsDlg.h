#pragma once
// Taking over a picked element's attributes as the current ones (attribute get,
// interrupt command 1304): the validity check, and the confirmation dialog
// CAttrSettingsDlg that shows the element's layer, page, colour, line type,
// line width and line ends (or its text attributes) with the choice whether the
// element's layer becomes the current layer too.
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "dialogs/DialogBase.h"
#include "engine/ElementRecords.h"
#include "panels/LineAttrListBox.h"
#include "panels/LineAttrTables.h"

// 1 when the element's attributes may become the current ones, 0 when not;
// setLayer receives 1 when its layer is to become the current layer too.
int PickUpElementAttr(const ElementRecord* element, int* setLayer);

// The out-of-range attributes of the element as "レイヤ:%d 色:%d ..." (empty when
// every value is valid): layer 0..1023, colour 1..256, and outside texts line
// type 0..31, width 0..15 and, for lines and arcs, line ends 0..15.
std::string InvalidAttrText(const ElementRecord& element);

// The drawn stretches [from, to) of a line type's dash sample from x0 to x1: the
// odd dashes drawn, the even ones gaps, each at least one pixel, repeated at
// most 500 times and cut at x1. Without dashes one stretch from x0 to x1.
std::vector<std::pair<int, int>> LineTypeSampleSegments(const LineTypeEntry& type, int x0, int x1);
// Draws those stretches at y in a one-pixel pen of the colour.
void DrawLineTypeSample(HDC dc, const LineTypeEntry& type, COLORREF colour, int x0, int x1, int y);

class CAttrSettingsDlg : public CDialogBase<CAttrSettingsDlg> {
public:
    CAttrSettingsDlg(const ElementRecord& element, int checkLayer);

    BEGIN_MESSAGE_TABLE(CAttrSettingsDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_MEASUREITEM, OnMeasureItem)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CHAIN_BASE_ENTRY(CDialogBase<CAttrSettingsDlg>)
    END_MESSAGE_TABLE()

    // The type name of the caption ("線分", "文字", ...), empty for other types.
    static const char* TypeName(int type);

    int m_checkLayer;  // the state of "レイヤ定義"; stored at OK

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMeasureItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
    void ShowFields();
    void ShowLayerAndPage();
    void DrawColorField(const DRAWITEMSTRUCT& di) const;
    void DrawLineTypeField(const DRAWITEMSTRUCT& di) const;

    ElementRecord m_element;
    LineColorTable m_colors;
    LineTypeTable m_types;
    LineWidthTable m_widths;
    LineEndTypeTable m_ends;
    CLineWidthListBox m_widthList;    // 1815
    CLineEndTypeListBox m_startList;  // 1816
    CLineEndTypeListBox m_endList;    // 1817
    bool m_textMode = false;
    COLORREF m_background;
};
