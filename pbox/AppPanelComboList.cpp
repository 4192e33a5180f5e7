/*
 * Implements the list item: a child window that wraps a real combo box (the inner window), fills
 * it from the item's label and turns its notifications into item events. OnCreate stores the box
 * and item index in window words, builds the inner box, fills it and selects the item's value. A
 * chosen entry sets the item's value, raises PBOX_EVENT_LIST and copies the choice into a linked
 * copy. While a list is dropped, g_pboxComboListWnd names its inner window. When value2 is
 * nonzero, the entries are owner-drawn through DrawListEntry.
 */
#include "pbox/AppPanelComboList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cmdhost/ViewServices.h"
#include "core/CsvParser.h"
#include "dialogs/Dentaku.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxDropList.h"
#include "pbox/PushButtonKit.h"
#include "pbox/RightPopupServices.h"
#include "pbox/RoundButtonFace.h"

// The inner combo box whose list is open; it is set on CBN_DROPDOWN and cleared on close-up or
// when that item is destroyed.
HWND g_pboxComboListWnd = nullptr;

namespace {

// The longest entry kept, in bytes; DrawListEntry's buffer is one byte larger to hold the
// terminator.
constexpr size_t kEntryMax = 255;
// The signature of a module's drawing routine, whose address value2 holds.
typedef void(WINAPI* ListDrawProc)(DRAWITEMSTRUCT*);

}  // namespace

bool IsRoutineLoaded(const void* routine)
{
    HMODULE module = nullptr;
    // The module is looked up from an address without changing its reference count; an address
    // outside every loaded module fails the lookup.
    return routine && GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                         static_cast<const char*>(routine), &module) &&
           module;
}

CAppPanelComboList::Entries CAppPanelComboList::ParseLabel(const char* label)
{
    Entries out;
    if (!label)
        return out;
    const char* rest = label;
    // Example: a label starting "\n1\n" gives mode 1, and the text after the second line feed is
    // parsed as the entries.
    if (*rest == '\n') {
        const char* end = std::strchr(rest + 1, '\n');
        if (!end)
            return out;  // no closing line feed: no entries
        // atoi gives 0 for a mode line that is not a number, so a bad mode line acts like none.
        out.mode = std::atoi(std::string(rest + 1, end).c_str());
        rest = end + 1;
    }
    // An empty rest yields no entries, whether or not there was a mode line.
    if (!*rest)
        return out;
    CCsvParser fields(rest);
    for (const std::string& field : fields)
        out.entries.push_back(field.substr(0, SjisCut(field.c_str(), field.size(), kEntryMax)));
    return out;
}

LRESULT CAppPanelComboList::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    SetWindowLongA(m_hWnd, kItemWordValue, 0);
    // In a shown right popup the item belongs to the popup box; otherwise it belongs to the box
    // being built.
    SetWindowLongA(m_hWnd, kItemWordBox, g_rightPopupShown ? kPopupPBox : g_pboxBuildBox);
    SetWindowLongA(m_hWnd, kItemWordIndex, g_pboxBuildItem);
    ::GetClientRect(m_hWnd, &m_client);
    DWORD style = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST;
    // Owner drawing is used only when value2 holds a drawing routine; CBS_HASSTRINGS keeps the
    // texts readable through CB_GETLBTEXT for the plain-text fallback.
    if (m_item->value2)
        style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    // For a combo box, the 200-pixel height includes the dropped list, not only the closed box.
    HWND inner = CreateWindowExA(0, "combobox", "", style, 0, 0, m_item->cx, 200, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInnerId)), GetWindowModuleInstance(), nullptr);
    m_item->innerWnd = inner;
    if (!inner)
        return 0;
    ::ShowWindow(inner, SW_SHOW);
    ::SendMessageA(inner, WM_SETFONT, reinterpret_cast<WPARAM>(g_kitFontLarge), 0);
    Fill();
    ::SendMessageA(inner, CB_SETCURSEL, static_cast<WPARAM>(m_item->value), 0);
    return 0;
}

void CAppPanelComboList::Fill()
{
    HWND inner = m_item->innerWnd;
    const Entries parsed = ParseLabel(m_item->label);
    for (const std::string& entry : parsed.entries)
        ::SendMessageA(inner, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    // A negative mode keeps the default drop width; zero and positive modes widen the list to fit
    // the widest entry.
    if (parsed.mode < 0)
        return;
    HDC dc = GetDC(inner);
    if (!dc)
        return;
    // The measuring uses the inner box's own font, so the widths match what it draws.
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(inner, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    int widest = 0;
    for (const std::string& entry : parsed.entries) {
        // Mode 1 leaves entries that begin with "***" out of the width.
        if (parsed.mode == 1 && entry.compare(0, 3, "***") == 0)
            continue;
        SIZE size = {};
        GetTextExtentPoint32A(dc, entry.c_str(), static_cast<int>(entry.size()), &size);
        // Each width gets one average character width of margin.
        widest = (std::max)(widest, static_cast<int>(size.cx) + tm.tmAveCharWidth);
    }
    SelectObject(dc, oldFont);
    // The drop width then adds both edges and the scroll bar: for example, widest 120 with 2-pixel
    // edges and a 17-pixel bar gives 141.
    ReleaseDC(inner, dc);
    ::SendMessageA(inner, CB_SETDROPPEDWIDTH,
                   static_cast<WPARAM>(widest + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL)), 0);
}

LRESULT CAppPanelComboList::OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
{
    if (m_item->innerWnd && ::IsWindow(m_item->innerWnd))
        ::DestroyWindow(m_item->innerWnd);
    // The comparison still works after DestroyWindow, because the stored handle value is
    // unchanged.
    if (g_pboxComboListWnd == m_item->innerWnd)
        g_pboxComboListWnd = nullptr;
    m_item->innerWnd = nullptr;
    return 0;
}

LRESULT CAppPanelComboList::OnSetText(UINT, WPARAM, LPARAM, BOOL& handled)
{
    InvalidateRect(m_hWnd, nullptr, TRUE);
    handled = FALSE;
    return 0;
}

LRESULT CAppPanelComboList::OnInnerCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Notifications from other children, and every notification while the calculator is open, go
    // to default handling.
    if (LOWORD(wParam) != kInnerId || IsDentakuActive()) {
        handled = FALSE;
        return 0;
    }
    switch (HIWORD(wParam)) {
    case CBN_DROPDOWN:
        g_pboxComboListWnd = m_item->innerWnd;
        break;
    case CBN_SELENDOK: {
        // A choice: Enter, or a click on an entry.
        const LRESULT s = ::SendMessageA(m_item->innerWnd, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL returns CB_ERR when nothing is selected, and then nothing is stored or
        // raised.
        if (s != CB_ERR) {
            m_item->value = static_cast<INT32>(s);
            const INT_PTR value = s;
            // The index is passed by address as the event's data.
            Raise(PEV_PBOX, PBOX_EVENT_LIST, &value);
            if (m_linked) {
                m_linked->Item()->value = static_cast<INT32>(s);
                // The linked copy's inner box, when it has one, is set to the same selection.
                if (HWND other = m_linked->Item()->innerWnd)
                    ::SendMessageA(other, CB_SETCURSEL, static_cast<WPARAM>(s), 0);
                m_linked->RedrawNow();
            }
            CloseRightPopup();
        }
        break;
    }
    case CBN_SELENDCANCEL:  // Esc, or the open list lost the focus: no choice
        ShowListValue(m_item->innerWnd, *m_item);
        break;
    case CBN_CLOSEUP:
        g_pboxComboListWnd = nullptr;
        // This runs on every close of the list, whatever ended it.
        RestoreInputFocus();
        break;
    default:
        handled = FALSE;
        break;
    }
    return 0;
}

LRESULT CAppPanelComboList::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // Without a routine the list is not owner-drawn, and the message goes to default handling.
    if (!m_item->value2 || !draw) {
        handled = FALSE;
        return 0;
    }
    DrawListEntry(draw, m_item->value2);
    // Returning 1 tells Windows the entry has been drawn.
    return 1;
}

void ShowListValue(HWND inner, const PBoxItem& item)
{
    // The selection is set only when it differs from the item's value.
    if (inner && ::SendMessageA(inner, CB_GETCURSEL, 0, 0) != item.value)
        ::SendMessageA(inner, CB_SETCURSEL, static_cast<WPARAM>(item.value), 0);
}

void DrawListEntry(DRAWITEMSTRUCT* draw, INT_PTR routine)
{
    if (IsRoutineLoaded(reinterpret_cast<const void*>(routine))) {
        reinterpret_cast<ListDrawProc>(routine)(draw);
        return;
    }
    // The module that drew the list is gone: draw the entry text.
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // itemID is -1 for an empty list, and then only the background is filled.
    if (draw->itemID != static_cast<UINT>(-1)) {
        char text[kEntryMax + 1] = "";
        // An entry longer than kEntryMax is not fetched, so it is drawn with empty text.
        if (::SendMessageA(draw->hwndItem, CB_GETLBTEXTLEN, draw->itemID, 0) <= static_cast<LRESULT>(kEntryMax))
            ::SendMessageA(draw->hwndItem, CB_GETLBTEXT, draw->itemID, reinterpret_cast<LPARAM>(text));
        SetBkMode(draw->hDC, TRANSPARENT);
        SetTextColor(draw->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOutA(draw->hDC, draw->rcItem.left + 2, draw->rcItem.top, text, static_cast<int>(std::strlen(text)));
    }
}

LRESULT CAppPanelComboList::OnMeasureItem(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    measure->itemWidth = static_cast<UINT>(rc.right);
    // Every row is a fixed 14 pixels high and as wide as this window's client area.
    measure->itemHeight = 14;
    return 1;
}
