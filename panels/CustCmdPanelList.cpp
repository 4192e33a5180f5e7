/*
 * Implements the editor's grid window. Its window procedure draws the cells of the CustPanelPage
 * stored in the page word, lets a click select a command cell or a free place, scrolls the rows
 * one at a time, and passes edit commands on to the page. The owner stores the page with
 * SetCustCmdPanelPage, which also sends CPL_SETPAGE so the scroll range follows the page's row
 * limit. Until a page is set, clicks and commands are ignored and painting shows only blank raised
 * cells. The selection lives in the page (m_selColumn, m_selRow), so clicks, painting and the
 * page's edit operations all work on the same cell.
 */
#include "panels/CustCmdPanelList.h"


#include <algorithm>
#include <string>

#include "panels/CmdItemLine.h"
#include "panels/CmdPnlButton.h"
#include "panels/CustPanelPage.h"
#include "platform/Handles.h"

namespace {

// The grid only reads this pointer and never frees it; it stays null until SetCustCmdPanelPage
// stores one.
CustPanelPage* PageOf(HWND hWnd) { return reinterpret_cast<CustPanelPage*>(GetWindowLongPtrA(hWnd, kCplWordPage)); }

// Rectangles are in client pixels and use the visible row, not the page row: column 2, visible row
// 1 gives left 200, top 35, right 300, bottom 70.
RECT CellRect(int column, int visibleRow) {
    return {column * kCplCellWidth, visibleRow * kCplCellHeight, (column + 1) * kCplCellWidth,
            (visibleRow + 1) * kCplCellHeight};
}

// Takes a page row and converts it to a visible row; a row scrolled above the top has no
// rectangle, so it is skipped.
void InvalidateCell(HWND hWnd, int column, int row) {
    const int visibleRow = row - GetScrollPos(hWnd, SB_VERT);
    if (visibleRow < 0) return;
    RECT rc = CellRect(column, visibleRow);
    InvalidateRect(hWnd, &rc, FALSE);
}

// The raised edge of a cell, doubled inside; returns the inner rectangle.
RECT DrawRaisedEdge(HDC dc, RECT rc) {
    // Each pass draws the highlight on the left and top and the dark shadow on the right and
    // bottom, then shrinks the rectangle by one pixel, so the second pass lands just inside the
    // first.
    for (int i = 0; i < 2; ++i) {
        CPenHandle light(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
        CPenHandle dark(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)));
        {
            CSelectObject sel(dc, light);
            MoveToEx(dc, rc.left, rc.bottom - 1, nullptr);
            LineTo(dc, rc.left, rc.top);
            LineTo(dc, rc.right - 1, rc.top);
        }
        {
            CSelectObject sel(dc, dark);
            MoveToEx(dc, rc.right - 1, rc.top, nullptr);
            LineTo(dc, rc.right - 1, rc.bottom - 1);
            // The line ends at left - 1 because LineTo leaves out its end point, so the
            // bottom-left pixel is still drawn.
            LineTo(dc, rc.left - 1, rc.bottom - 1);
        }
        InflateRect(&rc, -1, -1);
    }
    return rc;
}

LRESULT OnCreate(HWND hWnd) {
    RECT client = {};
    GetClientRect(hWnd, &client);
    // Only whole cells count: a 430 x 150 client gives 4 columns and 4 rows, and the window is
    // then resized so that its client area is exactly 400 x 140.
    const int columns = client.right / kCplCellWidth;
    const int rows = client.bottom / kCplCellHeight;
    SetWindowLongA(hWnd, 0, 0);
    SetWindowLongPtrA(hWnd, kCplWordPage, 0);
    SetWindowLongA(hWnd, kCplWordColumns, columns);
    SetWindowLongA(hWnd, kCplWordRows, rows);
    SetWindowLongA(hWnd, 24, 0);
    // The scroll bar sits right of the last column: the window keeps its frame
    // and bar, and its client area becomes exactly the cells.
    RECT window = {};
    GetWindowRect(hWnd, &window);
    const int frameX = (window.right - window.left) - client.right;
    const int frameY = (window.bottom - window.top) - client.bottom;
    SetWindowPos(hWnd, nullptr, 0, 0, columns * kCplCellWidth + frameX, rows * kCplCellHeight + frameY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // This range holds only until a page arrives; CPL_SETPAGE replaces it with 0 to the page's
    // m_rowLimit.
    SetScrollRange(hWnd, SB_VERT, 0, 100, FALSE);
    return 0;
}

LRESULT OnLButtonDown(HWND hWnd, LPARAM lParam) {
    CustPanelPage* page = PageOf(hWnd);
    // The coordinates are cast to short so that negative values stay negative and are rejected
    // below.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    if (!page || x < 0 || y < 0) return 0;
    const int column = x / kCplCellWidth;
    const int visibleRow = y / kCplCellHeight;
    if (column >= GetWindowLongA(hWnd, kCplWordColumns) || visibleRow >= GetWindowLongA(hWnd, kCplWordRows))
        return 0;
    // The top-left visible place is never selectable, whatever the scroll position.
    if (column == 0 && visibleRow == 0) return 0;
    const int row = GetScrollPos(hWnd, SB_VERT) + visibleRow;
    const int state = page->GetCell(column, row);
    // Only command cells and free places (where Insert can add a cell) take the selection; a click
    // on the name cell or an empty place leaves the old selection as it was.
    if (state != CustPanelPage::kCommand && state != CustPanelPage::kFreePlace) return 0;
    // The old cell is invalidated before the selection moves, so that both it and the new cell are
    // redrawn with the right face.
    InvalidateCell(hWnd, page->m_selColumn, page->m_selRow);
    page->m_selColumn = column;
    page->m_selRow = row;
    InvalidateCell(hWnd, column, row);
    // The parent gets a WM_COMMAND with the grid's control id and CPLN_SELECT; because it is
    // posted, the dialog handles it after this click has returned.
    PostMessageA(GetParent(hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), CPLN_SELECT),
                 reinterpret_cast<LPARAM>(hWnd));
    return 0;
}

// Clamps the position to the current range and repaints the whole client only when the position
// actually changes.
void ScrollTo(HWND hWnd, int position) {
    int low = 0, high = 0;
    GetScrollRange(hWnd, SB_VERT, &low, &high);
    if (position < low) position = low;
    if (position > high) position = high;
    if (position == GetScrollPos(hWnd, SB_VERT)) return;
    SetScrollPos(hWnd, SB_VERT, position, TRUE);
    InvalidateRect(hWnd, nullptr, FALSE);
}

// Line and page steps both move exactly one row, while dragging the thumb jumps to the thumb's
// position.
LRESULT OnVScroll(HWND hWnd, WPARAM wParam) {
    const int position = GetScrollPos(hWnd, SB_VERT);
    switch (LOWORD(wParam)) {
    case SB_LINEDOWN:
    case SB_PAGEDOWN: ScrollTo(hWnd, position + 1); break;
    case SB_LINEUP:
    case SB_PAGEUP: ScrollTo(hWnd, position - 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(hWnd, static_cast<short>(HIWORD(wParam))); break;
    default: break;
    }
    return 0;
}

// Every edit acts on the page's selected cell. CPL_CHANGE and CPL_INSERT need an item line in
// lParam and are refused without one. The result is the page's 0 or -1, and only an edit that was
// done repaints the grid.
LRESULT OnCommand(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    CustPanelPage* page = PageOf(hWnd);
    if (!page) return -1;
    const char* line = reinterpret_cast<const char*>(lParam);
    int result = -1;
    switch (LOWORD(wParam)) {
    case CPL_MOVEUP: result = page->MoveUp(); break;
    case CPL_MOVEDOWN: result = page->MoveDown(); break;
    case CPL_DELETE: result = page->Delete(); break;
    case CPL_CHANGE: result = line ? page->Change(line) : -1; break;
    case CPL_INSERT: result = line ? page->Insert(line) : -1; break;
    default: return -1;
    }
    if (result == 0) InvalidateRect(hWnd, nullptr, FALSE);
    return result;
}

}  // namespace

namespace CustCmdPanelList {

void DrawTitleCell(HDC dc, const RECT& r, const char* text) {
    const int h = r.bottom - r.top;
    LOGFONTA lf = {};
    // The font height follows the cell: 13 pixels or less gives the height minus 2, up to 18 gives
    // 12, and taller gives 14. The 31-pixel inner cell (35 minus the 4-pixel bevel) therefore gets
    // 14.
    lf.lfHeight = h <= 13 ? h - 2 : (h < 19 ? 12 : 14);
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynA(lf.lfFaceName, "ＭＳ ゴシック", LF_FACESIZE);
    CFontHandle font(CreateFontIndirectA(&lf));
    CSelectObject selFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x32, 0x32, 0x32));
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    const std::string all = text ? text : "";
    size_t fit = all.size();
    // The text is cut to as many characters as the average character width allows, and then
    // centred both ways: a 96-pixel inner cell with 7-pixel average characters keeps 13.
    if (tm.tmAveCharWidth > 0) fit = std::min<size_t>(fit, (r.right - r.left) / tm.tmAveCharWidth);
    const std::string shown = CutForDisplay(all, fit);
    SIZE size = {};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    TextOutA(dc, r.left + (r.right - r.left - size.cx) / 2, r.top + (h - tm.tmHeight) / 2, shown.c_str(),
             static_cast<int>(shown.size()));
}

// Every visible cell gets the button-face fill and the bevel first, so empty places, the name cell
// and a grid without a page all keep the raised look; the page then decides what is drawn inside.
void Paint(HWND hWnd, HDC dc) {
    CustPanelPage* page = PageOf(hWnd);
    LOGFONTA lf = {};
    lf.lfHeight = 11;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynA(lf.lfFaceName, "ＭＳ ゴシック", LF_FACESIZE);
    CFontHandle font(CreateFontIndirectA(&lf));
    CSelectObject selFont(dc, font);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    const int top = GetScrollPos(hWnd, SB_VERT);
    const int columns = GetWindowLongA(hWnd, kCplWordColumns);
    const int rows = GetWindowLongA(hWnd, kCplWordRows);
    for (int column = 0; column < columns; ++column) {
        for (int visibleRow = 0; visibleRow < rows; ++visibleRow) {
            const RECT cell = CellRect(column, visibleRow);
            FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
            const RECT inner = DrawRaisedEdge(dc, cell);
            if (!page) continue;
            // Cells are looked up by page row, which is the scroll position plus the visible row.
            const int row = top + visibleRow;
            std::string caption;
            const int state = page->GetCell(column, row, &caption);
            if (state == CustPanelPage::kNameCell) {
                DrawTitleCell(dc, inner, caption.c_str());
            } else if (state == CustPanelPage::kCommand || state == CustPanelPage::kFreePlace) {
                CCmdPnlButton face(caption, 0, "");
                // The selection is marked by passing true to SetRunning for the selected cell
                // only.
                face.SetRunning(column == page->m_selColumn && row == page->m_selRow);
                face.Draw(dc, &inner, caption.c_str());
            }
        }
    }
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: return OnCreate(hWnd);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hWnd, &ps);
        Paint(hWnd, dc);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: return OnLButtonDown(hWnd, lParam);
    case WM_VSCROLL: return OnVScroll(hWnd, wParam);
    case WM_MOUSEWHEEL:
        ScrollTo(hWnd, GetScrollPos(hWnd, SB_VERT) + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1));
        return 0;
    case WM_COMMAND: return OnCommand(hWnd, wParam, lParam);
    case CPL_SETPAGE:
        // The message returns 1 only when a page is set; with a null page it falls through to
        // DefWindowProcA.
        if (CustPanelPage* page = PageOf(hWnd)) {
            // The scroll range is set to the page's row limit, so the grid can scroll until that
            // row is the top visible row.
            SetScrollRange(hWnd, SB_VERT, 0, page->m_rowLimit, FALSE);
            if (wParam == 1) InvalidateRect(hWnd, nullptr, FALSE);
            return 1;
        }
        break;
    default: break;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace CustCmdPanelList

BOOL RegisterCustCmdPanelList(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = CustCmdPanelList::WndProc;
    // The 32 extra bytes hold the window words, with the page pointer at 8 and the column and row
    // counts at 16 and 20.
    wc.cbWndExtra = 32;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = kCustCmdPanelListClass;
    return RegisterClassA(&wc) != 0;
}

BOOL UnregisterCustCmdPanelList(HINSTANCE instance) { return UnregisterClassA(kCustCmdPanelListClass, instance); }

// The pointer is stored first and CPL_SETPAGE is sent afterwards, so the scroll range is taken
// from the new page; with redraw false the old picture stays until the next paint.
void SetCustCmdPanelPage(HWND grid, CustPanelPage* page, bool redraw) {
    SetWindowLongPtrA(grid, kCplWordPage, reinterpret_cast<LONG_PTR>(page));
    SendMessageA(grid, CPL_SETPAGE, redraw ? 1 : 0, 0);
}
