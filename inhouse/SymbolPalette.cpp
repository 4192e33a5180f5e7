/*
 * Runs the symbol palette dialog and the single-symbol preview dialog, both driven by a host-owned
 * SymbolViewerState whose pointer arrives as the init parameter and is kept in the dialog's user
 * data. The palette subclasses its owner-drawn grid. The grid turns mouse presses into cell
 * coordinates and forwards them, along with scroll requests, to the dialog as private messages;
 * these update the selection or the first row and invalidate the grid. Each grid paint reads,
 * parses and builds every visible cell's symbol file anew into the shared built buffer, so after a
 * paint that buffer holds the last cell drawn. Errors found during the first paint are collected
 * and shown once, after it.
 */
#include "inhouse/SymbolPalette.h"

#include "core/StrUtil.h"
#include "engine/EngineSupport.h"
#include "inhouse/FigureOps.h"
#include "inhouse/SymbolBuild.h"
#include "inhouse/SymbolDraw.h"
#include "inhouse/SymbolParser.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const char kSymbolFontFace[] = "ＭＳ Ｐゴシック";
// A cell's drawn face is one pixel smaller than the pitch each way (110 of 111, 115 of 116),
// leaving a gap between neighbouring cells.
constexpr int kCellWidth = 110;
constexpr int kCellHeight = 115;
// The box the symbol is fitted into, inside the cell and below the name strip.
constexpr int kBoxWidth = 97;
constexpr int kBoxHeight = 86;

// Null until WM_INITDIALOG stores the state, and null for good if the host passed none; every
// handler checks for that.
SymbolViewerState* StateOf(HWND dlg) {
    return reinterpret_cast<SymbolViewerState*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

int WholeRows(const SymbolViewerState& s) {
    return s.columns > 0 ? s.itemCount / s.columns : 0;
}

// The highest first row scrolling may reach, never below 0: with 17 items, 8 columns and 2 visible
// rows, WholeRows is 2 and this is 1, which shows items 8 to 16.
int MaxFirstRow(const SymbolViewerState& s) {
    return std::max(0, WholeRows(s) + 1 - s.visibleRows);
}

// Read and build errors are reported for the first full paint of a run only,
// once each, after that paint (a message box inside the paint would paint again).
constexpr UINT kMsgShowErrors = WM_APP + 74;
constexpr int kReadError = 1;
constexpr int kTransferError = 2;

// Errors after the first full paint are dropped, so a broken file does not raise a box at every
// repaint.
void ShowOnce(HWND, SymbolViewerState& s, int error) {
    if (!s.firstPaintDone)
        s.pendingErrors |= error;
}

// The bits are cleared first; each kind of error shows at most one box, read errors before
// transfer errors.
void OnShowErrors(HWND dlg, SymbolViewerState& s) {
    const int errors = s.pendingErrors;
    s.pendingErrors = 0;
    if (errors & kReadError)
        MessageBoxA(dlg, "Read Error", "Err", MB_OK | MB_ICONWARNING);
    if (errors & kTransferError)
        MessageBoxA(dlg, "Transfar Error", "Err", MB_OK | MB_ICONWARNING);
}

// --- opening --------------------------------------------------------------

void LayOut(HWND dlg, SymbolViewerState& s) {
    const int scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // Columns fill the screen width less the scroll bar and a 100-pixel margin, held to 1..8: on a
    // 1920-pixel screen with a 17-pixel scroll bar, 1803 / 111 = 16, which clamps to 8.
    s.columns = std::clamp((GetSystemMetrics(SM_CXSCREEN) - scrollWidth - 100) / kSymbolCellPitchX, 1, 8);
    // Four-copy mode always shows 2 rows; otherwise, the height less the caption and 76 pixels
    // gives 1 to 5 rows, so 1080 with a 23-pixel caption gives 981 / 116 = 8, which clamps to 5.
    s.visibleRows = s.fourCopy ? 2
                               : std::clamp((GetSystemMetrics(SM_CYSCREEN) - caption - 76) / kSymbolCellPitchY, 1, 5);
    const int gridW = s.columns * kSymbolCellPitchX + scrollWidth + 5;
    const int gridH = s.visibleRows * kSymbolCellPitchY;
    const int dlgW = s.columns * kSymbolCellPitchX + scrollWidth + 28;
    const int dlgH = s.visibleRows * kSymbolCellPitchY + caption + 56;

    if (HWND grid = GetDlgItem(dlg, kSymbolGridId))
        SetWindowPos(grid, nullptr, 0, 0, gridW, gridH, SWP_NOZORDER | SWP_NOACTIVATE);
    // Cancel and OK sit 17 pixels below the grid, at 200 and 100 pixels from the dialog's right
    // edge.
    const int buttonY = s.visibleRows * kSymbolCellPitchY + 17;
    if (HWND cancel = GetDlgItem(dlg, IDCANCEL))
        SetWindowPos(cancel, nullptr, dlgW - 200, buttonY, 80, 28, SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND ok = GetDlgItem(dlg, IDOK))
        SetWindowPos(ok, nullptr, dlgW - 100, buttonY, 80, 28, SWP_NOZORDER | SWP_NOACTIVATE);

    // Centred on the work area of its monitor.
    MONITORINFO mi{sizeof(mi)};
    // The primary screen's size is the fallback when the monitor's work area cannot be read.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoA(MonitorFromWindow(dlg, MONITOR_DEFAULTTONEAREST), &mi))
        work = mi.rcWork;
    const int x = work.left + (work.right - work.left - dlgW) / 2;
    const int y = work.top + (work.bottom - work.top - dlgH) / 2;
    SetWindowPos(dlg, nullptr, x, y, dlgW, dlgH, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetScrollRangeFor(HWND dlg, const SymbolViewerState& s) {
    HWND grid = GetDlgItem(dlg, kSymbolGridId);
    if (!grid)
        return;
    // The range ends at the same row MaxFirstRow allows; when every whole row fits, an empty
    // range, whose minimum equals its maximum, hides the bar.
    if (WholeRows(s) >= s.visibleRows) {
        SetScrollRange(grid, SB_VERT, 0, WholeRows(s) - s.visibleRows + 1, FALSE);
        SetScrollPos(grid, SB_VERT, s.firstRow, TRUE);
    } else {
        SetScrollRange(grid, SB_VERT, 0, 0, TRUE);
    }
}

BOOL OnInitDialog(HWND dlg, SymbolViewerState* s) {
    // The pointer is stored before the null check, so a null state leaves StateOf null and every
    // later handler does nothing.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    if (!s)
        return TRUE;
    // The selection colour, first row, error bits and first-paint flag are reset on each opening;
    // selected, itemCount, paths and the colour tables are used as the host filled them.
    s->selectColor = Eslib_GetBtnBackgroundColor(5);
    s->firstRow = 0;
    s->pendingErrors = 0;
    s->firstPaintDone = false;
    LayOut(dlg, *s);
    if (s->title[0])
        SetWindowTextA(dlg, s->title);
    SetScrollRangeFor(dlg, *s);
    // The previous grid procedure is saved, because SymbolGridProc passes every message it does
    // not handle on to it.
    if (HWND grid = GetDlgItem(dlg, kSymbolGridId)) {
        SetWindowLongPtrA(grid, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
        s->gridPrevProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(grid, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SymbolGridProc)));
    }
    return TRUE;
}

// --- cells ----------------------------------------------------------------

// The symbol's name: the text after the first comma of the first "NAME," line.
std::string NameOf(const SymbolLines& lines, int count) {
    // The first five characters are compared ignoring case, so "name," matches too; everything
    // after that comma is returned, later commas included.
    for (int i = 0; i < count; ++i)
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, lines[i], 5, "NAME,", 5) == CSTR_EQUAL)
            return lines[i] + 5;
    return std::string();
}

// Fills with a temporary brush that is deleted at once; if the brush cannot be made, the area
// stays unpainted.
void FillRect(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return;
    ::FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void DrawEdges(HDC dc, int x, int y) {
    HPEN light = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    HPEN dark = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNSHADOW));
    // White on the left and top, shadow colour on the right and bottom, giving a raised edge;
    // nothing is drawn unless both pens exist, but each pen made is deleted.
    if (light && dark) {
        HGDIOBJ old = SelectObject(dc, light);
        MoveToEx(dc, x, y + kCellHeight, nullptr);
        LineTo(dc, x, y);
        LineTo(dc, x + kCellWidth, y);
        SelectObject(dc, dark);
        LineTo(dc, x + kCellWidth, y + kCellHeight);
        LineTo(dc, x, y + kCellHeight);
        SelectObject(dc, old);
    }
    if (light)
        DeleteObject(light);
    if (dark)
        DeleteObject(dark);
}

void DrawName(HDC dc, int x, int y, const std::string& name) {
    HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kSymbolFontFace);
    if (!font)
        return;
    const std::string shortName = ShortenWithDots(name.c_str());
    HGDIOBJ old = SelectObject(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);
    // The shortened name is centred 48 pixels in from the cell's left edge, 5 pixels down.
    TextOutA(dc, x + 48, y + 5, shortName.c_str(), static_cast<int>(shortName.size()));
    SetTextAlign(dc, oldAlign);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
    DeleteObject(font);
}

// The symbol of one item, in its preview box; false when it built nothing.
bool DrawItemSymbol(HWND dlg, SymbolViewerState& s, const DRAWITEMSTRUCT* item, const SymbolLines& lines, int count,
                    int x, int y) {
    auto def = std::make_unique<SymbolDef>();
    SymbolParam params[kSymbolParamCount] = {};
    // With fill set, the parameter table is rebuilt from this file's own A to T lines; the parse
    // result is not checked, so a partly parsed symbol still builds.
    ParseSymbolDef(lines, count, 1, params, def.get());
    // Mode 2 leaves out the frame when four copies follow, mode 0 builds every figure; 4 is passed
    // as the default colour, and the box is 97 by 86.
    const int built = BuildSymbolElements(*def, s.fourCopy ? 2 : 0, 4, 0, 0, kBoxWidth, kBoxHeight, s.built);
    s.builtCount = built;
    // A symbol that builds nothing counts as a transfer error and leaves its box empty.
    if (built <= 0) {
        ShowOnce(dlg, s, kTransferError);
        return false;
    }
    if (!s.fourCopy) {
        // The y + 20 places the symbol below the 20-pixel name strip.
        DrawSymbolElements(item, x, y + 20, s.built, built, s.colors2);
        return true;
    }
    // Four copies of the symbol, moved by a quarter of its frame each way.
    struct FrameBuild {
        ElementRecord e[kSymbolMaxFigures];
    };
    auto frameBuild = std::make_unique<FrameBuild>();
    const ElementRecord* frame = frameBuild->e;
    // The frame, the figures marked 9999, is built on its own only to measure it.
    const int frameCount = BuildSymbolElements(*def, 3, 4, 0, 0, kBoxWidth, kBoxHeight, frameBuild->e);
    if (frameCount <= 0) {
        ShowOnce(dlg, s, kTransferError);
        return false;
    }
    // The extent comes from at most the first four elements, read as line end points: a frame
    // spanning 0 to 80 by 0 to 60 gives offsets of plus or minus 20 and 15.
    double maxX = frame[0].line.x1, minX = maxX, maxY = frame[0].line.y1, minY = maxY;
    for (int i = 0; i < std::min(frameCount, 4); ++i) {
        const double xs[2] = {frame[i].line.x1, frame[i].line.x2};
        const double ys[2] = {frame[i].line.y1, frame[i].line.y2};
        for (int j = 0; j < 2; ++j) {
            maxX = std::max(maxX, xs[j]);
            minX = std::min(minX, xs[j]);
            maxY = std::max(maxY, ys[j]);
            minY = std::min(minY, ys[j]);
        }
    }
    const double qx = (maxX - minX) / 4.0;
    const double qy = (maxY - minY) / 4.0;
    const double offsets[4][2] = {{-qx, -qy}, {-qx, qy}, {qx, -qy}, {qx, qy}};
    int n = 0;
    for (const auto& off : offsets)
        for (int i = 0; i < built && n < kSymbolDrawElements; ++i) {
            s.drawn[n] = s.built[i];
            EsElemOffset(&s.drawn[n], off[0], off[1]);
            ++n;
        }
    DrawSymbolElements(item, x, y + 20, s.drawn, n, s.colors2);
    return true;
}

void DrawCell(HWND dlg, SymbolViewerState& s, const DRAWITEMSTRUCT* item, int cell) {
    HDC dc = item->hDC;
    // Cells run left to right, then down through the visible rows; index adds the rows scrolled
    // past, so cell 3 with first row 2 and 8 columns is item 19.
    const int column = cell % s.columns;
    const int row = cell / s.columns;
    const int x = column * kSymbolCellPitchX + 3;
    const int y = row * kSymbolCellPitchY + 3;
    const int index = s.firstRow * s.columns + cell;
    // Cells past the last item still get the face and edges, but no content.
    const bool exists = index < s.itemCount;
    const COLORREF face = exists && index == s.selected ? s.selectColor : GetSysColor(COLOR_BTNFACE);
    FillRect(dc, RECT{x, y, x + kCellWidth, y + kCellHeight}, face);
    DrawEdges(dc, x, y);
    if (!exists || !s.paths)
        return;
    // The name strip is repainted in the face colour before the file is read, so a read failure
    // leaves a blank strip.
    FillRect(dc, RECT{x + 1, y + 2, x + 107, y + 22}, face);

    SymbolLines lines;
    const int count = ReadSymbolFile(s.paths[index], lines);
    if (count < 0) {
        ShowOnce(dlg, s, kReadError);
        return;
    }
    DrawName(dc, x, y, NameOf(lines, count));
    // The box is cleared to the palette background before building, so a failed build shows an
    // empty box.
    FillRect(dc, RECT{x + 6, y + 21, x + 6 + kBoxWidth, y + 21 + kBoxHeight}, s.colors2[0]);
    DrawItemSymbol(dlg, s, item, lines, count, x, y);
}

void OnDrawGrid(HWND dlg, SymbolViewerState& s, const DRAWITEMSTRUCT* item) {
    // Every visible cell is drawn on each paint, whatever the update region.
    for (int cell = 0; cell < s.visibleRows * s.columns; ++cell)
        DrawCell(dlg, s, item, cell);
    if (!s.firstPaintDone && s.pendingErrors)
        PostMessageA(dlg, kMsgShowErrors, 0, 0);
    // The flag is set even when nothing failed, so later paints never queue errors.
    s.firstPaintDone = true;
}

// --- input ----------------------------------------------------------------

int ItemAt(const SymbolViewerState& s, int column, int row) {
    // The same formula DrawCell uses, so a click maps to the item painted under it; the result may
    // lie past the last item.
    return s.firstRow * s.columns + row * s.columns + column;
}

void RepaintGrid(HWND dlg) {
    if (HWND grid = GetDlgItem(dlg, kSymbolGridId))
        InvalidateRect(grid, nullptr, FALSE);
}

void OnClick(HWND dlg, SymbolViewerState& s, int column, int row) {
    const int item = ItemAt(s, column, row);
    // Clicking the selected item clears the selection, and so does clicking an empty cell; any
    // other cell becomes the selection.
    s.selected = (item == s.selected || item >= s.itemCount || item < 0) ? -1 : item;
    RepaintGrid(dlg);
}

void OnDoubleClick(HWND dlg, SymbolViewerState& s, int column, int row) {
    const int item = ItemAt(s, column, row);
    if (item < 0 || item >= s.itemCount)
        return;
    // A double click on an item ends the dialog at once with 1 and that item selected; on an empty
    // cell it does nothing.
    s.selected = item;
    EndDialog(dlg, 1);
}

void OnScroll(HWND dlg, SymbolViewerState& s, WPARAM request) {
    int row = s.firstRow;
    switch (LOWORD(request)) {
    case SB_LINEUP:
        row -= 1;
        break;
    case SB_LINEDOWN:
        row += 1;
        break;
    case SB_PAGEUP:
        row -= s.visibleRows;
        break;
    case SB_PAGEDOWN:
        row += s.visibleRows;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb position comes in the high word and is read as signed.
        row = static_cast<short>(HIWORD(request));
        break;
    default:
        return;
    }
    // The row is held to 0..MaxFirstRow; an unchanged row skips the scroll-bar update and the
    // repaint.
    row = std::clamp(row, 0, MaxFirstRow(s));
    if (row == s.firstRow)
        return;
    s.firstRow = row;
    if (HWND grid = GetDlgItem(dlg, kSymbolGridId))
        SetScrollPos(grid, SB_VERT, row, TRUE);
    RepaintGrid(dlg);
}

INT_PTR OnCommand(HWND dlg, SymbolViewerState* s, int id) {
    // OK closes only when there is a selection; without one the message is handled, but the dialog
    // stays open.
    if (id == IDOK) {
        if (s && s->selected >= 0)
            EndDialog(dlg, 1);
        return TRUE;
    }
    if (id == IDCANCEL) {
        // Cancel always clears the selection before ending with 0.
        if (s)
            s->selected = -1;
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR OnDrawItem(HWND dlg, SymbolViewerState* s, const DRAWITEMSTRUCT* item) {
    if (!s || !item)
        return FALSE;
    if (item->CtlID == kSymbolGridId) {
        OnDrawGrid(dlg, *s, item);
        return TRUE;
    }
    if (item->CtlID == IDOK) {
        // The OK button is owner-drawn as a colour button; other owner-drawn controls return
        // unhandled.
        TqCadApi_ColorBtn_DrawItem(item, Eslib_GetBtnBackgroundColor(1), GetSysColor(COLOR_BTNTEXT),
                                   GetSysColor(COLOR_GRAYTEXT));
        return TRUE;
    }
    return FALSE;
}

// Erasing and control colours shared by both dialogs.
bool ColourMessage(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (msg) {
    case WM_ERASEBKGND:
        result = Eslib_OnEraseBkgnd(dlg, wParam);
        return true;
    case WM_CTLCOLORBTN:
        result = reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dlg, wParam, lParam, 3));
        return true;
    case WM_CTLCOLORSTATIC:
        result = reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dlg, wParam, lParam, 6));
        return true;
    default:
        return false;
    }
}

}  // namespace

INT_PTR CALLBACK SymbolPaletteProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (ColourMessage(dlg, msg, wParam, lParam, result))
        return result;
    SymbolViewerState* s = StateOf(dlg);
    switch (msg) {
    case WM_INITDIALOG:
        // The init parameter is the host's state pointer.
        return OnInitDialog(dlg, reinterpret_cast<SymbolViewerState*>(lParam));
    case WM_DRAWITEM:
        return OnDrawItem(dlg, s, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND:
        return OnCommand(dlg, s, LOWORD(wParam));
    case kSymbolMsgClick:
        if (s)
            OnClick(dlg, *s, static_cast<int>(wParam), static_cast<int>(lParam));
        return TRUE;
    case kSymbolMsgDoubleClick:
        if (s)
            OnDoubleClick(dlg, *s, static_cast<int>(wParam), static_cast<int>(lParam));
        return TRUE;
    case kSymbolMsgScroll:
        if (s)
            OnScroll(dlg, *s, wParam);
        return TRUE;
    case kMsgShowErrors:
        if (s)
            OnShowErrors(dlg, *s);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK SymbolGridProc(HWND grid, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = reinterpret_cast<SymbolViewerState*>(GetWindowLongPtrA(grid, GWLP_USERDATA));
    HWND dlg = GetParent(grid);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        // Cells start 3 pixels in, but the column split starts at 5: x at or below 5 is column 0,
        // and x 120 gives (120 - 5) / 111 = 1.
        const int column = x <= 5 ? 0 : (x - 5) / kSymbolCellPitchX;
        const int row = y / kSymbolCellPitchY;
        // The message is sent, so the selection changes before this returns; a double click
        // arrives after its first press has already selected the item.
        SendMessageA(dlg, msg == WM_LBUTTONDOWN ? kSymbolMsgClick : kSymbolMsgDoubleClick, column, row);
        return 0;
    }
    case WM_VSCROLL:
        // Scrolling is posted with the original words, so OnScroll reads the same request code and
        // thumb position.
        PostMessageA(dlg, kSymbolMsgScroll, wParam, lParam);
        return 0;
    default:
        break;
    }
    // Everything else goes to the grid's previous procedure, or to the default one when none was
    // saved.
    WNDPROC prev = s ? s->gridPrevProc : nullptr;
    return prev ? CallWindowProcA(prev, grid, msg, wParam, lParam) : DefWindowProcA(grid, msg, wParam, lParam);
}

void DrawSymbolPreview(const DRAWITEMSTRUCT* item, const SymbolViewerState& state) {
    if (!item)
        return;
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    // The fill happens in device pixels before the mapping changes, in the preview background
    // colour.
    FillRect(dc, r, state.colors1[0]);
    const int saved = SaveDC(dc);
    // One unit a pixel, y upwards, the origin at the control's centre.
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 1, -1, nullptr);
    SetViewportOrgEx(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2, nullptr);
    // Draws whatever state.built holds; the palette also overwrites that buffer on every cell it
    // paints.
    DrawSymbolElementsUnshifted(dc, state.built, state.builtCount, state.colors1);
    // RestoreDC undoes the mapping, so later painting of the control is in plain pixels.
    RestoreDC(dc, saved);
}

INT_PTR CALLBACK SymbolPreviewProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (ColourMessage(dlg, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        return TRUE;
    case WM_CLOSE:
        // Closing only hides the preview, keeping the window and its state for the next time it is
        // shown.
        ShowWindow(dlg, SW_HIDE);
        return TRUE;
    case WM_DRAWITEM:
        if (const SymbolViewerState* s = StateOf(dlg)) {
            DrawSymbolPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *s);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
