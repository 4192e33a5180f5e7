/*
 * Shows a combo item's entries in a modeless dialog that holds one list box, placed against the
 * item's screen rectangle. OpenComboDropDown creates the dialog and passes the item window and
 * record to WM_INITDIALOG, where the list is made, filled from the label split at commas,
 * subclassed by CDropList and given the focus. CDropList turns keys, clicks and loss of focus into
 * a posted CWM_DROPDOWN_PICK or CWM_DROPDOWN_CANCEL for ComboProc. A pick stores the entry through
 * CAppPanelComboBox::SetPickedText and posts CWM_EDIT_COMMIT to the item, and either message
 * destroys the dialog. g_pboxDropListWnd names the open list and is cleared when it goes;
 * CloseComboDropDownOf reaches the dialog through it.
 */
#include "pbox/ComboDropDown.h"

#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "engine/EngineSupport.h"
#include "pbox/AppPanelComboBox.h"
#include "pbox/PBoxDropList.h"
#include "pbox/PanelItem.h"
#include "pbox/RoundButtonFace.h"

// The open drop-down's list box, or null. CloseComboDropDownOf finds the dialog as this window's
// parent, so the handle is cleared when the list is destroyed.
HWND g_pboxDropListWnd = nullptr;

namespace {

constexpr int kListId = 5001;
constexpr size_t kEntryMax = 255;

// The drop-down's list box: keys and clicks pick or cancel; it closes when it loses the focus.
class CDropList : public CHookedWindow {
public:
    explicit CDropList(HWND dialog) : m_dialog(dialog) {}

    BEGIN_MESSAGE_TABLE(CDropList)
        MSG_ENTRY(WM_CHAR, OnChar)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_LBUTTONUP, OnLButtonUp)
        MSG_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
        MSG_ENTRY(WM_KILLFOCUS, OnKillFocus)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
    END_MESSAGE_TABLE()

protected:
    // The hook owns itself and is freed after the list box's last message; OnInitDialog deletes it
    // only when subclassing fails.
    void OnFinalMessage(HWND) override { delete this; }

private:
    // Posts WM_KILLFOCUS to the list first, so the close path of OnKillFocus runs, then posts the
    // answer to the dialog. Both are posted, so they run after the key handler returns.
    void Answer(UINT message)
    {
        PostMessage(WM_KILLFOCUS);
        ::PostMessageA(m_dialog, message, 0, 0);
    }

    LRESULT OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (wParam == VK_RETURN || wParam == VK_SPACE)
            Answer(CWM_DROPDOWN_PICK);
        else if (wParam == VK_ESCAPE)
            Answer(CWM_DROPDOWN_CANCEL);
        else
            handled = FALSE;
        return 0;
    }

    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        // The y coordinate is signed, so a click above the list reads negative. A click outside
        // the client height cancels; one inside is left to the list box to select.
        const int y = static_cast<short>(HIWORD(lParam));
        if (y < 0 || y >= GetClientRect().bottom) {
            ::PostMessageA(m_dialog, CWM_DROPDOWN_CANCEL, 0, 0);
            return 0;
        }
        handled = FALSE;
        return 0;
    }

    LRESULT OnLButtonUp(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // Default processing runs first, so the list box has updated its selection before the
        // posted pick reads it.
        const LRESULT result = DefWindowProc(WM_LBUTTONUP, wParam, lParam);
        const RECT rc = GetClientRect();
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The client area excludes the scroll bar already; a release on it is no pick.
        if (PtInRect(&rc, pt))
            ::PostMessageA(m_dialog, CWM_DROPDOWN_PICK, 0, 0);
        return result;
    }

    LRESULT OnRButtonDown(UINT, WPARAM, LPARAM, BOOL&)
    {
        ::PostMessageA(m_dialog, CWM_DROPDOWN_CANCEL, 0, 0);
        return 0;
    }

    // The posted WM_CLOSE destroys the list, and OnDestroy then posts the cancel that destroys the
    // dialog. The main window is asked to take back the input focus.
    LRESULT OnKillFocus(UINT, WPARAM, LPARAM, BOOL&)
    {
        PostMessage(WM_CLOSE);
        ::PostMessageA(GetMainWnd(), CWM_FOCUS_INPUT, 0, 0);
        return 0;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (g_pboxDropListWnd == m_hWnd)
            g_pboxDropListWnd = nullptr;
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
        ::PostMessageA(m_dialog, CWM_DROPDOWN_CANCEL, 0, 0);
        handled = FALSE;
        return 0;
    }

    HWND m_dialog;
};

// What the drop-down is opened for. A pop-up's owner is always a top-level window, so the
// item window is kept here.
struct DropDownFor {
    HWND item;
    // Read only inside WM_INITDIALOG. The struct lives on OpenComboDropDown's stack, which is in
    // scope because CreateDialogParamA sends that message before it returns.
    const PBoxItem* record;
};

HWND ItemOf(HWND dialog)
{
    return reinterpret_cast<HWND>(GetWindowLongPtrA(dialog, DWLP_USER));
}

HWND ListOf(HWND dialog)
{
    return GetDlgItem(dialog, kListId);
}

// The selected entry, "" when none.
std::string Selected(HWND dialog)
{
    HWND list = ListOf(dialog);
    const LRESULT sel = list ? SendMessageA(list, LB_GETCURSEL, 0, 0) : LB_ERR;
    if (sel == LB_ERR)
        return std::string();
    char text[kEntryMax + 1] = "";
    // An entry longer than the buffer gives "" instead of being read. Entries from
    // SplitComboEntries are at most kEntryMax bytes, so they fit.
    if (SendMessageA(list, LB_GETTEXTLEN, sel, 0) > static_cast<LRESULT>(kEntryMax))
        return std::string();
    SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text));
    return text;
}

void FitList(HWND dialog)
{
    RECT rc;
    GetClientRect(dialog, &rc);
    if (HWND list = ListOf(dialog))
        MoveWindow(list, 0, 0, rc.right, rc.bottom, TRUE);
}

BOOL OnInitDialog(HWND dialog, const DropDownFor& target)
{
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(target.item));
    const PBoxItem& item = *target.record;
    RECT rc = {};
    GetWindowRect(target.item, &rc);
    int top = 0, height = 0;
    WriteLog(2, "debug [%ld,%ld]-[%ld,%ld]", static_cast<long>(rc.left), static_cast<long>(rc.bottom),
             static_cast<long>(rc.right - rc.left), static_cast<long>(rc.bottom - rc.top));
    // Here the dialog goes below the item, 180 high. If under 100 pixels remain below, it goes
    // above the item, 200 high. If under 200 remain, it runs down to 20 pixels from the screen
    // bottom.
    PlaceDropDown(rc.bottom, GetSystemMetrics(SM_CYSCREEN), 100, 20, 180, top, height);
    SetWindowPos(dialog, nullptr, rc.left, top, rc.right - rc.left, height, SWP_NOZORDER);
    RECT client;
    GetClientRect(dialog, &client);
    HWND list = CreateWindowExA(0, "listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_HASSTRINGS,
                                0, 0, client.right, client.bottom, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), GetWindowModuleInstance(), nullptr);
    if (!list)
        return TRUE;
    auto* hook = new CDropList(dialog);
    if (!hook->SubclassWindow(list))
        delete hook;
    for (const std::string& entry : SplitComboEntries(item.label))
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SetFocus(list);
    g_pboxDropListWnd = list;
    // FALSE tells the dialog manager that the focus was set here. TRUE after a failed list lets
    // the dialog manager choose the default focus.
    return FALSE;
}

INT_PTR CALLBACK ComboProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog, *reinterpret_cast<const DropDownFor*>(lParam));
    case WM_SIZE:
        FitList(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK) {
            CAppPanelComboBox::SetPickedText(Selected(dialog).c_str());
            DestroyWindow(dialog);
            return TRUE;
        }
        return FALSE;
    case CWM_DROPDOWN_PICK: {
        const std::string entry = Selected(dialog);
        // Selected gives "" both for no selection and for an empty entry, so the selection is
        // checked again. Only a real selection is stored and committed; the dialog closes either
        // way.
        if (HWND list = ListOf(dialog); list && SendMessageA(list, LB_GETCURSEL, 0, 0) != LB_ERR) {
            CAppPanelComboBox::SetPickedText(entry.c_str());
            PostMessageA(ItemOf(dialog), CWM_EDIT_COMMIT, 0, 0);
        }
        DestroyWindow(dialog);
        return TRUE;
    }
    case CWM_DROPDOWN_CANCEL:
        DestroyWindow(dialog);
        return TRUE;
    case WM_USER:
        if (HWND list = ListOf(dialog))
            SetFocus(list);
        return TRUE;
    case WM_ERASEBKGND:
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, Eslib_OnEraseBkgnd(dialog, wParam));
        return TRUE;
    case WM_DRAWITEM:
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, Eslib_OnDrawItem(dialog, lParam));
        return TRUE;
    case WM_CTLCOLORBTN:
        return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dialog, wParam, lParam, 3));
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dialog, wParam, lParam, 6));
    default:
        return FALSE;
    }
}

}  // namespace

void CloseComboDropDownOf(HWND item)
{
    HWND dialog = g_pboxDropListWnd ? GetParent(g_pboxDropListWnd) : nullptr;
    if (item && dialog && ItemOf(dialog) == item)
        DestroyWindow(dialog);
}

void PlaceDropDown(int b, int screenHeight, int above, int margin, int full, int& top, int& height)
{
    // With above=70 and margin 0 on a 768 screen: for b=700, 768<770, so top=500 and height=200.
    // For b=600, 768<800, so top=600 and height=168. For b=400, top=400 and height=full.
    if (screenHeight < b + above) {
        top = b - 200;
        height = 200;
    } else if (screenHeight < b + 200) {
        top = b;
        height = screenHeight - (b + margin);
    } else {
        top = b;
        height = full;
    }
}

std::vector<std::string> SplitComboEntries(const char* label)
{
    std::vector<std::string> entries;
    if (!label || !*label)
        return entries;
    std::string entry;
    for (const char* p = label; *p; ++p) {
        // A lead byte and the byte after it are copied together, so a comma that is a trail byte
        // never splits an entry. A lead byte at the very end is copied alone.
        if (IsDBCSLeadByteEx(932, static_cast<BYTE>(*p)) && p[1]) {
            entry += p[0];
            entry += p[1];
            ++p;
        } else if (*p == ',') {
            entries.push_back(entry);
            entry.clear();
        } else {
            entry += *p;
        }
    }
    // The last entry is always kept, so "a,b" gives two entries and "a," gives "a" and an empty
    // one. A null or empty label returns no entries at all.
    entries.push_back(entry);
    for (std::string& e : entries)
        e.resize(SjisCut(e.c_str(), e.size(), kEntryMax));
    return entries;
}

HWND OpenComboDropDown(HWND owner, const PBoxItem& item)
{
    const DropDownFor target = {owner, &item};
    HWND dialog = CreateDialogParamA(GetWindowModuleInstance(), "COMBO", owner, ComboProc,
                                     reinterpret_cast<LPARAM>(&target));
    if (!dialog)
        return nullptr;
    RECT rc = {};
    GetWindowRect(owner, &rc);
    int top = 0, height = 0;
    // The dialog placed itself in WM_INITDIALOG and is moved again here with other limits. It goes
    // above the item when under 70 pixels remain, down to the screen bottom when under 200, and is
    // otherwise 200 high; this call also shows it.
    PlaceDropDown(rc.bottom, GetSystemMetrics(SM_CYSCREEN), 70, 0, 200, top, height);
    SetWindowPos(dialog, nullptr, rc.left, top, rc.right - rc.left, height, SWP_SHOWWINDOW | SWP_NOZORDER);
    FitList(dialog);
    return dialog;
}
