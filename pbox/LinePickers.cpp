/*
 * Implements four line-attribute pickers (line start, line end, line type and pen width) through
 * one procedure, one painter and one drop-down kind, each parameterised by Family. Each picker
 * window holds a block with a selection and flags. The line-end block also carries its own copy of
 * the enabled line-end types, and its selection is a list position rather than a type. A click
 * records the block in the family's drop state and opens a drop-down. That drop-down fills a
 * combo, draws each entry, and writes the chosen index back into the block.
 */
#include "pbox/LinePickers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "panels/LineAttrPaint.h"
#include "panels/LineAttrTables.h"
#include "pbox/LineEndList.h"
#include "platform/Handles.h"
#include "view/ViewList.h"

// The start and end pickers share this one drop state. lastCreated tracks the block of the
// line-end picker created most recently and is cleared when that picker is destroyed.
LineEndDropState g_lineEndDrop = {{nullptr, 0, 0}, nullptr};
PickerDropState g_lineTypeDrop = {nullptr, 0, 0};
PickerDropState g_lineWidthDrop = {nullptr, 0, 0};

namespace {

// Row height of every line drop-down list, passed in each family's drop kind.
constexpr int kItemHeight = 26;
constexpr int kLineTypes = 32;
constexpr int kPenWidths = 16;
constexpr int kLineEndTypes = 16;

// The order of these values indexes both kInfo and kPainters, so all three must stay in step.
enum class Family { Start, End, Type, Width };

struct FamilyInfo {
    const char* pickerClass;
    const char* dropClass;
    const char* itemPrefix;   // before the number of a list entry
};

const FamilyInfo& InfoOf(Family f) {
    static const FamilyInfo kInfo[] = {
        {"cmdltermsclass", "esltermswndclass", "始端"},
        {"cmdltermeclass", "esltermewndclass", "終端"},
        {"cmdltypeclass", "esltypewndclass", "線種"},
        {"cmdlwidclass", "eslwidwndclass", "線幅"},
    };
    return kInfo[static_cast<int>(f)];
}

constexpr bool IsLineEnd(Family f) { return f == Family::Start || f == Family::End; }
// Side argument for DrawLineEndSymbol: 1 draws the end symbol, 0 the start symbol.
int EndFlag(Family f) { return f == Family::End ? 1 : 0; }

// ---- the drawing's tables ---------------------------------------------------

const PageInfo* ActiveInfo() { return MZioGetDbInfoPtr(0, GetActiveDb()); }

// One line type as a dash pattern: the count held to 0..16, a negative count
// drawing the solid line.
LineTypeEntry LineTypeOf(int number) {
    // Reads the active drawing's line styles, or the engine's default style into a static buffer.
    // When neither is available or the number lies outside 0..31, only the number is set.
    LineTypeEntry entry;
    entry.number = number;
    static LineStyleRecord styles[kLineTypes];
    const LineStyleRecord* table = nullptr;
    if (const PageInfo* info = ActiveInfo())
        table = info->lineStyles;
    else if (MzioStyleGet(STYLE_LINE_STYLES, styles))
        table = styles;
    if (!table || number < 0 || number >= kLineTypes) return entry;
    const LineStyleRecord& r = table[number];
    entry.dashCount = r.dashCount < 0 ? 0 : (r.dashCount > kMaxDashes ? kMaxDashes : r.dashCount);
    // The whole dash array is copied whatever the count, and the count decides how many dashes are
    // used.
    std::memcpy(entry.dashes, r.dashes, sizeof(entry.dashes));
    return entry;
}

double PenWidthOf(int index) {
    // The array is zero-initialised, so a failed default-style read gives widths of 0.0.
    double widths[kPenWidths] = {};
    if (const PageInfo* info = ActiveInfo())
        std::memcpy(widths, info->penWidths, sizeof(widths));
    else
        MzioStyleGet(STYLE_PEN_WIDTHS, widths);
    return index >= 0 && index < kPenWidths ? widths[index] : 0.0;
}

// Rows of a width bar: width / 0.3, at most limit; 0 for what is not a sensible width.
int BarRows(double width, int limit) {
    const double rows = width / 0.3;
    // This comparison is false for NaN as well as for negative values.
    if (!(rows >= 0.0)) return 0;
    if (limit < 0) limit = 0;
    // For example, width 0.9 gives 3 rows, while width 6.0 with limit 10 gives 20, which is held
    // to 10.
    return rows > limit ? limit : static_cast<int>(rows);
}

// ---- blocks -------------------------------------------------------------------

LineEndPickerBlock* EndBlockOf(HWND picker) { return GetPickerBlockAs<LineEndPickerBlock>(picker); }

// Line-end pickers use the larger LineEndPickerBlock; the others use a plain PickerBlock. Returns
// null when the window has no block.
int32_t* SelectionOf(HWND picker, Family f) {
    if (IsLineEnd(f)) {
        LineEndPickerBlock* b = EndBlockOf(picker);
        return b ? &b->selection : nullptr;
    }
    PickerBlock* b = GetPickerBlock(picker);
    return b ? &b->selection : nullptr;
}

int32_t* FlagsOf(HWND picker, Family f) {
    if (IsLineEnd(f)) {
        LineEndPickerBlock* b = EndBlockOf(picker);
        return b ? &b->flags : nullptr;
    }
    PickerBlock* b = GetPickerBlock(picker);
    return b ? &b->flags : nullptr;
}

// Meaningful only for the line-type and pen-width families, whose lists are 32 and 16 entries
// long.
int ListSize(Family f) { return f == Family::Type ? kLineTypes : kPenWidths; }

// ---- painting ---------------------------------------------------------------------

void DrawBlackSymbol(HDC dc, int type, int side, int left, int top, int right, int bottom, COLORREF ink) {
    CPenHandle pen(CreatePen(PS_SOLID, 1, ink));
    CBrushHandle brush(CreateSolidBrush(ink));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    DrawLineEndSymbol(type, dc, side, left, top, right, bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void PaintPicker(HWND picker, HDC dc, Family f) {
    RECT rc;
    GetClientRect(picker, &rc);
    const int w = rc.right, h = rc.bottom;
    const int32_t* sel = SelectionOf(picker, f);
    const int32_t* flagsWord = FlagsOf(picker, f);
    // A window without a block paints as having no drop zone.
    const int32_t flags = flagsWord ? *flagsWord : PICKER_NO_DROP;
    const int fh = FillPickerField(picker, dc, flags, sel != nullptr);
    // a is the right limit of the sample area left of the drop zone, and samples stop a few pixels
    // before it.
    const int a = PickerSwatchLimit(w, flags);
    if (!sel) {
        FinishPickerField(dc, w, h, a, PICKER_NO_DROP);
        return;
    }
    const bool enabled = IsWindowEnabled(picker) != 0;
    CFontHandle font(CreatePickerFont(fh));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    const int textY = (h - fh) / 2;
    const int x0 = (flags & PICKER_COMPACT) ? 18 : 20;
    switch (f) {
    case Family::Start:
    case Family::End: {
        // The stored list position is turned back into a type for both the number and the symbol.
        // The block exists here because sel came from it.
        const int t = LineEndTypeFromListPosIn(*sel, EndBlockOf(picker)->enabled);
        // Fields narrower than 60 pixels show only the symbol, starting at x 4.
        if (w >= 60) DrawPickerNumber(dc, t, 5, textY);
        DrawBlackSymbol(dc, t, EndFlag(f), w >= 60 ? 20 : 4, 0, a - 5, h, RGB(0, 0, 0));
        break;
    }
    case Family::Type: {
        DrawPickerNumber(dc, *sel, 5, textY);
        // An out-of-range selection shows its number but the pattern of type 0.
        const int s = *sel >= 0 && *sel < kLineTypes ? *sel : 0;
        DrawDashPattern(dc, LineTypeOf(s), RGB(0, 0, 0), x0, a - 4, h / 2);
        break;
    }
    case Family::Width: {
        const int p = *sel >= 0 && *sel < kPenWidths ? *sel : 0;
        const double width = PenWidthOf(p);
        DrawPickerNumber(dc, *sel, 5, textY);
        if (w >= 60) {
            char text[64];
            snprintf(text, sizeof text, "%.2lfmm", width);
            // The width text starts 45 pixels left of a, and the bar stops at a - 48, so the two
            // do not overlap.
            TextOutA(dc, a - 45, textY, text, static_cast<int>(strlen(text)));
        }
        // The bar is limited to the field height less 6 rows.
        DrawWidthBar(RGB(0, 0, 0), h / 2, BarRows(width, h - 6), dc, x0, w < 60 ? a - 4 : a - 48);
        break;
    }
    }
    SelectObject(dc, oldFont);
    FinishPickerField(dc, w, h, a, flags);
}

void PaintStartPicker(HWND picker, HDC dc) { PaintPicker(picker, dc, Family::Start); }
void PaintEndPicker(HWND picker, HDC dc) { PaintPicker(picker, dc, Family::End); }
void PaintTypePicker(HWND picker, HDC dc) { PaintPicker(picker, dc, Family::Type); }
void PaintWidthPicker(HWND picker, HDC dc) { PaintPicker(picker, dc, Family::Width); }

using PickerPainter = void (*)(HWND, HDC);
PickerPainter PainterOf(Family f) {
    static const PickerPainter kPainters[] = {PaintStartPicker, PaintEndPicker, PaintTypePicker, PaintWidthPicker};
    // Indexed by Family, so the order must match the enum.
    return kPainters[static_cast<int>(f)];
}

// ---- the picker procedure ----------------------------------------------------------

// The drop-down record of a family (both line-end pickers share one).
PickerDropState& DropOf(Family f) {
    if (IsLineEnd(f)) return g_lineEndDrop;
    return f == Family::Type ? g_lineTypeDrop : g_lineWidthDrop;
}

LRESULT OnCreate(HWND hWnd, Family f) {
    SetWindowLongA(hWnd, PICKER_LONG_HOVER, 0);
    if (!IsLineEnd(f)) {
        AllocPickerBlock(hWnd);
        return 0;
    }
    auto* b = static_cast<LineEndPickerBlock*>(AllocPickerBlockOfSize(hWnd, sizeof(LineEndPickerBlock)));
    if (!b) return 0;
    // The picker copies the global enable flags once, at creation. Later changes to
    // g_lineEndEnabled do not reach it, while CWM_ATTR_CLEAR edits only this copy.
    for (int i = 0; i < kLineEndTypes; ++i) b->enabled[i] = g_lineEndEnabled[i];
    g_lineEndDrop.lastCreated = b;
    return 0;
}

LRESULT OnSetSel(HWND hWnd, Family f, LPARAM lParam) {
    int32_t* sel = SelectionOf(hWnd, f);
    if (!sel) return 0;
    if (IsLineEnd(f)) {
        // A type outside 0..15 selects the first position.
        const int t = lParam >= 0 && lParam < kLineEndTypes ? static_cast<int>(lParam) : 16;
        *sel = LineEndListPosFromTypeIn(t, EndBlockOf(hWnd)->enabled);
    } else {
        // Out-of-range values leave the selection alone and return 0.
        if (lParam < 0 || lParam >= ListSize(f)) return 0;
        *sel = static_cast<int32_t>(lParam);
    }
    RepaintWithErase(hWnd);
    return 1;
}

LRESULT LinePickerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, Family f) {
    switch (msg) {
    case WM_CREATE: return OnCreate(hWnd, f);
    case WM_DESTROY: {
        void* block = GetPickerBlockAs<void>(hWnd);
        // If this picker's block is the one the family's drop-down refers to, the drop state is
        // reset so the drop-down no longer writes into freed memory.
        if (block && DropOf(f).block == block) DropOf(f) = {nullptr, 0, 1};
        if (block && g_lineEndDrop.lastCreated == block) g_lineEndDrop.lastCreated = nullptr;
        FreePickerBlock(hWnd);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Clicks on a window without a block do nothing. The flags come from the same block, so
        // they exist whenever the selection does.
        if (const int32_t* sel = SelectionOf(hWnd, f))
            OnPickerClick(hWnd, DropOf(f), GetPickerBlockAs<void>(hWnd), *sel, *FlagsOf(hWnd, f), InfoOf(f).dropClass);
        return 0;
    case CWM_ATTR_SETSEL: return OnSetSel(hWnd, f, lParam);
    case CWM_ATTR_GETSEL: {
        const int32_t* sel = SelectionOf(hWnd, f);
        if (!sel) return -1;
        // Line-end pickers answer the type, not the list position; every family answers -1 without
        // a block.
        return IsLineEnd(f) ? LineEndTypeFromListPosIn(*sel, EndBlockOf(hWnd)->enabled) : *sel;
    }
    case CWM_ATTR_SETFLAGS: return SetPickerFlags(hWnd, FlagsOf(hWnd, f), lParam);
    case CWM_ATTR_CLEAR:
        if (IsLineEnd(f) && EndBlockOf(hWnd) && lParam >= 0 && lParam < kLineEndTypes)
            EndBlockOf(hWnd)->enabled[lParam] = 0;
        return 0;
    default: return DefPickerProc(hWnd, msg, wParam, lParam, PainterOf(f));
    }
}

// ---- the drop-downs ------------------------------------------------------------------

void DrawListItem(const DRAWITEMSTRUCT& di, Family f) {
    HDC dc = di.hDC;
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    const RECT& r = di.rcItem;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int count = static_cast<int>(SendMessageA(di.hwndItem, CB_GETCOUNT, 0, 0));
    // Rejects requests outside the list, such as the -1 sent for an empty list.
    if (static_cast<int>(di.itemID) < 0 || static_cast<int>(di.itemID) >= count) return;
    // Line-end entries keep their type as item data; the others are their own number.
    const int value = IsLineEnd(f) ? static_cast<int>(di.itemData) : static_cast<int>(di.itemID);
    const COLORREF ink = selected ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0);
    char text[64];
    // Each entry shows the family's prefix followed by the type or index number.
    snprintf(text, sizeof text, "%s%ld", InfoOf(f).itemPrefix, static_cast<long>(value));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int pad = f == Family::Width ? 4 : 2;
    TextOutA(dc, r.left + pad, r.top + pad, text, static_cast<int>(strlen(text)));
    switch (f) {
    case Family::Start:
    case Family::End: DrawBlackSymbol(dc, value, EndFlag(f), r.left + 58, r.top, r.right - 10, r.bottom, ink); break;
    case Family::Type: DrawDashPattern(dc, LineTypeOf(value), ink, r.left + 62, r.right - 8, (r.top + r.bottom) / 2); break;
    case Family::Width: {
        const double width = PenWidthOf(value);
        snprintf(text, sizeof text, "%.2lf mm", width);
        // Width entries add the width in millimetres at the right, and the bar stops 70 pixels
        // from the right edge to leave room for that text.
        TextOutA(dc, r.right - 65, r.top + 4, text, static_cast<int>(strlen(text)));
        DrawWidthBar(ink, (r.top + r.bottom) / 2, BarRows(width, (r.bottom - r.top) - 8), dc, r.left + 62, r.right - 70);
        break;
    }
    }
}

bool FillList(HWND combo, Family f) {
    const int height = IsLineEnd(f) ? 440 : 460;
    // Only the end drop-down resizes its combo, to 150 wide, before filling.
    if (f == Family::End) SetWindowPos(combo, nullptr, 0, 0, 150, height, SWP_NOMOVE | SWP_NOZORDER);
    void* block = DropOf(f).block;
    // With no recorded block the list stays empty and false is returned.
    if (!block) return false;
    int selection = 0;
    if (IsLineEnd(f)) {
        const auto* b = static_cast<const LineEndPickerBlock*>(block);
        for (int t = 0; t < kLineEndTypes; ++t)
            if (b->enabled[t]) SendMessageA(combo, CB_ADDSTRING, 0, t);
        selection = b->selection;
    } else {
        for (int i = 0; i < ListSize(f); ++i) SendMessageA(combo, CB_ADDSTRING, 0, i);
        selection = static_cast<const PickerBlock*>(block)->selection;
    }
    SendMessageA(combo, CB_SETCURSEL, selection, 0);
    return true;
}

void TakeChoice(HWND drop, HWND picker, LRESULT n, Family f) {
    // The count comes from the drop-down's child with id 1.
    const LRESULT count = SendDlgItemMessageA(drop, 1, CB_GETCOUNT, 0, 0);
    int32_t* sel = SelectionOf(picker, f);
    // n is a list position, which is what the block stores for every family. It is written only
    // when the drop state still refers to this picker's block and n lies inside the list.
    if (sel && DropOf(f).block == GetPickerBlockAs<void>(picker) && n >= 0 && n < count) *sel = static_cast<int32_t>(n);
}

// One drop-down kind a family; the functions carry the family.
template <Family F>
struct DropOfFamily {
    static bool Fill(HWND, HWND combo) { return FillList(combo, F); }
    static void Draw(HWND, const DRAWITEMSTRUCT& di) { DrawListItem(di, F); }
    static void Take(HWND drop, HWND picker, LRESULT n) { TakeChoice(drop, picker, n, F); }
    static const PickerDropKind kind;
};
// Width and Type each get their own first value, while both line-end families share 150 and 440.
// The last callback slot, which the layer drop-down fills with FreeDropIndex, is null because
// these lists keep no per-window index.
template <Family F>
const PickerDropKind DropOfFamily<F>::kind = {
    F == Family::Width ? 250 : (F == Family::Type ? 180 : 150), IsLineEnd(F) ? 440 : 460, kItemHeight, false,
    Fill, Draw, Take, nullptr};

template <Family F>
LRESULT LineDropProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The family's armed word is passed by reference, so PickerDropProc works on the shared drop
    // state.
    return PickerDropProc(hWnd, msg, wParam, lParam, DropOfFamily<F>::kind, DropOf(F).armed);
}

int RegisterFamily(HINSTANCE instance, Family f, WNDPROC picker, WNDPROC drop) {
    // The picker class's registration result is ignored; only the drop-down class decides the
    // return value.
    RegisterPickerWindowClass(instance, InfoOf(f).pickerClass, picker, true);
    return RegisterPickerWindowClass(instance, InfoOf(f).dropClass, drop, false) ? 1 : 0;
}

int UnregisterFamily(HINSTANCE instance, Family f) {
    // The drop-down classes stay registered until the process ends.
    UnregisterClassA(InfoOf(f).pickerClass, instance);
    return 1;
}

}  // namespace

// Each exported procedure only binds its family; the start and end pickers differ solely in the
// symbol side and the list resize.
LRESULT CALLBACK LineStartPickerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LinePickerProc(h, m, w, l, Family::Start); }
LRESULT CALLBACK LineEndPickerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LinePickerProc(h, m, w, l, Family::End); }
LRESULT CALLBACK LineTypePickerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LinePickerProc(h, m, w, l, Family::Type); }
LRESULT CALLBACK LineWidthPickerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LinePickerProc(h, m, w, l, Family::Width); }
LRESULT CALLBACK LineStartDropProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LineDropProc<Family::Start>(h, m, w, l); }
LRESULT CALLBACK LineEndDropProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LineDropProc<Family::End>(h, m, w, l); }
LRESULT CALLBACK LineTypeDropProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LineDropProc<Family::Type>(h, m, w, l); }
LRESULT CALLBACK LineWidthDropProc(HWND h, UINT m, WPARAM w, LPARAM l) { return LineDropProc<Family::Width>(h, m, w, l); }

int RegisterLineStartPickerClasses(HINSTANCE i) { return RegisterFamily(i, Family::Start, LineStartPickerProc, LineStartDropProc); }
int RegisterLineEndPickerClasses(HINSTANCE i) { return RegisterFamily(i, Family::End, LineEndPickerProc, LineEndDropProc); }
int RegisterLineTypePickerClasses(HINSTANCE i) { return RegisterFamily(i, Family::Type, LineTypePickerProc, LineTypeDropProc); }
int RegisterLineWidthPickerClasses(HINSTANCE i) { return RegisterFamily(i, Family::Width, LineWidthPickerProc, LineWidthDropProc); }
int UnregisterLineStartPickerClass(HINSTANCE i) { return UnregisterFamily(i, Family::Start); }
int UnregisterLineEndPickerClass(HINSTANCE i) { return UnregisterFamily(i, Family::End); }
int UnregisterLineTypePickerClass(HINSTANCE i) { return UnregisterFamily(i, Family::Type); }
int UnregisterLineWidthPickerClass(HINSTANCE i) { return UnregisterFamily(i, Family::Width); }
