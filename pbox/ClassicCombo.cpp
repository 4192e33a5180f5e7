// The classic combo control "PBox_Combo": a text part that opens the shared combo edit (or the
// calculator for a numeric item) and an 18-pixel drop zone that opens the "COMBO" drop-down of
// the item's suggestions. A taken text goes into the item's editText.
#include "pbox/ClassicEdit.h"

#include <cstring>

#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "core/StrUtil.h"
#include "dialogs/Dentaku.h"
#include "pbox/AppPanelComboBox.h"
#include "pbox/AppPanelEditBox.h"
#include "pbox/ClassicControl.h"
#include "pbox/ComboDropDown.h"
#include "pbox/PanelItem.h"

namespace {

constexpr int kDropZone = CAppPanelComboBox::kArrowWidth;

void PaintCombo(HWND w, HDC dc, const RECT& rc)
{
    const PBoxItem* item = ClassicItem(w, PBOX_COMBO);
    PaintEditFace(w, dc, item ? *item : UnboundClassicItem(), rc.right - 21);
    const int width = rc.right, height = rc.bottom, m = height / 2;
    FillClassicRect(dc, {width - 19, 1, width - 1, height - 1}, GetSysColor(COLOR_BTNFACE));
    DrawClassicLine(dc, GetSysColor(COLOR_3DDKSHADOW), {{width - 2, 0}, {width - 2, height - 2}, {width - 17, height - 2}});
    DrawClassicLine(dc, GetSysColor(COLOR_BTNHIGHLIGHT), {{width - 17, height - 2}, {width - 17, 2}, {width - 2, 2}});
    const POINT tri[3] = {{width - 11, m - 1}, {width - 7, m - 1}, {width - 9, m + 1}};
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, tri, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

// Takes a text into the item's editText and window text (cut to 255 bytes on a character),
// reports it, writes it through from a popup copy and dismisses the owner's popup.
void TakeText(HWND w, PBoxItem& item, const char* text, bool addHistory)
{
    ReportClassicUse(item, PBOX_EVENT_COMBO, nullptr);
    CopyTextBounded(item.editText, text);
    SetWindowTextA(w, item.editText);
    if (ClassicBox(w) == GetPopupPBoxIndex()) {
        PBox* source = GetPBox(GetPopupPBoxSource());
        PBoxItem* target = source ? &source->items[ClassicIndex(w)] : nullptr;
        if (target && target->type == PBOX_COMBO) {
            CopyTextBounded(target->editText, item.editText);
            if (target->controlWnd && IsWindow(target->controlWnd))
                SetWindowTextA(target->controlWnd, target->editText);
        }
    }
    if (addHistory)
        AddInputHistory(item.editText, item.historyKey);
    DismissClassicOwner(w);
}

LRESULT OnCreate(HWND w, const CREATESTRUCTA* create)
{
    BindClassicControl(w, create, PBOX_COMBO);
    return 0;
}

// The press gives the keyboard back to the drawing (CWM_FOCUS_INPUT) unless it opens the
// in-place edit or the drop-down: the focus stays with those, which give it back when they go.
LRESULT OnLButtonDown(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsDentakuActive())
        return DefWindowProcA(w, msg, wParam, lParam);
    PBoxItem* item = ClassicItem(w, PBOX_COMBO);
    if (item)
        SetComboEditKey(item->historyKey);
    if (!item || !item->enabled) {
        TakeClassicPress();
        return 0;
    }
    RECT rc;
    GetClientRect(w, &rc);
    if (static_cast<short>(LOWORD(lParam)) >= rc.right - kDropZone) {
        OpenComboDropDown(w, *item);
        return 0;
    }
    char result[260];
    if (RunItemCalculator(*item, result)) {
        TakeClassicPress();
        if (result[0])  // a cancelled run changes nothing
            TakeText(w, *item, result, true);
        return 0;
    }
    OpenComboEdit(w, item->editText);
    return 0;
}

LRESULT OnHistoryPick(HWND w, WPARAM wParam, LPARAM lParam)
{
    PBoxItem* item = ClassicItem(w, PBOX_COMBO);
    std::string text;
    if (!item || !ReadClassicHistoryPick(wParam, text))
        return HistoryPickIndex(wParam) < 0 ? DefWindowProcA(w, WM_COMMAND, wParam, lParam) : 0;
    AddInputHistory(text.c_str(), item->historyKey);
    TakeText(w, *item, text.c_str(), false);
    return 0;
}

}  // namespace

LRESULT CALLBACK PBoxComboProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: return OnCreate(w, reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
        CloseComboDropDownOf(w);
        UnbindClassicControl(w, PBOX_COMBO);
        return 0;
    case WM_PAINT: return PaintClassic(w, [&](HDC dc, const RECT& rc) { PaintCombo(w, dc, rc); });
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(w, msg, wParam, lParam);
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
        return result;
    }
    case WM_LBUTTONDOWN: return OnLButtonDown(w, msg, wParam, lParam);
    case WM_RBUTTONDOWN:
        if (!TakeClassicPress())
            break;
        if (PBoxItem* item = ClassicItem(w, PBOX_COMBO))
            ShowInputHistoryMenu(w, lParam, item->historyKey);
        return 0;
    case WM_COMMAND: return OnHistoryPick(w, wParam, lParam);
    case CWM_EDIT_COMMIT:
        if (PBoxItem* item = ClassicItem(w, PBOX_COMBO)) {
            char text[256];
            CopyTextBounded(text, ComboEditText());
            TakeText(w, *item, text, true);
        }
        return 0;
    case CWM_EDIT_REVERT:
        if (PBoxItem* item = ClassicItem(w, PBOX_COMBO)) {
            CopyTextBounded(item->editText, ComboEditText());
            SetWindowTextA(w, item->editText);
        }
        return 0;
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}
