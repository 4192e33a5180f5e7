#pragma once
// The text item of a shown parameter box (type 15): its text centred on the panel colour.
#include "pbox/PanelItem.h"

class CAppPanelTextBox : public CPanelItem<CAppPanelTextBox> {
public:
    static constexpr const char* kClassName = "KvPanelText";
    using CPanelItem<CAppPanelTextBox>::CPanelItem;

    BEGIN_MESSAGE_TABLE(CAppPanelTextBox)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_SETTEXT, OnSetText)
    END_MESSAGE_TABLE()

private:
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetText(UINT, WPARAM, LPARAM, BOOL&);
};
