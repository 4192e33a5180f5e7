#pragma once
// The edit item of a shown parameter box (type 14). The window only paints its text; a click
// opens an in-place edit over it (or the calculator for a numeric item when the calculator
// setting is on). Enter commits the text, Esc restores the text the edit started with.
#include "pbox/PanelItem.h"

class CAppPanelEditBox : public CPanelItem<CAppPanelEditBox> {
public:
    static constexpr const char* kClassName = "KvPanelEdit";
    using CPanelItem<CAppPanelEditBox>::CPanelItem;

    BEGIN_MESSAGE_TABLE(CAppPanelEditBox)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_SETTEXT, OnSetText)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_COMMAND, OnHistoryPick)
        MSG_ENTRY(CWM_EDIT_COMMIT, OnCommit)
        MSG_ENTRY(CWM_EDIT_REVERT, OnRevert)
    END_MESSAGE_TABLE()

    // The open in-place edit of this window, 0 when none.
    HWND InPlaceEdit() const;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnSetText(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHistoryPick(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommit(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRevert(UINT, WPARAM, LPARAM, BOOL&);
};

// The face of edit and combo items: the text on the window colour (button face when disabled),
// the back colour of the item, a sunken frame; textWidth is the width the text may take.
void PaintEditFace(HWND hWnd, HDC dc, const PBoxItem& item, int textWidth);

// Runs the calculator for an item whose kind and the setting ask for it. 0: not a calculator
// item (the caller edits in place); 1: handled (result holds the text when confirmed, else "").
int RunItemCalculator(const PBoxItem& item, char (&result)[260]);

// Opens the in-place edit over an edit field (an item window or a classic edit control) with the
// field's text, gives it the focus and registers it in g_pboxEditWnd. imeKind 7 opens the IME.
// An item field's edit wants Enter and takes at most 256 bytes. Null when it cannot be made.
HWND OpenInPlaceEdit(HWND field, int imeKind, bool itemField);
// The edit control of an in-place edit over a field: a bordered child (id kInPlaceEditId) at
// (1, 1), width wide and as high as the field less 1, in the kit's medium font. Null when it
// cannot be made.
HWND CreateInPlaceEditControl(HWND field, DWORD style, int width);
// Enter or Esc in an in-place edit: the edit is told to lose the focus and the item gets the
// commit (after the edit's text is copied into text) or the revert. False for any other key.
bool PostInPlaceEditAnswer(HWND edit, HWND item, WPARAM key, char* text, int textSize);
// The shared text of the in-place edit: the text it started with, then the text entered.
const char* InPlaceEditText();
// The history key the in-place edit's right click shows.
void SetInPlaceEditKey(const char* historyKey);
