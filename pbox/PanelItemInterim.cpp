// Interim: see pbox/PanelItemInterim.h.
#include "pbox/PanelItemInterim.h"

#include <string>

#include "core/StrUtil.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxEdit.h"

namespace {

// The inner control's id; WM_COMMAND is handled only when it carries this id and comes from
// m_control.
constexpr int kControlId = 100;
// A drop-down list's window height includes its open list, so radio and list controls get this
// height instead of the client height.
constexpr int kDropHeight = 200;

// The entries of a radio or list label: comma-separated, after the list's mode prefix.
std::string EntriesOf(const PBoxItem& item)
{
    std::string text = item.label ? item.label : "";
    // A list label "\nmode\nA,B" yields "A,B"; a prefix with no closing newline yields no entries
    // at all.
    if (item.type == PBOX_LIST && !text.empty() && text[0] == '\n') {
        const size_t end = text.find('\n', 1);
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
    return text;
}

}  // namespace

HWND CPanelItemInterim::CreateItem(HWND parent, int dy)
{
    RECT rc = {m_item->x, m_item->y + dy, m_item->x + m_item->cx, m_item->y + dy + m_item->cy};
    // A combo item shows its current editText; every other type shows its label.
    const char* text = m_item->type == PBOX_COMBO ? m_item->editText : (m_item->label ? m_item->label : "");
    return Create(parent, &rc, text, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_item->id)));
}

void CPanelItemInterim::CreateControl()
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const char* cls = "BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    int height = rc.bottom;
    std::string text = m_item->label ? m_item->label : "";
    switch (m_item->type) {
    case PBOX_PUSH:
        style |= BS_PUSHBUTTON;
        break;
    case PBOX_CHECK:
        style |= BS_AUTOCHECKBOX | BS_PUSHLIKE;
        break;
    case PBOX_RADIO:
    case PBOX_LIST:
        cls = "COMBOBOX";
        style |= CBS_DROPDOWNLIST | WS_VSCROLL;
        height = kDropHeight;
        // The combo box takes its entries through CB_ADDSTRING below, not as window text.
        text.clear();
        break;
    case PBOX_EDIT:
    case PBOX_COMBO:
        cls = "EDIT";
        style |= WS_BORDER | ES_AUTOHSCROLL;
        if (m_item->type == PBOX_COMBO)
            text = m_item->editText;
        break;
    default:
        cls = "STATIC";
        style = WS_CHILD | WS_VISIBLE | SS_CENTER;
        break;
    }
    // The control fills the whole client area at 0,0.
    m_control = CreateWindowExA(0, cls, text.c_str(), style, 0, 0, rc.right, height, m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)),
                                GetWindowModuleInstance(), nullptr);
    if (!m_control)
        return;
    ::SendMessageA(m_control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (m_item->type == PBOX_RADIO || m_item->type == PBOX_LIST) {
        std::string rest = EntriesOf(*m_item), head, tail;
        while (!rest.empty()) {
            // Each pass adds the text before the next comma as one entry and carries on with the
            // rest, so "A,B,C" adds three entries.
            SplitAtChar(rest, ',', head, tail);
            ::SendMessageA(m_control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(head.c_str()));
            rest = tail;
        }
        if (m_item->type == PBOX_LIST)
            m_item->innerWnd = m_control;
    }
    if (m_item->type == PBOX_EDIT || m_item->type == PBOX_COMBO) {
        ::SendMessageA(m_control, EM_LIMITTEXT, m_item->type == PBOX_EDIT ? 256 : 255, 0);
        // Subclassing lets CEditHook catch Enter and Esc before the edit control handles them.
        m_editHook.SubclassWindow(m_control);
    }
    SyncControl();
}

// Shows the item record's state in the control.
void CPanelItemInterim::SyncControl()
{
    if (!m_control)
        return;
    ::EnableWindow(m_control, m_item->enabled != 0);
    if (m_item->type == PBOX_CHECK)
        ::SendMessageA(m_control, BM_SETCHECK, m_item->value2 ? BST_CHECKED : BST_UNCHECKED, 0);
    // The selection is set only when it differs from the record; a value of -1 clears it.
    if ((m_item->type == PBOX_RADIO || m_item->type == PBOX_LIST) &&
        ::SendMessageA(m_control, CB_GETCURSEL, 0, 0) != m_item->value)
        ::SendMessageA(m_control, CB_SETCURSEL, static_cast<WPARAM>(m_item->value), 0);
}

void CPanelItemInterim::Raise(UINT event, int kind, const INT_PTR* value)
{
    if (!m_event)
        return;
    m_event->event = static_cast<INT32>(event);
    m_event->pboxKind = kind;
    m_event->pboxId = m_item->id;
    if (value)
        m_event->pboxValue = *value;
}

void CPanelItemInterim::OnControlCommand(WORD code)
{
    switch (m_item->type) {
    case PBOX_PUSH:
        if (code != BN_CLICKED)
            return;
        Raise(PEV_PBOX, PBOX_EVENT_PUSH, nullptr);
        ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, static_cast<WPARAM>(m_item->id), reinterpret_cast<LPARAM>(m_hWnd));
        break;
    case PBOX_CHECK: {
        if (code != BN_CLICKED)
            return;
        // The button's own check state becomes the record's 0 or 1.
        m_item->value2 = ::SendMessageA(m_control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        const INT_PTR value = m_item->value2;
        Raise(PEV_PBOX, PBOX_EVENT_CHECK, &value);
        break;
    }
    case PBOX_RADIO:
    case PBOX_LIST: {
        if (code != CBN_SELCHANGE)
            return;
        const LRESULT sel = ::SendMessageA(m_control, CB_GETCURSEL, 0, 0);
        // CB_ERR (negative) means nothing is selected, so nothing is stored or raised.
        if (sel < 0)
            return;
        m_item->value = static_cast<INT32>(sel);
        const INT_PTR value = sel;
        Raise(PEV_PBOX, m_item->type == PBOX_RADIO ? PBOX_EVENT_RADIO : PBOX_EVENT_LIST, &value);
        break;
    }
    default:
        return;
    }
    // Reached only after a handled change; the early returns keep other notifications from closing
    // the popup.
    CloseRightPopup();
}

void CPanelItemInterim::Commit()
{
    // The buffer is larger than either text limit, so the whole entry is read.
    char text[260] = "";
    GetWindowTextA(m_control, text, sizeof text);
    if (m_item->type == PBOX_EDIT) {
        // The label block's own size bounds the copy.
        if (m_item->label)
            CopyTextBounded(m_item->label, PBoxLabelSize(m_item->label), text);
        Raise(PEV_PBOX, PBOX_EVENT_EDIT, nullptr);
    } else {
        CopyTextBounded(m_item->editText, text);
        Raise(PEV_PBOX, PBOX_EVENT_COMBO, nullptr);
    }
    CloseRightPopup();
}

void CPanelItemInterim::Revert()
{
    if (m_item->type == PBOX_EDIT) {
        SetWindowTextA(m_control, m_item->label ? m_item->label : "");
        // Only edit items report the cancel; a combo item just restores its editText.
        Raise(PEV_EBOX_ESC, PBOX_EVENT_EDIT, nullptr);
    } else {
        SetWindowTextA(m_control, m_item->editText);
    }
    CloseRightPopup();
}

BOOL CPanelItemInterim::ProcessWindowMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    switch (uMsg) {
    case WM_CREATE:
        CreateControl();
        lResult = 0;
        return TRUE;
    case WM_SETTEXT:
        // The inner control gets the text while the outer window keeps default handling; radio and
        // list controls show their selection instead.
        if (m_control && m_item->type != PBOX_RADIO && m_item->type != PBOX_LIST)
            SetWindowTextA(m_control, reinterpret_cast<const char*>(lParam));
        return FALSE;
    case WM_PAINT:
        // The record may have changed under the window: show it before painting.
        SyncControl();
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kControlId && reinterpret_cast<HWND>(lParam) == m_control) {
            OnControlCommand(HIWORD(wParam));
            lResult = 0;
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // Cleared only when the record still points at this control.
        if (m_item->innerWnd == m_control)
            m_item->innerWnd = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CPanelItemInterim::CEditHook::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM,
                                                        LRESULT& lResult)
{
    switch (uMsg) {
    case WM_KEYDOWN:
        // Handled on key down so the edit control never receives Enter or Esc.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            if (wParam == VK_RETURN)
                m_owner.Commit();
            else
                m_owner.Revert();
            lResult = 0;
            return TRUE;
        }
        return FALSE;
    case WM_CHAR:
        // Enter and Esc are taken on key down; the edit would only beep at them.
        if (wParam == '\r' || wParam == 27) {
            lResult = 0;
            return TRUE;
        }
        return FALSE;
    case WM_SETFOCUS:
        g_pboxEditWnd = hWnd;
        // The active flag is 1 only for edit items, while g_pboxEditWnd also tracks combo edits.
        g_pboxEditActive = m_owner.m_item->type == PBOX_EDIT ? 1 : 0;
        return FALSE;
    case WM_KILLFOCUS:
    case WM_DESTROY:
        // Cleared only when this window is still the one recorded, so an edit that took focus in
        // the meantime stays recorded.
        if (g_pboxEditWnd == hWnd) {
            g_pboxEditWnd = nullptr;
            g_pboxEditActive = 0;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
