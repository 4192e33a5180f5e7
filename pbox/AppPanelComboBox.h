#pragma once
// The combo item of a shown parameter box (type 16): a text part that opens an in-place edit
// (or the calculator for numeric items) and an arrow that drops down the item's suggestions
// (its label, comma-separated) in the "COMBO" pop-up.
#include "pbox/PanelItem.h"

class CAppPanelComboBox : public CPanelItem<CAppPanelComboBox> {
public:
    static constexpr const char* kClassName = "KvPanelCombo";
    static constexpr int kArrowWidth = 18;
    using CPanelItem<CAppPanelComboBox>::CPanelItem;

    BEGIN_MESSAGE_TABLE(CAppPanelComboBox)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_SETTEXT, OnSetText)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_COMMAND, OnHistoryPick)
        MSG_ENTRY(CWM_EDIT_COMMIT, OnCommit)
        MSG_ENTRY(CWM_EDIT_REVERT, OnRevert)
    END_MESSAGE_TABLE()

    // The open drop-down of this item, 0 when none.
    HWND DropDown() const { return m_dropDown && ::IsWindow(m_dropDown) ? m_dropDown : nullptr; }
    // Takes a picked entry: the text the next commit stores.
    static void SetPickedText(const char* text);

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetText(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHistoryPick(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommit(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRevert(UINT, WPARAM, LPARAM, BOOL&);

    // Sets editText and the window text (and those of the linked window) and repaints.
    void ShowEditText(const char* text);
    void StartEdit();
    void DropDownList();

    int m_pressed = 0;
    HWND m_dropDown = nullptr;
};

// Opens the in-place edit over the text part of a combo field (an item window or a classic
// combo control) starting from text, gives it the focus and registers it in g_pboxEditWnd.
HWND OpenComboEdit(HWND field, const char* text);
// The shared combo text: the text the edit started with, then the text entered or picked.
const char* ComboEditText();
// The history key the combo edit's right click shows.
void SetComboEditKey(const char* historyKey);
