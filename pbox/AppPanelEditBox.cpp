/*
 * Implements the edit item's window and the in-place edit helpers that both edit and combo items
 * use. A click runs the item's calculator when RunItemCalculator accepts the item; otherwise it
 * opens an EDIT child over the field through OpenInPlaceEdit. The field's text is saved in
 * s_savedText. Enter and Escape go through PostInPlaceEditAnswer, which posts CWM_EDIT_COMMIT or
 * CWM_EDIT_REVERT to the item, and the item's handlers then set the label, the history and the
 * shown text from s_savedText. g_pboxEditWnd and g_pboxEditActive track the open edit across
 * items, so a new edit can take over from an older one without committing it.
 */
#include "pbox/AppPanelEditBox.h"

#include <imm.h>

#include <cstring>

#include "cmdhost/CmdHistory.h"
#include "cmdhost/ViewServices.h"
#include "core/CadSystem.h"
#include "core/StrUtil.h"
#include "dialogs/Dentaku.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxEdit.h"
#include "pbox/PushButtonKit.h"
#include "pbox/RightPopupServices.h"
#include "pbox/RoundButtonFace.h"

// The open in-place edit of either kind; null when none is open.
HWND g_pboxEditWnd = nullptr;
// Set to 1 while an edit item's in-place edit has the focus; CAppPanelEditBox::OnDestroy uses it
// to restore the input focus.
int g_pboxEditActive = 0;

namespace {

char s_savedText[258] = "";   // the text the in-place edit started with, then the text entered
char s_historyKey[64] = "";   // the history key of the item being edited
int s_imeKind = -1;           // the calculator kind while the edit is made, else -1
int s_switching = 0;          // 1 while one in-place edit hands over to another

void SetImeOpen(HWND hWnd, bool open)
{
    // Without an input context nothing happens.
    if (HIMC imc = ImmGetContext(hWnd)) {
        ImmSetOpenStatus(imc, open);
        ImmReleaseContext(hWnd, imc);
    }
}

// The in-place edit of an edit item: lives until it is closed, then deletes itself.
class CInPlaceEdit : public CHookedWindow {
public:
    explicit CInPlaceEdit(HWND item) : m_item(item) {}

    BEGIN_MESSAGE_TABLE(CInPlaceEdit)
        MSG_ENTRY(WM_GETDLGCODE, OnGetDlgCode)
        MSG_ENTRY(WM_SETFOCUS, OnSetFocus)
        MSG_ENTRY(WM_KEYDOWN, OnKeyDown)
        MSG_ENTRY(WM_COMMAND, OnEditKey)
        MSG_ENTRY(CWM_EDIT_KEY, OnEditKey)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
    END_MESSAGE_TABLE()

protected:
    void OnFinalMessage(HWND) override { delete this; }

private:
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM, BOOL&) { return DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTCHARS; }

    LRESULT OnSetFocus(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // The takeover needs a live registered edit other than this one; s_savedText already holds
        // the new field's text, because OpenInPlaceEdit reads it before calling SetFocus.
        if (g_pboxEditActive && g_pboxEditWnd && g_pboxEditWnd != m_hWnd && ::IsWindow(g_pboxEditWnd)) {
            // Another edit was open: it closes without committing, this one takes over.
            SetWindowTextA(m_hWnd, s_savedText);
            ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
            ::PostMessageA(g_pboxEditWnd, WM_CLOSE, 0, 0);
            g_pboxEditWnd = m_hWnd;
            // s_switching stops the closing edit's OnDestroy from clearing the globals, which now
            // belong to this edit.
            s_switching = 1;
        } else {
            SetWindowTextA(m_hWnd, s_savedText);
            g_pboxEditActive = 1;
            ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
            // The IME opens only for kind 7; s_imeKind holds a kind only during OpenInPlaceEdit,
            // whose SetFocus triggers this handler.
            SetImeOpen(m_hWnd, s_imeKind == 7);
        }
        handled = FALSE;
        return 0;
    }

    bool PostAnswer(WPARAM key) { return PostInPlaceEditAnswer(m_hWnd, m_item, key, s_savedText, sizeof s_savedText); }

    void Close()
    {
        PostMessage(WM_CLOSE);
        // Inside a right popup the focus stays there; otherwise the main window takes the input
        // focus back.
        if (!g_rightPopupShown)
            ::PostMessageA(GetMainWnd(), CWM_FOCUS_INPUT, 0, 0);
        SetImeOpen(m_hWnd, false);
    }

    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (!PostAnswer(wParam)) {
            handled = FALSE;
            return 0;
        }
        // Unlike OnEditKey, an Enter or Escape that arrives here also closes the edit.
        Close();
        return 0;
    }

    LRESULT OnEditKey(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (!PostAnswer(wParam))
            handled = FALSE;
        return 0;
    }

    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        // Without history for the key, the click goes to the edit's default handling.
        if (!HasInputHistory(s_historyKey)) {
            handled = FALSE;
            return 0;
        }
        // Escape's revert is posted before the edit closes, so the item keeps its starting text.
        PostAnswer(VK_ESCAPE);
        Close();
        // In a right popup, the item window handles the right click itself and gets zero
        // coordinates.
        if (g_rightPopupShown) {
            ::PostMessageA(m_item, WM_RBUTTONDOWN, 0, 0);
        } else {
            char key[64];
            CopyTextBounded(key, s_historyKey);
            ShowInputHistoryMenu(m_item, lParam, key);
        }
        return 0;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
        // During a takeover the globals already name the new edit and are left alone; the flag is
        // reset in either case.
        if (!s_switching) {
            if (g_pboxEditWnd == m_hWnd)
                g_pboxEditWnd = nullptr;
            g_pboxEditActive = 0;
        }
        s_switching = 0;
        handled = FALSE;
        return 0;
    }

    HWND m_item;
};

void FillRectColor(HDC dc, const RECT& rc, COLORREF color)
{
    CBrushHandle brush(CreateSolidBrush(color));
    FillRect(dc, &rc, brush);
}

void Line(HDC dc, COLORREF color, int x0, int y0, int x1, int y1)
{
    CPenHandle pen(CreatePen(PS_SOLID, 1, color));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
}

}  // namespace

int RunItemCalculator(const PBoxItem& item, char (&result)[260])
{
    result[0] = '\0';
    // Returns 0, meaning the text edit opens instead, for an item not enabled as 1, when the
    // number dialog setting is off, or for kinds 0 and 7; kind 7 is the kind that opens the IME in
    // the text edit.
    if (item.enabled != 1 || !GetDspNumDlgFg() || item.calcKind == 0 || item.calcKind == 7)
        return 0;
    char title[64];
    CopyTextBounded(title, item.calcParam);
    // A failed or cancelled calculator still returns 1 with an empty result, so callers treat the
    // click as handled.
    if (!RunDentaku(GetMainWnd(), item.calcKind, title, result))
        result[0] = '\0';
    return 1;
}

void PaintEditFace(HWND hWnd, HDC dc, const PBoxItem& item, int textWidth)
{
    RECT rc;
    GetClientRect(hWnd, &rc);
    const int w = rc.right, h = rc.bottom;
    FillRectColor(dc, rc, GetSysColor(item.enabled == 1 ? COLOR_WINDOW : COLOR_BTNFACE));
    const LONG word0 = GetWindowLongA(hWnd, kItemWordValue);
    // A nonzero value word forces the plain button-text colour and skips the item's back colour.
    const COLORREF text = word0 != 0 ? GetSysColor(COLOR_BTNTEXT) : ItemTextColor(item.textColor, GetSysColor(COLOR_BTNTEXT));
    // A back colour of -1 means none; the fill leaves a 3-pixel frame.
    if (word0 == 0 && item.backColor != -1)
        FillRectColor(dc, {3, 3, w - 3, h - 3}, ItemTextColor(item.backColor, RGB(255, 255, 255)));
    // For an enabled item, a dark top-left pair of lines and a light bottom-right pair give a
    // sunken look.
    if (item.enabled) {
        Line(dc, RGB(96, 96, 96), 0, h - 1, 0, 0);
        Line(dc, RGB(96, 96, 96), 0, 0, w, 0);
        Line(dc, RGB(192, 192, 192), 1, h - 2, w - 2, h - 2);
        Line(dc, RGB(192, 192, 192), w - 2, h - 2, w - 2, 0);
    } else {
        if (item.backColor != -1) {
            const COLORREF dot = GetSysColor(COLOR_BTNFACE);
            // A disabled item with a back colour gets a checkerboard of face-coloured dots, with
            // odd rows starting one pixel further right.
            for (int y = 2; y < h - 2; ++y)
                for (int x = 2 + (y & 1); x < w - 2; x += 2)
                    SetPixel(dc, x, y, dot);
        }
        Line(dc, GetSysColor(COLOR_3DDKSHADOW), 0, h - 1, 0, 0);
        Line(dc, GetSysColor(COLOR_3DDKSHADOW), 0, 0, w, 0);
        Line(dc, GetSysColor(COLOR_BTNHIGHLIGHT), 1, h - 1, w - 1, h - 1);
        Line(dc, GetSysColor(COLOR_BTNHIGHLIGHT), w - 1, h - 1, w - 1, 0);
    }
    char buffer[4096] = "";
    const int n = GetWindowTextA(hWnd, buffer, sizeof buffer);
    HGDIOBJ oldFont = SelectObject(dc, g_kitFontMedium ? g_kitFontMedium : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    // Guards the division below against a font that reports a zero average width.
    const int ave = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    // The characters that fit are estimated by average width: for example, 90 pixels at 6 per
    // character keep at most 15 bytes.
    const size_t length = SjisCut(buffer, n > 0 ? n : 0, static_cast<size_t>(textWidth > 0 ? textWidth / ave : 0));
    // The text starts half a character in and is centred vertically.
    if (length > 0)
        TextOutA(dc, ave / 2, (h - tm.tmHeight) / 2, buffer, static_cast<int>(length));
    SelectObject(dc, oldFont);
}

HWND CreateInPlaceEditControl(HWND field, DWORD style, int width)
{
    RECT rc;
    GetClientRect(field, &rc);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(field, GWLP_HINSTANCE));
    // The edit sits one pixel inside the field's top left; kInPlaceEditId lets
    // CAppPanelEditBox::InPlaceEdit find it.
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, rc.left + 1,
                                rc.top + 1, width, rc.bottom - 1, field,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInPlaceEditId)), instance, nullptr);
    // The font is posted, so it takes effect once the edit's queue is processed.
    if (edit)
        ::PostMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(g_kitFontMedium), 0);
    return edit;
}

bool PostInPlaceEditAnswer(HWND edit, HWND item, WPARAM key, char* text, int textSize)
{
    // Other keys return false and are left to default handling; the WM_KILLFOCUS posted below
    // reaches CComboEdit::OnKillFocus, which closes a combo edit.
    if (key != VK_RETURN && key != VK_ESCAPE)
        return false;
    ::PostMessageA(edit, WM_KILLFOCUS, 0, 0);
    if (key == VK_RETURN) {
        // The text is read before the commit is posted, so the item's commit handler finds it in
        // the buffer.
        GetWindowTextA(edit, text, textSize);
        ::PostMessageA(item, CWM_EDIT_COMMIT, 0, 0);
    } else {
        ::PostMessageA(item, CWM_EDIT_REVERT, 0, 0);
    }
    return true;
}

HWND OpenInPlaceEdit(HWND field, int imeKind, bool itemField)
{
    // The kind is set only around the SetFocus call below, which sends WM_SETFOCUS to the hooked
    // edit at once, so OnSetFocus can read it.
    s_imeKind = imeKind;
    RECT rc;
    GetClientRect(field, &rc);
    // Item fields get a tab stop and take Enter as input; the edit spans the field less one pixel.
    HWND edit = CreateInPlaceEditControl(field, itemField ? WS_TABSTOP | ES_WANTRETURN : 0, rc.right - 1);
    if (!edit) {
        s_imeKind = -1;
        return nullptr;
    }
    auto* hook = new CInPlaceEdit(field);
    // When subclassing fails, the edit stays a bare EDIT without the answer keys or the history
    // menu.
    if (!hook->SubclassWindow(edit))
        delete hook;
    // This must come before SetFocus, because OnSetFocus writes s_savedText into the edit.
    GetWindowTextA(field, s_savedText, sizeof s_savedText);
    // The limit of 256 characters set below, plus the terminator, fits in the 258-byte
    // s_savedText.
    if (itemField)
        ::SendMessageA(edit, EM_LIMITTEXT, 256, 0);
    SetFocus(edit);
    g_pboxEditWnd = edit;
    s_imeKind = -1;
    return edit;
}

const char* InPlaceEditText()
{
    return s_savedText;
}

void SetInPlaceEditKey(const char* historyKey)
{
    CopyTextBounded(s_historyKey, historyKey ? historyKey : "");
}

HWND CAppPanelEditBox::InPlaceEdit() const
{
    return GetDlgItem(m_hWnd, kInPlaceEditId);
}

LRESULT CAppPanelEditBox::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    SetWindowLongA(m_hWnd, kItemWordValue, 0);
    SetBuildWords();
    return 0;
}

LRESULT CAppPanelEditBox::OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
{
    // Only the item of an active edit restores the input focus when destroyed.
    if (g_pboxEditActive) {
        g_pboxEditWnd = nullptr;
        g_pboxEditActive = 0;
        RestoreInputFocus();
    }
    return 0;
}

LRESULT CAppPanelEditBox::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    CPaintDC dc(m_hWnd);
    // The text uses the full width, because the edit item has no arrow part.
    PaintEditFace(m_hWnd, dc, *m_item, GetClientRect().right);
    return 0;
}

LRESULT CAppPanelEditBox::OnSetText(UINT, WPARAM, LPARAM, BOOL& handled)
{
    InvalidateRect(m_hWnd, nullptr, TRUE);
    handled = FALSE;
    return 0;
}

LRESULT CAppPanelEditBox::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    if (IsDentakuActive())
        return 0;
    char result[260];
    if (RunItemCalculator(*m_item, result)) {
        if (!result[0])
            return 0;  // cancelled: nothing changes
        Raise(PEV_PBOX, PBOX_EVENT_EDIT);
        SetItemLabel(*m_item, result);
        AddInputHistory(result, m_item->historyKey);
        ShowText(result);
        CloseRightPopup();
        return 0;
    }
    // The key is stored even for a disabled item, whose edit is then not opened.
    SetInPlaceEditKey(m_item->historyKey);
    // calcKind is passed as the IME kind, so kind 7 opens the IME.
    if (m_item->enabled)
        OpenInPlaceEdit(m_hWnd, m_item->calcKind, true);
    return 0;
}

LRESULT CAppPanelEditBox::OnRButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (IsDentakuActive() || !m_item->enabled)
        return 0;
    ShowInputHistoryMenu(m_hWnd, lParam, m_item->historyKey);
    return 0;
}

LRESULT CAppPanelEditBox::OnHistoryPick(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    char text[kInputHistoryTextSize] = "";
    if (!TakeHistoryPick(wParam, m_item->historyKey, text)) {
        handled = FALSE;
        return 0;
    }
    Raise(PEV_PBOX, PBOX_EVENT_EDIT);
    SetItemLabel(*m_item, text);
    ShowText(text);
    CloseRightPopup();
    return 0;
}

LRESULT CAppPanelEditBox::OnCommit(UINT, WPARAM, LPARAM, BOOL&)
{
    Raise(PEV_PBOX, PBOX_EVENT_EDIT);
    // s_savedText holds the text that Enter copied from the edit.
    SetItemLabel(*m_item, s_savedText);
    AddInputHistory(s_savedText, m_item->historyKey);
    ShowText(s_savedText);
    CloseRightPopup();
    return 0;
}

LRESULT CAppPanelEditBox::OnRevert(UINT, WPARAM, LPARAM, BOOL&)
{
    // The starting text is written back to both the label and the window.
    SetItemLabel(*m_item, s_savedText);
    SetWindowTextA(m_hWnd, s_savedText);
    CloseRightPopup();
    // Escape is reported as its own event kind, after the popup has closed.
    Raise(PEV_EBOX_ESC, PBOX_EVENT_EDIT);
    return 0;
}
