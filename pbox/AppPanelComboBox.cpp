/*
 * Implements the combo item's window and the in-place edit it opens over its text part. A left
 * click on the text part runs the item's calculator when RunItemCalculator accepts the item;
 * otherwise it opens an edit through OpenComboEdit. A click on the arrow opens the drop-down list.
 * The edit and the item share s_comboText: the edit starts from it, and on Enter
 * PostInPlaceEditAnswer copies the typed text into it before posting CWM_EDIT_COMMIT, whose
 * handler stores, records and shows that text. Escape posts CWM_EDIT_REVERT instead, which shows
 * s_comboText unchanged.
 */
#include "pbox/AppPanelComboBox.h"

#include <cstring>

#include "cmdhost/CmdHistory.h"
#include "core/CadSystem.h"
#include "core/StrUtil.h"
#include "dialogs/Dentaku.h"
#include "pbox/AppPanelEditBox.h"
#include "pbox/ComboDropDown.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxEdit.h"
#include "pbox/PushButtonKit.h"
#include "pbox/RoundButtonFace.h"

namespace {

char s_comboText[256] = "";  // the text the open combo edit started with, then the text entered or picked
char s_comboKey[64] = "";    // the history key of the combo being edited

// The in-place edit of a combo item: it holds the mouse while it is open; leaving it without
// Enter keeps the item unchanged.
class CComboEdit : public CHookedWindow {
public:
    // m_item is the combo field window that receives the commit or revert answer and anchors the
    // history menu.
    explicit CComboEdit(HWND item) : m_item(item) {}

    BEGIN_MESSAGE_TABLE(CComboEdit)
        MSG_ENTRY(WM_GETDLGCODE, OnGetDlgCode)
        MSG_ENTRY(WM_SETFOCUS, OnSetFocus)
        MSG_ENTRY(WM_KILLFOCUS, OnKillFocus)
        MSG_ENTRY(WM_KEYDOWN, OnKeyDown)
        MSG_ENTRY(WM_COMMAND, OnEditKey)
        MSG_ENTRY(CWM_EDIT_KEY, OnEditKey)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
    END_MESSAGE_TABLE()

protected:
    // The hook is allocated with new in OpenComboEdit and deletes itself once the edit window's
    // last message has been handled.
    void OnFinalMessage(HWND) override { delete this; }

private:
    // Asks for every key, Enter and Escape included, so a dialog's own key handling cannot take
    // them before OnKeyDown sees them.
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM, BOOL&) { return DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTCHARS; }

    LRESULT OnSetFocus(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // Capturing the mouse lets OnLButtonDown also see clicks outside the edit.
        SetCapture(m_hWnd);
        handled = FALSE;
        return 0;
    }

    LRESULT OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // Losing the focus closes the edit without an answer, so the item keeps its text, and the
        // main window is asked to take the input focus back.
        PostMessage(WM_CLOSE);
        ::PostMessageA(GetMainWnd(), CWM_FOCUS_INPUT, 0, 0);
        handled = FALSE;
        return 0;
    }

    // Returns true only for Enter and Escape; Enter first copies the edit's text into s_comboText,
    // bounded by its 256 bytes.
    bool PostAnswer(WPARAM key) { return PostInPlaceEditAnswer(m_hWnd, m_item, key, s_comboText, sizeof s_comboText); }

    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (!PostAnswer(wParam))
            handled = FALSE;
        return 0;
    }

    LRESULT OnEditKey(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (!PostAnswer(wParam))
            handled = FALSE;
        return 0;
    }

    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        // The coordinates are cast to signed values because, under capture, a click left of or
        // above the edit gives negative ones.
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const RECT rc = GetClientRect();
        // A click outside the client area is swallowed and only asks the main window for the input
        // focus; the edit is not closed here.
        if (!PtInRect(&rc, pt)) {
            ::PostMessageA(GetMainWnd(), CWM_FOCUS_INPUT, 0, 0);
            return 0;
        }
        handled = FALSE;
        return 0;
    }

    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        // Escape is answered first, so the item reverts before the menu opens; the menu gets a
        // local copy of the key, which later SetComboEditKey calls cannot change.
        PostAnswer(VK_ESCAPE);
        char key[64];
        CopyTextBounded(key, s_comboKey);
        ShowInputHistoryMenu(m_item, lParam, key);
        return 0;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // The shared pointer is cleared only while it still names this edit, because a newer edit
        // may already have replaced it.
        if (g_pboxEditWnd == m_hWnd)
            g_pboxEditWnd = nullptr;
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
        handled = FALSE;
        return 0;
    }

    HWND m_item;
};

}  // namespace

// SjisCut gives the length to keep, capped at 255, so the terminator always fits in the 256-byte
// buffer.
void CAppPanelComboBox::SetPickedText(const char* text)
{
    const size_t n = SjisCut(text, std::strlen(text), sizeof s_comboText - 1);
    std::memcpy(s_comboText, text, n);
    s_comboText[n] = '\0';
}

LRESULT CAppPanelComboBox::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // A zero value word makes PaintEditFace use the item's own text and back colours.
    SetWindowLongA(m_hWnd, kItemWordValue, 0);
    SetBuildWords();
    return 0;
}

LRESULT CAppPanelComboBox::OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
{
    // The drop-down is owned by the top-level window, not by this one: it would outlive it.
    CloseComboDropDownOf(m_hWnd);
    // The handle is forgotten so that DropDown() reports none from now on.
    m_dropDown = nullptr;
    return 0;
}

LRESULT CAppPanelComboBox::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    CPaintDC dc(m_hWnd);
    const RECT rc = GetClientRect();
    // The text is clipped to the width left of the arrow part.
    PaintEditFace(m_hWnd, dc, *m_item, rc.right - 21);
    // The arrow part: a raised button face with a small triangle pointing down.
    const RECT arrow = {rc.right - kArrowWidth, 0, rc.right, rc.bottom};
    FillRect(dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = arrow;
    DrawEdge(dc, &edge, BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RECT);
    // Example: a 100-pixel wide field has its arrow from 82 to 100, so cx is 91 and the triangle
    // spans 88 to 94.
    const int cx = (arrow.left + arrow.right) / 2, cy = rc.bottom / 2;
    const POINT tri[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, tri, 3);
    // The old pen and brush are restored before the paint DC is released.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    return 0;
}

LRESULT CAppPanelComboBox::OnSetText(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // The field repaints on every text change; handled is cleared so the default handler still
    // stores the text.
    InvalidateRect(m_hWnd, nullptr, TRUE);
    handled = FALSE;
    return 0;
}

void CAppPanelComboBox::ShowEditText(const char* text)
{
    // The linked copy gets the same text, so both views show the same value.
    CopyTextBounded(m_item->editText, text);
    if (m_linked)
        CopyTextBounded(m_linked->Item()->editText, text);
    ShowText(m_item->editText);
}

void CAppPanelComboBox::StartEdit()
{
    // The edit starts from this item's own text (the docked item's in a popup copy).
    OpenComboEdit(m_hWnd, m_linked ? m_linked->Item()->editText : m_item->editText);
}

HWND OpenComboEdit(HWND field, const char* text)
{
    RECT rc;
    GetClientRect(field, &rc);
    // The edit covers the field up to one pixel short of the arrow, so the arrow stays visible and
    // clickable.
    HWND edit = CreateInPlaceEditControl(field, 0, rc.right - CAppPanelComboBox::kArrowWidth - rc.left - 1);
    if (!edit)
        return nullptr;
    auto* hook = new CComboEdit(field);
    // When subclassing fails, the hook is freed and the edit works without the Enter and Escape
    // answers.
    if (!hook->SubclassWindow(edit))
        delete hook;
    // The start text goes through s_comboText, which is also where Enter puts the typed text.
    CAppPanelComboBox::SetPickedText(text);
    // The limit of 255 characters set below, plus the terminator, fits in the 256-byte
    // s_comboText.
    SetWindowTextA(edit, s_comboText);
    ::SendMessageA(edit, EM_LIMITTEXT, 255, 0);
    SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    g_pboxEditWnd = edit;
    return edit;
}

const char* ComboEditText()
{
    return s_comboText;
}

void SetComboEditKey(const char* historyKey)
{
    CopyTextBounded(s_comboKey, historyKey ? historyKey : "");
}

void CAppPanelComboBox::DropDownList()
{
    // An item has at most one drop-down: an open one is destroyed before a new one is opened.
    if (DropDown())
        ::DestroyWindow(m_dropDown);
    m_dropDown = OpenComboDropDown(m_hWnd, *m_item);
}

LRESULT CAppPanelComboBox::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The early returns below leave m_pressed at 1; only the edit and drop-down paths reset it to
    // 0.
    m_pressed = 1;
    if (IsDentakuActive())
        return 0;
    // The history key is set before the enabled check, so the edit's right-click menu follows the
    // last clicked combo.
    SetComboEditKey(m_item->historyKey);
    if (!m_item->enabled)
        return 0;
    const int x = static_cast<short>(LOWORD(lParam));
    // The text part is everything left of the arrow's kArrowWidth pixels.
    if (x < GetClientRect().right - kArrowWidth) {
        char result[260];
        if (RunItemCalculator(*m_item, result)) {
            // An empty result means the calculator failed or was cancelled, and the item keeps its
            // text.
            if (result[0]) {
                Raise(PEV_PBOX, PBOX_EVENT_COMBO);
                ShowEditText(result);
                AddInputHistory(result, m_item->historyKey);
                CloseRightPopup();
            }
            return 0;
        }
        StartEdit();
    } else {
        DropDownList();
    }
    m_pressed = 0;
    return 0;
}

LRESULT CAppPanelComboBox::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    if (!m_item->enabled)
        return 0;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    // A press that ended on one of the early returns in OnLButtonDown closes the right popup when
    // m_event is set.
    if (m_pressed && m_event)
        CloseRightPopup();
    return 0;
}

LRESULT CAppPanelComboBox::OnRButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (IsDentakuActive())
        return 0;
    ShowInputHistoryMenu(m_hWnd, lParam, m_item->historyKey);
    return 0;
}

LRESULT CAppPanelComboBox::OnHistoryPick(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    char text[kInputHistoryTextSize] = "";
    // When TakeHistoryPick returns false, the WM_COMMAND is left to default handling.
    if (!TakeHistoryPick(wParam, m_item->historyKey, text)) {
        handled = FALSE;
        return 0;
    }
    Raise(PEV_PBOX, PBOX_EVENT_COMBO);
    ShowEditText(text);
    CloseRightPopup();
    return 0;
}

LRESULT CAppPanelComboBox::OnCommit(UINT, WPARAM, LPARAM, BOOL&)
{
    Raise(PEV_PBOX, PBOX_EVENT_COMBO);
    // s_comboText holds the text that Enter copied from the edit.
    ShowEditText(s_comboText);
    AddInputHistory(s_comboText, m_item->historyKey);
    CloseRightPopup();
    return 0;
}

LRESULT CAppPanelComboBox::OnRevert(UINT, WPARAM, LPARAM, BOOL&)
{
    // After Escape, s_comboText still holds the starting text or the last picked one, so showing
    // it restores that text.
    ShowEditText(s_comboText);
    return 0;
}
