/*
 * Window procedures for a picker that shows one of seven point-marker shapes as a number, a name
 * and a drawn marker, and for its drop-down list of the same seven. g_pointDrop is the state the
 * two share. A click stores the picker's block and arms it, FillPointList reads that block to
 * preselect the current kind, and TakePointChoice writes the chosen entry back only if the block
 * still belongs to the picker. The picker's WM_DESTROY clears the stored block when it is this
 * picker's, so a list that closes after its picker is gone changes nothing.
 */
#include "pbox/PointPicker.h"

#include <cstring>

#include "platform/Handles.h"

PickerDropState g_pointDrop = {nullptr, 0, 0};

namespace {

constexpr char kPickerClass[] = "cmdpointclass";
constexpr char kDropClass[] = "espointwndclass";
constexpr int kKinds = 7;
const char* const kNames[kKinds] = {"X", "asterisk", "circle", "dot", "plus", "square", "triangle"};
// Entry texts of the drop-down list (owner-drawn without strings: the entry keeps the address).
const char* const kNumbers[kKinds] = {"0", "1", "2", "3", "4", "5", "6"};

// An out-of-range kind shows as 0, so a selection of 9 from CWM_ATTR_SETSEL paints as "X" and
// indexes kNames within bounds.
int KindShown(int kind) { return kind >= 0 && kind < kKinds ? kind : 0; }

void Seg(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void PaintPointPicker(HWND hWnd, HDC dc) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    const int w = rc.right, h = rc.bottom;
    PickerBlock* b = GetPickerBlock(hWnd);
    // Without a block the flags act as PICKER_NO_DROP, so the field is filled with COLOR_BTNFACE
    // and no drop zone is drawn.
    const int32_t flags = b ? b->flags : PICKER_NO_DROP;
    const int fh = FillPickerField(hWnd, dc, flags, b != nullptr);
    const int a = PickerSwatchLimit(w, flags);
    // Without a block: an empty sunken field.
    if (!b) {
        FinishPickerField(dc, w, h, a, PICKER_NO_DROP);
        return;
    }
    const bool enabled = IsWindowEnabled(hWnd) != 0;
    const int k = KindShown(b->selection);
    CFontHandle font(CreatePickerFont(fh));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    // Example: with h 20 and font height 14 the text top is 3, which centres the line vertically.
    const int y = (h - fh) / 2;
    DrawPickerNumber(dc, k, 5, y);
    // With w 150 the name starts at 85, and the marker is centred in x 20..80, at 50, between the
    // number at x 5 and the name.
    TextOutA(dc, w - 65, y, kNames[k], static_cast<int>(strlen(kNames[k])));
    SelectObject(dc, oldFont);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    DrawPointMarker(dc, k, RECT{20, 2, w - 70, h - 2});
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    FinishPickerField(dc, w, h, a, flags);
}

void DrawPointListItem(HWND, const DRAWITEMSTRUCT& di) {
    HDC dc = di.hDC;
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    const RECT& r = di.rcItem;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // itemID can lie past the seven entries, for example -1 as an unsigned number when the list
    // has no item. Such a row gets only its background.
    if (di.itemID >= static_cast<UINT>(kKinds)) return;
    const int k = static_cast<int>(di.itemID);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TextOutA(dc, r.left + 2, r.top, kNumbers[k], 1);
    TextOutA(dc, r.right - 60, r.top, kNames[k], static_cast<int>(strlen(kNames[k])));
    // A selected row draws its marker in the window colour so it stands out on the highlight;
    // other rows draw it in black.
    const COLORREF ink = selected ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0);
    CPenHandle pen(CreatePen(PS_SOLID, 1, ink));
    CBrushHandle brush(CreateSolidBrush(ink));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    DrawPointMarker(dc, k, RECT{r.left + 20, r.top + 2, r.right - 70, r.bottom - 2});
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

// Owner-drawn without strings: each entry keeps the address of its number.
bool FillPointList(HWND, HWND combo) {
    for (const char* text : kNumbers) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    auto* block = static_cast<PickerBlock*>(g_pointDrop.block);
    // The current kind becomes the list's selection; without a block entry 0 is selected.
    SendMessageA(combo, CB_SETCURSEL, block ? static_cast<WPARAM>(block->selection) : 0, 0);
    return true;
}

// A list closed without a selection keeps the kind.
void TakePointChoice(HWND, HWND picker, LRESULT n) {
    auto* block = static_cast<PickerBlock*>(g_pointDrop.block);
    // An n of -1 (no selection) or above 6 leaves the kind unchanged, and so does a block that is
    // null or no longer the picker's.
    if (block && block == GetPickerBlock(picker) && n >= 0 && n < kKinds) block->selection = static_cast<int32_t>(n);
}

// The combo box is at least 150 wide and 300 high with its list, and entries are 16 pixels. Focus
// is given back after a choice, and there is nothing to free on destroy.
const PickerDropKind kPointDrop = {150, 300, 16, true, FillPointList, DrawPointListItem, TakePointChoice, nullptr};

}  // namespace

const char* PointMarkerName(int kind) { return kNames[KindShown(kind)]; }

void DrawPointMarker(HDC dc, int kind, const RECT& rect) {
    // Each shape spans about nine pixels around the centre. End points such as cx + 5 reach one
    // pixel further because LineTo leaves out its last pixel.
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    switch (KindShown(kind)) {
    case 0:
        Seg(dc, cx - 4, cy - 4, cx + 5, cy + 5);
        Seg(dc, cx + 4, cy - 4, cx - 5, cy + 5);
        break;
    case 1:
        Seg(dc, cx, cy - 4, cx, cy + 5);
        Seg(dc, cx - 3, cy - 2, cx + 4, cy + 3);
        Seg(dc, cx + 3, cy - 2, cx - 4, cy + 3);
        break;
    case 2:
        // AngleArc draws a line from the current position to the arc's start, so moving first to
        // the start point at angle 0 leaves no stray line.
        MoveToEx(dc, cx + 4, cy, nullptr);
        AngleArc(dc, cx, cy, 4, 0.0f, 360.0f);
        break;
    // The dot is filled with the current brush.
    case 3: Ellipse(dc, cx - 2, cy - 2, cx + 2, cy + 2); break;
    case 4:
        Seg(dc, cx - 4, cy, cx + 5, cy);
        Seg(dc, cx, cy - 4, cx, cy + 5);
        break;
    case 5: {
        // The first point is repeated to close the outline; Polyline does not fill it.
        const POINT p[] = {{cx - 4, cy - 4}, {cx - 4, cy + 4}, {cx + 4, cy + 4}, {cx + 4, cy - 4}, {cx - 4, cy - 4}};
        Polyline(dc, p, 5);
        break;
    }
    case 6: {
        const POINT p[] = {{cx - 4, cy + 4}, {cx, cy - 3}, {cx + 4, cy + 4}, {cx - 4, cy + 4}};
        Polyline(dc, p, 4);
        break;
    }
    }
}

LRESULT CALLBACK PointPickerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    PickerBlock* b = GetPickerBlock(hWnd);
    switch (msg) {
    case WM_CREATE:
        // Clears the hover long. If the allocation fails the picker has no block, and each handler
        // below checks for that.
        SetWindowLongA(hWnd, PICKER_LONG_HOVER, 0);
        AllocPickerBlock(hWnd);
        return 0;
    case WM_DESTROY:
        if (g_pointDrop.block == b) g_pointDrop.block = nullptr;
        FreePickerBlock(hWnd);
        return 0;
    case WM_LBUTTONDOWN:
        // The picker's current selection is recorded as the selection at open.
        if (b) OnPickerClick(hWnd, g_pointDrop, b, b->selection, b->flags, kDropClass);
        return 0;
    case CWM_ATTR_SETSEL:
        if (!b) return 0;
        // The value is stored as given; painting maps an out-of-range value to 0.
        b->selection = static_cast<int32_t>(lParam);
        RepaintWithErase(hWnd);
        return 1;
    case CWM_ATTR_GETSEL: return b ? b->selection : -1;
    case CWM_ATTR_SETFLAGS: return SetPickerFlags(hWnd, b ? &b->flags : nullptr, lParam);
    default: return DefPickerProc(hWnd, msg, wParam, lParam, PaintPointPicker);
    }
}

LRESULT CALLBACK PointDropProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PickerDropProc(hWnd, msg, wParam, lParam, kPointDrop, g_pointDrop.armed);
}

int RegisterPointPickerClasses(HINSTANCE instance) {
    if (!RegisterPickerWindowClass(instance, kPickerClass, PointPickerProc, true)) return 0;
    // Returns 1 only when both classes register. A failure on the second leaves the first one
    // registered.
    return RegisterPickerWindowClass(instance, kDropClass, PointDropProc, false) ? 1 : 0;
}

int UnregisterPointPickerClass(HINSTANCE instance) {
    // The drop-down class stays registered until the process ends.
    UnregisterClassA("cmdPointclass", instance);
    return 1;
}
