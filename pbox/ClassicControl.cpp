/*
 * Ties a classic control to one parameter box item through the control's box and index window
 * longs. Every later use looks the item up again and accepts it only if it still has the expected
 * kind and still shows that control. BindClassicControl runs at creation, ClassicItem on each use,
 * and UnbindClassicControl at destruction. Presses are reported through g_cmdEvent, and a control
 * of the popup copy writes its value back to the box the copy came from. GDI helpers draw the
 * shared faces.
 */
#include "pbox/ClassicControl.h"

#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "dialogs/Dentaku.h"
#include "pbox/PanelItem.h"
#include "pbox/RoundButtonFace.h"
#include "platform/Window.h"

namespace {

// The item at box/index when it is live, of the kind and shows this control (or any control
// when control is null).
PBoxItem* LiveItem(int box, int index, int kind, HWND control)
{
    PBox* p = GetPBox(box);
    // An unbound control carries index -1, and this check turns that into null.
    if (!p || index < 0 || index >= kPBoxItemCount)
        return nullptr;
    PBoxItem& item = p->items[index];
    if (item.type != kind)
        return nullptr;
    // If the item now shows another window, this control reads as unbound.
    if (control && item.controlWnd != control)
        return nullptr;
    return &item;
}

void SetBinding(HWND control, int box, int index)
{
    SetWindowLongA(control, kClassicBoxLong, box);
    SetWindowLongA(control, kClassicIndexLong, index);
}

}  // namespace

void BindClassicControl(HWND control, const CREATESTRUCTA* create, int kind)
{
    // Clears the press long and the binding first, so every early return leaves the control
    // unbound at (-1, -1).
    SetWindowLongA(control, kClassicPressLong, 0);
    SetBinding(control, -1, -1);
    // Without create parameters, the control takes the box and item being built.
    int box = g_pboxBuildBox;
    int index = g_pboxBuildItem;
    if (create && create->lpCreateParams) {
        const auto* req = static_cast<const PBoxRequest*>(create->lpCreateParams);
        if (!IsReadableBlock(req, sizeof(PBoxRequest)))
            return;
        box = req->box;
        // The index stays -1 unless an item of this kind carries the request's id. With duplicate
        // ids, the first one wins.
        index = -1;
        if (PBox* p = GetPBox(box))
            for (int i = 0; i < kPBoxItemCount; ++i)
                if (p->items[i].type == kind && p->items[i].id == req->id) {
                    index = i;
                    break;
                }
    }
    // Passes a null control because the item is not pointing at this window yet.
    PBoxItem* item = LiveItem(box, index, kind, nullptr);
    if (!item)
        return;
    item->controlWnd = control;
    SetBinding(control, box, index);
}

void UnbindClassicControl(HWND control, int kind)
{
    // Clears the item only while it still shows this control, so the binding of a newer control
    // survives.
    if (PBoxItem* item = ClassicItem(control, kind))
        item->controlWnd = nullptr;
    SetBinding(control, -1, -1);
}

int ClassicBox(HWND control) { return GetWindowLongA(control, kClassicBoxLong); }
int ClassicIndex(HWND control) { return GetWindowLongA(control, kClassicIndexLong); }

PBoxItem* ClassicItem(HWND control, int kind)
{
    return LiveItem(ClassicBox(control), ClassicIndex(control), kind, control);
}

bool TakeClassicPress()
{
    // While the calculator is active, the press is refused and the focus message is not posted.
    if (IsDentakuActive())
        return false;
    if (HWND main = GetMainWnd())
        PostMessageA(main, CWM_FOCUS_INPUT, 0, 0);
    return true;
}

bool AcceptClassicPress(HWND control, int kind, PBoxItem*& item)
{
    item = nullptr;
    if (!TakeClassicPress())
        return false;
    PBoxItem* bound = ClassicItem(control, kind);
    // The item must be enabled as exactly 1. The result is still true with a null item, so callers
    // consume the press without acting on it.
    if (bound && bound->enabled == 1)
        item = bound;
    return true;
}

void ReportClassicUse(const PBoxItem& item, int kind, const INT_PTR* value)
{
    g_cmdEvent.event = PEV_PBOX;
    g_cmdEvent.pboxKind = kind;
    g_cmdEvent.pboxId = item.id;
    // Without a value, the previous pboxValue is left in place.
    if (value)
        g_cmdEvent.pboxValue = *value;
}

void DismissClassicOwner(HWND control)
{
    if (HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(control, GWLP_HWNDPARENT)))
        SendMessageA(owner, CWM_POPUP_DISMISS, 0, 0);
}

void CommandClassicOwner(HWND control, WPARAM id)
{
    if (HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(control, GWLP_HWNDPARENT)))
        SendMessageA(owner, WM_COMMAND, id, 0);
}

void MirrorClassicValue(HWND control, int kind, bool redrawPanelItem)
{
    // Only a control of the popup copy writes through, into the box the copy was taken from.
    if (ClassicBox(control) != GetPopupPBoxIndex())
        return;
    PBoxItem* own = ClassicItem(control, kind);
    int source = GetPopupPBoxSource();
    int index = ClassicIndex(control);
    // The target is the item at the same index in the source box, and it must be of the same kind.
    PBoxItem* target = own ? LiveItem(source, index, kind, nullptr) : nullptr;
    if (!target)
        return;
    // A radio carries its choice in value; the check carries it in value2.
    if (kind == PBOX_RADIO)
        target->value = own->value;
    else
        target->value2 = own->value2;
    if (target->controlWnd && IsWindow(target->controlWnd))
        InvalidateRect(target->controlWnd, nullptr, TRUE);
    CMsgWindow* panelItem = g_pboxTable[source].itemWindows[index];
    if (redrawPanelItem && panelItem && panelItem->IsWindow())
        RedrawWindow(*panelItem, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void MirrorClassicText(HWND control, int kind, const char* text)
{
    // Text also writes through only from a bound control of the popup copy.
    if (ClassicBox(control) != GetPopupPBoxIndex() || !ClassicItem(control, kind))
        return;
    PBoxItem* target = LiveItem(GetPopupPBoxSource(), ClassicIndex(control), kind, nullptr);
    if (!target)
        return;
    SetItemLabel(*target, text);
    if (target->controlWnd && IsWindow(target->controlWnd)) {
        // A null label shows as empty text.
        SetWindowTextA(target->controlWnd, target->label ? target->label : "");
        InvalidateRect(target->controlWnd, nullptr, TRUE);
    }
}

void FinishClassicChoice(HWND control, const PBoxItem& item, int kind, INT_PTR value, bool redrawPanelItem)
{
    // Redraws the control at once, before the use is reported and the owner is dismissed.
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
    ReportClassicUse(item, kind == PBOX_RADIO ? PBOX_EVENT_RADIO : PBOX_EVENT_CHECK, &value);
    MirrorClassicValue(control, kind, redrawPanelItem);
    DismissClassicOwner(control);
}

const PBoxItem& UnboundClassicItem()
{
    // Built once on the first call. Colour -1 gives the default text colour, and ClassicBackColor
    // rejects it, so no back colour is drawn.
    static const PBoxItem item = [] {
        PBoxItem i;
        InitPBoxItem(i);
        i.textColor = i.backColor = -1;
        return i;
    }();
    return item;
}

bool ReadClassicHistoryPick(WPARAM wParam, std::string& text)
{
    int index = HistoryPickIndex(wParam);
    if (index < 0)
        return false;
    char entry[kInputHistoryTextSize] = "";
    GetInputHistoryItem(entry, index);
    // Terminates the entry even when the history entry fills the buffer.
    entry[kInputHistoryTextSize - 1] = '\0';
    text = entry;
    // An empty entry counts as no pick.
    return !text.empty();
}

COLORREF ClassicTextColor(int number, COLORREF byDefault)
{
    // -1 gives the default, 0 black, 257 the system background, 1 up to the table size the table
    // entry, and anything else the default.
    if (number == -1)
        return byDefault;
    if (number == 0)
        return RGB(0, 0, 0);
    if (number == 257)
        return g_sysParam.COLOR_SYS_BK;
    if (number > 0 && number < kColorTableSize)
        return g_colorTable[number];
    return byDefault;
}

bool ClassicBackColor(int number, COLORREF& color)
{
    if (number == 257) {
        color = g_sysParam.COLOR_SYS_BK;
        return true;
    }
    // Negative numbers, -1 included, and numbers past the table return false, so the caller draws
    // no back. Here 0 means table entry 0, not black.
    if (number < 0 || number >= kColorTableSize)
        return false;
    color = g_colorTable[number];
    return true;
}

std::string ClassicWindowText(HWND control)
{
    // One extra byte for the terminator after kClassicTextSize characters.
    char text[kClassicTextSize + 1] = {};
    GetWindowTextA(control, text, sizeof text);
    return text;
}

void DrawClassicCaption(HDC dc, const RECT& rc, const std::string& text, HFONT font, COLORREF color, int dy)
{
    if (text.empty())
        return;
    HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    int width = rc.right - rc.left;
    int height = rc.bottom - rc.top;
    int ave = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    // A width of 0 or less cuts the caption to nothing.
    size_t length = SjisCut(text.c_str(), text.size(), static_cast<size_t>(width > 0 ? width / ave : 0));
    int x = rc.left + width / 2 - ave * (static_cast<int>(length) / 2) - ave / 2;
    int y = rc.top + height / 2 - tm.tmHeight / 2 + dy;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, color);
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(length));
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void DrawClassicDither(HDC dc, const RECT& rc)
{
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    int phase = 0;
    // Draws a checkerboard inside a one-pixel border, with the phase flipping each row. For a 10
    // by 10 rectangle, row 1 sets x 1, 3, 5, 7 and row 2 sets x 2, 4, 6, 8.
    for (int y = rc.top + 1; y <= rc.bottom - 2; ++y, phase ^= 1)
        for (int x = rc.left + 1 + phase; x < rc.right - 1; x += 2)
            SetPixel(dc, x, y, face);
}

void DrawClassicLine(HDC dc, COLORREF color, std::initializer_list<POINT> points)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    bool first = true;
    for (const POINT& p : points) {
        // The first point only moves the pen. As usual in GDI, LineTo leaves out each segment's
        // end pixel.
        if (first)
            MoveToEx(dc, p.x, p.y, nullptr);
        else
            LineTo(dc, p.x, p.y);
        first = false;
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void FillClassicRect(HDC dc, const RECT& rc, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void DrawClassicRectangle(HDC dc, int l, int t, int r, int b, COLORREF penColor, COLORREF brushColor)
{
    HPEN pen = CreatePen(PS_SOLID, 1, penColor);
    HBRUSH brush = CreateSolidBrush(brushColor);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // GDI Rectangle draws the outline with the pen and fills with the brush. The right and bottom
    // coordinates lie just outside the shape.
    Rectangle(dc, l, t, r, b);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

int ClassicOptionCount(const PBoxItem* item, int width)
{
    // A null item counts as one option.
    INT_PTR n = item ? item->value2 : 1;
    if (n < 2)
        return 1;
    if (width < 1)
        return 1;
    // Clamped to the width so each option keeps at least one pixel: value2 5 with width 3 gives 3.
    return static_cast<int>(n > width ? width : n);
}
