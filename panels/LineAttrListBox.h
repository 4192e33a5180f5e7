#pragma once
// Owner-drawn list boxes of the dialogs for line widths and line ends. The
// dialog subclasses its list box with one of these and hands it WM_MEASUREITEM
// and WM_DRAWITEM. A fixed index of 0 or more makes every item show that index.
#include <windows.h>

#include "panels/LineAttrTables.h"
#include "platform/Window.h"

class CLineWidthListBox : public CHookedWindow {
public:
    const LineWidthTable* m_table = nullptr;
    int m_fixedIndex = -1;
    COLORREF m_background = GetSysColor(COLOR_WINDOW);

    void MeasureItem(MEASUREITEMSTRUCT* mi) const { mi->itemHeight = 24; }
    // Draws for ODA_DRAWENTIRE and selection changes.
    void DrawItem(const DRAWITEMSTRUCT& di) const;
};

class CLineEndTypeListBox : public CHookedWindow {
public:
    const LineEndTypeTable* m_table = nullptr;
    int m_side = 0;
    int m_fixedIndex = -1;
    COLORREF m_background = GetSysColor(COLOR_WINDOW);

    void MeasureItem(MEASUREITEMSTRUCT* mi) const { mi->itemHeight = 24; }
    void DrawItem(const DRAWITEMSTRUCT& di) const;
};
