/*
 * Three window classes make up the colour picker: two field classes and the class of the field's
 * drop-down list. The two field classes differ only in whether a reload from the drawing stores
 * the shown colours through GetVisibleColor. Each field owns a ColorPickerBlock, allocated at
 * WM_CREATE and filled at once by CWM_ATTR_RELOAD, either from the drawing's colours (rebuilding
 * g_colorTemplate and g_colorTable on the way) or from a block a caller passes. A click hands the
 * field's block and g_colorDrop to OnPickerClick, and the kColorDrop callbacks fill and draw the
 * list from g_colorDrop.block, writing a pick back only while that block is still the field's. The
 * selection and flag messages work on the block, and other messages go to DefPickerProc with
 * PaintColorPicker as the painter.
 */
#include "pbox/ColorPicker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cmdhost/RequestCheck.h"
#include "cmdhost/ViewServices.h"
#include "core/SysParam.h"
#include "document/CadDatabase.h"
#include "engine/EngineDb.h"
#include "platform/Handles.h"
#include "view/ViewList.h"

ColorPickerBlock g_colorTemplate = {};
PickerDropState g_colorDrop = {nullptr, 0, 0};

namespace {

constexpr char kVisibleClass[] = "cmdcolorclass";
constexpr char kRawClass[] = "cmdcolorclass2";
constexpr char kDropClass[] = "escolorwndclass";
constexpr int kItemHeight = 26;

ColorPickerBlock* BlockOf(HWND picker) { return GetPickerBlockAs<ColorPickerBlock>(picker); }

// Clamps a count from a copied block: 300 becomes kColorPickerEntries and -5 becomes 0.
int EntryCount(const ColorPickerBlock& b) { return std::clamp<int32_t>(b.count, 0, kColorPickerEntries); }

bool InList(const ColorPickerBlock& b, int index) { return index >= 0 && index < EntryCount(b); }

COLORREF ColourOf(const ColorRecord& r) { return RGB(r.red & 0xFF, r.green & 0xFF, r.blue & 0xFF); }

// The drawing's 257 colours, or the engine's default style without a drawing database.
bool ReadDrawingColours(ColorRecord (&records)[kColorCount]) {
    if (const PageInfo* info = MZioGetDbInfoPtr(0, GetActiveDb())) {
        std::memcpy(records, info->colors, sizeof(records));
        return true;
    }
    return MzioStyleGet(STYLE_COLORS, records) != 0;
}

LRESULT Reload(HWND picker, LPARAM lParam, bool visible) {
    ColorPickerBlock* b = BlockOf(picker);
    HWND view = GetActiveView();
    const PDBINFO* info = view ? GetViewInfo(view) : nullptr;
    if (!b || !info) return 0;
    // The flags survive the reload, since both branches overwrite the whole block.
    const int32_t flags = b->flags;
    if (lParam) {
        // The module's own list: read only when the whole block can be read.
        const void* caller = reinterpret_cast<const void*>(lParam);
        // A block that can't be read whole leaves the field unchanged and answers 0.
        if (!IsReadableBlock(caller, sizeof(ColorPickerBlock))) return 0;
        std::memcpy(b, caller, sizeof(ColorPickerBlock));
        b->count = EntryCount(*b);
        b->selection = 0;
    } else {
        static ColorRecord records[kColorCount];
        if (!ReadDrawingColours(records)) return 0;
        // Record 0 goes only to g_colorTable; record i (1..kColorPickerEntries) fills slot i - 1
        // with number i, so record 5 lands in slot 4, numbered 5.
        g_colorTable[0] = ColourOf(records[0]);
        for (int i = 1; i <= kColorPickerEntries; ++i) {
            const COLORREF c = ColourOf(records[i]);
            // The visible class stores the visible colour in the field, but g_colorTable always
            // gets the raw colour.
            g_colorTemplate.colors[i - 1] = visible ? GetVisibleColor(c) : c;
            g_colorTable[i] = c;
            g_colorTemplate.numbers[i - 1] = i;
        }
        g_colorTemplate.reserved257 = 0;
        g_colorTemplate.reserved514 = 0;
        g_colorTemplate.count = kColorPickerEntries;
        *b = g_colorTemplate;
        // defColor 1 selects slot 0; defColor 0 gives -1, outside the list, which paints an empty
        // field.
        b->selection = info->defColor - 1;
    }
    b->flags = flags;
    RepaintWithErase(picker);
    return 1;
}

void PaintColorPicker(HWND picker, HDC dc) {
    RECT rc;
    GetClientRect(picker, &rc);
    const int w = rc.right, h = rc.bottom;
    const ColorPickerBlock* b = BlockOf(picker);
    const int32_t flags = b ? b->flags : PICKER_NO_DROP;
    const int fh = FillPickerField(picker, dc, flags, b != nullptr);
    const int a = PickerSwatchLimit(w, flags);
    // Without a block, or with a selection outside the list: an empty field.
    if (b && InList(*b, b->selection)) {
        const int s = b->selection;
        const bool enabled = IsWindowEnabled(picker) != 0;
        if (b->numbers[s] >= 0) {
            CFontHandle font(CreatePickerFont(fh));
            HGDIOBJ oldFont = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
            DrawPickerNumber(dc, b->numbers[s], 5, (h - fh) / 2);
            SelectObject(dc, oldFont);
        }
        CBrushHandle swatch(CreateSolidBrush(b->colors[s]));
        HGDIOBJ oldBrush = SelectObject(dc, swatch);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        // The swatch starts at x 24 in the compact style, else at 27, and ends 3 pixels before the
        // swatch limit a.
        Rectangle(dc, (flags & PICKER_COMPACT) ? 24 : 27, 3, a - 3, h - 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        if (!enabled) {
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            // When disabled, every second pixel from x 27 to the right edge, shifted by one on
            // alternate rows, is painted in the button face colour.
            for (int y = 4; y <= h - 6; ++y)
                for (int x = 27 + (y - 4) % 2; x < w; x += 2) SetPixel(dc, x, y, face);
        }
    }
    FinishPickerField(dc, w, h, a, b ? flags : PICKER_NO_DROP);
}

LRESULT ColorPickerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, bool visible) {
    ColorPickerBlock* b = BlockOf(hWnd);
    switch (msg) {
    case WM_CREATE:
        SetWindowLongA(hWnd, PICKER_LONG_HOVER, 0);
        // Without a block, no reload is sent; the field then paints empty and the selection
        // messages answer their defaults.
        if (AllocPickerBlockOfSize(hWnd, sizeof(ColorPickerBlock))) SendMessageA(hWnd, CWM_ATTR_RELOAD, 0, 0);
        return 0;
    case WM_DESTROY:
        // The drop-down's pointer is cleared before the block is freed, so its callbacks find no
        // block instead of a freed one.
        if (g_colorDrop.block == b) g_colorDrop.block = nullptr;
        FreePickerBlock(hWnd);
        return 0;
    case WM_LBUTTONDOWN:
        if (b) OnPickerClick(hWnd, g_colorDrop, b, b->selection, b->flags, kDropClass);
        return 0;
    case CWM_ATTR_RELOAD: return Reload(hWnd, lParam, visible);
    case CWM_ATTR_SETSEL:
        // An lParam that doesn't fit an int is refused; on 64-bit Windows, 0x100000000 would
        // truncate to 0 and pass the range check.
        if (!b || !InList(*b, static_cast<int>(lParam)) || lParam != static_cast<int>(lParam)) return 0;
        b->selection = static_cast<int32_t>(lParam);
        RepaintWithErase(hWnd);
        return 1;
    case CWM_ATTR_GETSEL: return b ? b->selection : -1;
    case CWM_ATTR_SETFLAGS: return SetPickerFlags(hWnd, b ? &b->flags : nullptr, lParam);
    default: return DefPickerProc(hWnd, msg, wParam, lParam, PaintColorPicker);
    }
}

void DrawColorListItem(HWND, const DRAWITEMSTRUCT& di) {
    const auto* b = static_cast<const ColorPickerBlock*>(g_colorDrop.block);
    HDC dc = di.hDC;
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    const RECT& r = di.rcItem;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Only items of the list are drawn (an empty combo draws item -1).
    if (!b || di.itemID >= static_cast<UINT>(EntryCount(*b))) return;
    const int item = static_cast<int>(di.itemID);
    if (b->numbers[item] >= 0) {
        char text[32];
        snprintf(text, sizeof text, "色%ld", static_cast<long>(b->numbers[item]));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOutA(dc, r.left + 2, r.top + 2, text, static_cast<int>(strlen(text)));
    }
    // The swatch colour comes from the item data that FillColorList stored, not from the block.
    CBrushHandle swatch(CreateSolidBrush(static_cast<COLORREF>(di.itemData)));
    HGDIOBJ old = SelectObject(dc, swatch);
    Rectangle(dc, r.left + 45, r.top + 2, r.right - 10, r.bottom - 3);
    SelectObject(dc, old);
}

// Owner-drawn without strings: each entry keeps its colour as item data.
bool FillColorList(HWND, HWND combo) {
    const auto* b = static_cast<const ColorPickerBlock*>(g_colorDrop.block);
    if (!b) return false;
    for (int i = 0; i < EntryCount(*b); ++i) SendMessageA(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(b->colors[i]));
    // A selection outside the list opens with no entry selected.
    SendMessageA(combo, CB_SETCURSEL, InList(*b, b->selection) ? static_cast<WPARAM>(b->selection) : -1, 0);
    return true;
}

void TakeColorChoice(HWND, HWND picker, LRESULT n) {
    auto* b = static_cast<ColorPickerBlock*>(g_colorDrop.block);
    // A pick is dropped when the open list's block is no longer this field's or when the index is
    // outside the list.
    if (b && b == BlockOf(picker) && InList(*b, static_cast<int>(n))) b->selection = static_cast<int32_t>(n);
}

const PickerDropKind kColorDrop = {180, 460, kItemHeight, false, FillColorList, DrawColorListItem, TakeColorChoice, nullptr};

}  // namespace

LRESULT CALLBACK ColorPickerVisibleProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ColorPickerProc(h, m, w, l, true); }
LRESULT CALLBACK ColorPickerRawProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ColorPickerProc(h, m, w, l, false); }

LRESULT CALLBACK ColorDropProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PickerDropProc(hWnd, msg, wParam, lParam, kColorDrop, g_colorDrop.armed);
}

int RegisterColorPickerClasses(HINSTANCE instance) {
    RegisterPickerWindowClass(instance, kVisibleClass, ColorPickerVisibleProc, true);
    RegisterPickerWindowClass(instance, kRawClass, ColorPickerRawProc, true);
    // Only the drop-down class's registration decides the result; the field classes' results are
    // not checked.
    return RegisterPickerWindowClass(instance, kDropClass, ColorDropProc, false) ? 1 : 0;
}

int UnregisterColorPickerClasses(HINSTANCE instance) {
    // The drop-down class stays registered until the process ends.
    UnregisterClassA(kVisibleClass, instance);
    UnregisterClassA(kRawClass, instance);
    return 1;
}
