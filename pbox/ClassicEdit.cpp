// The classic edit controls: "PBox_Edit" shows an edit item, "Qvex_Edit" the same field without
// an item. A click opens the shared in-place edit over the field (or the calculator for a
// numeric item); the in-place edit posts its answer back.
#include "pbox/ClassicEdit.h"

#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/ViewServices.h"
#include "dialogs/Dentaku.h"
#include "pbox/AppPanelEditBox.h"
#include "pbox/ClassicControl.h"
#include "pbox/PBoxEdit.h"
#include "pbox/PanelItem.h"

namespace {

// Window long 0 marks the class: PlainEditProc sets it to 1 and never binds, so Paint and
// OnDestroy read it before any item lookup, while PBoxEditProc clears it after binding.
constexpr int kPlainLong = 0;  // 0 "PBox_Edit", 1 "Qvex_Edit"

LRESULT Paint(HWND w)
{
    // A plain field, or a PBox_Edit whose item is gone, paints the shared unbound record instead
    // of an item.
    const PBoxItem* item = GetWindowLongA(w, kPlainLong) ? nullptr : ClassicItem(w, PBOX_EDIT);
    return PaintClassic(w, [&](HDC dc, const RECT& rc) { PaintEditFace(w, dc, item ? *item : UnboundClassicItem(), rc.right); });
}

LRESULT OnSetText(HWND w, WPARAM wParam, LPARAM lParam, BOOL erase)
{
    // The text is painted from a 258-byte buffer; a longer one is kept whole by the window.
    LRESULT result = DefWindowProcA(w, WM_SETTEXT, wParam, lParam);
    // The repaint runs at once, before the handler returns; erase is FALSE from PBoxEditProc and
    // TRUE from PlainEditProc.
    InvalidateRect(w, nullptr, erase);
    UpdateWindow(w);
    return result;
}

// WM_CLOSE also lands here: only WM_DESTROY of a PBox_Edit unbinds, but either message drops any
// open in-place edit, whichever field opened it, and gives the input focus back.
LRESULT OnDestroy(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY && !GetWindowLongA(w, kPlainLong))
        UnbindClassicControl(w, PBOX_EDIT);
    if (g_pboxEditActive) {
        g_pboxEditWnd = nullptr;
        g_pboxEditActive = 0;
        RestoreInputFocus();
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}

// Takes a text into the item: label (cut to its block), window text, history; reports it,
// writes it through from a popup copy and dismisses the owner's popup.
void TakeText(HWND w, PBoxItem& item, const char* text, bool addHistory)
{
    ReportClassicUse(item, PBOX_EVENT_EDIT, nullptr);
    SetItemLabel(item, text);
    // The window shows the stored label, so a text cut to the item's block shows cut; a null label
    // shows empty.
    SetWindowTextA(w, item.label ? item.label : "");
    if (addHistory)
        AddInputHistory(text, item.historyKey);
    // The popup's source item gets the stored label too, not the raw text.
    MirrorClassicText(w, PBOX_EDIT, item.label ? item.label : "");
    DismissClassicOwner(w);
}

LRESULT OnLButtonDown(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!TakeClassicPress())
        return DefWindowProcA(w, msg, wParam, lParam);
    PBoxItem* item = ClassicItem(w, PBOX_EDIT);
    if (!item)
        return 0;
    char result[260];
    // An item the calculator serves never reaches the in-place edit; a run that fills result takes
    // it into the item and into history.
    if (RunItemCalculator(*item, result)) {
        if (result[0])  // a cancelled run changes nothing
            TakeText(w, *item, result, true);
        return 0;
    }
    // The history key is set even for a disabled item, but only an enabled one opens the edit; its
    // answer arrives later as CWM_EDIT_COMMIT or CWM_EDIT_REVERT.
    SetInPlaceEditKey(item->historyKey);
    if (item->enabled)
        OpenInPlaceEdit(w, item->calcKind, true);
    return 0;
}

LRESULT OnRButtonDown(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!TakeClassicPress())
        return DefWindowProcA(w, msg, wParam, lParam);
    PBoxItem* item = ClassicItem(w, PBOX_EDIT);
    if (item && item->enabled)
        ShowInputHistoryMenu(w, lParam, item->historyKey);
    return 0;
}

LRESULT OnHistoryPick(HWND w, WPARAM wParam, LPARAM lParam)
{
    PBoxItem* item = ClassicItem(w, PBOX_EDIT);
    std::string text;
    // When unbound or not a history pick, a command that HistoryPickIndex places in the history
    // range is still swallowed, and any other goes to the default procedure.
    if (!item || !ReadClassicHistoryPick(wParam, text))
        return HistoryPickIndex(wParam) < 0 ? DefWindowProcA(w, WM_COMMAND, wParam, lParam) : 0;
    // History is added here once, so TakeText is told not to add it again.
    AddInputHistory(text.c_str(), item->historyKey);
    TakeText(w, *item, text.c_str(), false);
    return 0;
}

LRESULT OnCommit(HWND w)
{
    if (PBoxItem* item = ClassicItem(w, PBOX_EDIT))
        TakeText(w, *item, InPlaceEditText(), true);
    return 0;
}

LRESULT OnRevert(HWND w)
{
    PBoxItem* item = ClassicItem(w, PBOX_EDIT);
    if (!item)
        return 0;
    // A revert takes the in-place edit's text into the label too, but adds no history, mirrors
    // nothing to a popup source and sets the command event directly as PEV_EBOX_ESC instead of
    // reporting a use.
    SetItemLabel(*item, InPlaceEditText());
    SetWindowTextA(w, item->label ? item->label : "");
    DismissClassicOwner(w);
    g_cmdEvent.event = static_cast<INT32>(PEV_EBOX_ESC);
    g_cmdEvent.pboxKind = PBOX_EVENT_EDIT;
    g_cmdEvent.pboxId = item->id;
    return 0;
}

}  // namespace

LRESULT CALLBACK PBoxEditProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        BindClassicControl(w, reinterpret_cast<CREATESTRUCTA*>(lParam), PBOX_EDIT);
        SetWindowLongA(w, kPlainLong, 0);
        return 0;
    case WM_CLOSE:
    case WM_DESTROY: return OnDestroy(w, msg, wParam, lParam);
    case WM_PAINT: return Paint(w);
    case WM_SETTEXT: return OnSetText(w, wParam, lParam, FALSE);
    case WM_LBUTTONDOWN: return OnLButtonDown(w, msg, wParam, lParam);
    case WM_RBUTTONDOWN: return OnRButtonDown(w, msg, wParam, lParam);
    case WM_COMMAND: return OnHistoryPick(w, wParam, lParam);
    case CWM_EDIT_COMMIT: return OnCommit(w);
    case CWM_EDIT_REVERT: return OnRevert(w);
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}

LRESULT CALLBACK PlainEditProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: SetWindowLongA(w, kPlainLong, 1); return 0;
    case WM_CLOSE:
    case WM_DESTROY: return OnDestroy(w, msg, wParam, lParam);
    case WM_PAINT: return Paint(w);
    case WM_SETTEXT: return OnSetText(w, wParam, lParam, TRUE);
    case WM_LBUTTONDOWN:
        if (!TakeClassicPress())
            break;
        // The plain field opens the edit with no history key and no calculator kind (-1).
        SetInPlaceEditKey("");
        OpenInPlaceEdit(w, -1, false);
        return 0;
    case CWM_EDIT_COMMIT:
        // The owner hears WM_USER before its popup is dismissed; a revert only restores the window
        // text.
        SetWindowTextA(w, InPlaceEditText());
        if (HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(w, GWLP_HWNDPARENT)))
            SendMessageA(owner, WM_USER, 0, 0);
        DismissClassicOwner(w);
        return 0;
    case CWM_EDIT_REVERT: SetWindowTextA(w, InPlaceEditText()); return 0;
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}
