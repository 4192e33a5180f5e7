#pragma once
// The list item of a shown parameter box (type 13): a drop-down list (inner combo box, id 1111)
// of the label's entries, optionally drawn by the command module's drawing routine. A label
// that begins with a line feed carries the drop-width mode before its second line feed.
// Only a choice (Enter or a click on an entry) sets the item's value and reports it; a list
// closed otherwise shows the item's value again.
#include <algorithm>
#include <string>
#include <vector>

#include "pbox/PanelItem.h"

class CAppPanelComboList : public CPanelItem<CAppPanelComboList> {
public:
    static constexpr const char* kClassName = "KvPanelList";
    static constexpr int kInnerId = 1111;
    using CPanelItem<CAppPanelComboList>::CPanelItem;

    BEGIN_MESSAGE_TABLE(CAppPanelComboList)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_SETTEXT, OnSetText)
        MSG_ENTRY(WM_COMMAND, OnInnerCommand)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        MSG_ENTRY(WM_MEASUREITEM, OnMeasureItem)
    END_MESSAGE_TABLE()

    HWND Inner() const { return m_item->innerWnd; }

    // A list label taken apart: the drop-width mode (0 without a mode line) and the entries.
    // A mode line without its closing line feed leaves no entries.
    struct Entries {
        int mode = 0;
        std::vector<std::string> entries;
    };
    static Entries ParseLabel(const char* label);

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetText(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnInnerCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMeasureItem(UINT, WPARAM, LPARAM, BOOL&);
    void Fill();

    RECT m_client = {};
};

// Shows the item's value in its list again. A list that closes without a choice
// (CBN_SELENDCANCEL) may have moved its selection after the mouse over the open entries.
void ShowListValue(HWND inner, const PBoxItem& item);
// 1 when the routine's code lies in a module that is still loaded.
bool IsRoutineLoaded(const void* routine);
// Draws one entry of an owner-drawn list: by the module's routine while its module is loaded,
// else as plain text.
void DrawListEntry(DRAWITEMSTRUCT* draw, INT_PTR routine);
