// The classic list control "PBox_List": a drop-down list (inner combo box, id 1111) of the
// item's entries, drawn by the command module's routine when the item has one.
#include "pbox/ClassicEdit.h"

#include <cstring>

#include "cmdhost/HostInterface.h"
#include "dialogs/Dentaku.h"
#include "pbox/AppPanelComboList.h"
#include "pbox/ClassicControl.h"
#include "pbox/ComboDropDown.h"
#include "pbox/PBoxDropList.h"
#include "pbox/PanelItem.h"
#include "pbox/PushButtonKit.h"
#include "pbox/RightPopupServices.h"

namespace {

constexpr int kInnerId = 1111;

HWND Inner(HWND w) { return GetDlgItem(w, kInnerId); }

LRESULT OnCreate(HWND w, const CREATESTRUCTA* create)
{
    // While the right popup is shown, a list created without a PBoxRequest binds into the popup
    // copy's box.
    if (g_rightPopupShown)
        g_pboxBuildBox = GetPopupPBoxIndex();
    BindClassicControl(w, create, PBOX_LIST);
    PBoxItem* item = ClassicItem(w, PBOX_LIST);
    DWORD style = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST;
    // A nonzero value2 makes the inner list owner-drawn; its WM_MEASUREITEM and WM_DRAWITEM come
    // to this window as the parent.
    if (item && item->value2)
        style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    RECT rc;
    GetClientRect(w, &rc);
    int cx = item && item->cx > 0 ? item->cx : rc.right;
    // The 200-pixel height is the drop-down combo box's dropped list height; the width is item->cx
    // when positive, else the client width.
    HWND inner = CreateWindowExA(0, "combobox", "", style, 0, 0, cx, 200, w,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInnerId)), create->hInstance, nullptr);
    if (!inner)
        return 0;
    // innerWnd lets Choose, working from a popup copy, set the selection of the source item's
    // list.
    if (item)
        item->innerWnd = inner;
    ShowWindow(inner, SW_SHOW);
    // An unbound list gets no entries, since ClassicListEntries answers empty for a null label.
    for (const std::string& entry : ClassicListEntries(item ? item->label : nullptr))
        SendMessageA(inner, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageA(inner, WM_SETFONT, reinterpret_cast<WPARAM>(g_kitFontLarge), 0);
    // A value past the entries leaves the combo box with no selection.
    if (item)
        SendMessageA(inner, CB_SETCURSEL, static_cast<WPARAM>(item->value), 0);
    return 0;
}

LRESULT OnDestroy(HWND w)
{
    HWND inner = Inner(w);
    // The keyboard route and the item's inner handle are cleared only while they still name this
    // inner list.
    if (g_pboxComboListWnd && g_pboxComboListWnd == inner)
        g_pboxComboListWnd = nullptr;
    if (PBoxItem* item = ClassicItem(w, PBOX_LIST))
        if (item->innerWnd == inner)
            item->innerWnd = nullptr;
    UnbindClassicControl(w, PBOX_LIST);
    return 0;
}

void Choose(HWND w, PBoxItem& item, HWND inner)
{
    LRESULT n = SendMessageA(inner, CB_GETCURSEL, 0, 0);
    if (n == CB_ERR)
        return;
    item.value = static_cast<INT32>(n);
    INT_PTR value = n;
    ReportClassicUse(item, PBOX_EVENT_LIST, &value);
    // Only a list of the popup copy selects through into the box the copy was taken from.
    if (ClassicBox(w) == GetPopupPBoxIndex()) {
        PBox* source = GetPBox(GetPopupPBoxSource());
        // The source item is taken over only when it is a list too; its value changes, and its
        // inner list shows it while that window exists.
        PBoxItem* target = source ? &source->items[ClassicIndex(w)] : nullptr;
        if (target && target->type == PBOX_LIST) {
            target->value = item.value;
            if (target->innerWnd && IsWindow(target->innerWnd))
                SendMessageA(target->innerWnd, CB_SETCURSEL, static_cast<WPARAM>(n), 0);
        }
    }
    // The dismissal is posted, unlike DismissClassicOwner, which sends, so the owner handles it
    // after this notification returns.
    if (HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(w, GWLP_HWNDPARENT)))
        PostMessageA(owner, CWM_POPUP_DISMISS, 0, 0);
}

LRESULT OnCommand(HWND w, WPARAM wParam, LPARAM lParam)
{
    PBoxItem* item = ClassicItem(w, PBOX_LIST);
    // Notifications from other children, any while the calculator is open, and any while unbound
    // go to the default procedure.
    if (LOWORD(wParam) != kInnerId || IsDentakuActive() || !item)
        return DefWindowProcA(w, WM_COMMAND, wParam, lParam);
    HWND inner = reinterpret_cast<HWND>(lParam);
    switch (HIWORD(wParam)) {
    case CBN_DROPDOWN: g_pboxComboListWnd = inner; break;  // its keys reach the open list
    case CBN_CLOSEUP:
        if (g_pboxComboListWnd == inner)
            g_pboxComboListWnd = nullptr;
        break;
    case CBN_SELCHANGE: Choose(w, *item, inner); break;
    // A cancelled pick shows the item's stored value again.
    case CBN_SELENDCANCEL: ShowListValue(inner, *item); break;
    }
    return 0;
}

LRESULT OnDrawItem(HWND w, LPARAM lParam)
{
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    PBoxItem* item = ClassicItem(w, PBOX_LIST);
    // Nothing is drawn while unbound or without value2; the message is answered as handled either
    // way.
    if (!draw || !item || !item->value2)
        return 1;
    DrawListEntry(draw, item->value2);
    return 1;
}

}  // namespace

// Example: "\n2\nA,B" skips to "A,B" and answers A and B; "\nabc" with no closing line break
// answers no entries, as does a label that is only a prefix.
std::vector<std::string> ClassicListEntries(const char* label)
{
    std::vector<std::string> entries;
    if (!label || !*label)
        return entries;
    const char* rest = label;
    if (*rest == '\n') {
        const char* end = std::strchr(rest + 1, '\n');
        if (!end)
            return entries;
        rest = end + 1;
    }
    if (!*rest)
        return entries;
    return SplitComboEntries(rest);
}

LRESULT CALLBACK PBoxListProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: return OnCreate(w, reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_DESTROY: return OnDestroy(w);
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        RECT rc;
        GetClientRect(w, &rc);
        // Every entry is 14 pixels high and as wide as the control.
        measure->itemWidth = static_cast<UINT>(rc.right);
        measure->itemHeight = 14;
        return 1;
    }
    case WM_DRAWITEM: return OnDrawItem(w, lParam);
    case WM_COMMAND: return OnCommand(w, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A press beside the inner combo box gives the keyboard back to the drawing.
        if (!TakeClassicPress())
            break;
        return 0;
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}
