// The thumbnail file list dialog: a grid of the drawings of one folder with
// their stored pictures; a click ticks a cell, OK hands the ticks back.
#include "document/FileListDlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "document/FileList.h"
#include "document/FileListDlgIds.h"
#include "engine/EngineSupport.h"
#include "view/MonitorRects.h"

namespace {

// The state of the running dialog (it is modal: one at a time).
struct FileListDialog {
    // A copy of the caller's request; only its pointers are copied, so the folder and filter
    // strings must outlive RunFileListDialog.
    FileListRequest request = {};
    // Placeholder shape; Layout replaces it with FileGridShape's result for the screen.
    int columns = 3;
    int rows = 2;
    // Kept within 0..FileGridLastTopRow by OnScroll.
    int top = 0;            // top visible row
    // Reset in OnInitDialog, raised by PaintFileGrid and lowered once for each entry
    // TrimInformationCache releases.
    int loaded = 0;         // entries holding loaded information
    // Check mark bitmaps loaded in OnInitDialog and deleted in OnDestroy; a null one leaves its
    // cells without a mark.
    HBITMAP checkOff = nullptr;
    HBITMAP checkOn = nullptr;
    // The grid control's own window procedure, saved when FileGridProc replaces it and put back in
    // OnDestroy; grid messages FileGridProc does not handle go to it.
    WNDPROC gridProc = nullptr;
};

// Null until OnInitDialog stores the state pointer, so messages before WM_INITDIALOG find no state
// and each handler checks for it.
FileListDialog* StateOf(HWND dialog) {
    return reinterpret_cast<FileListDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Cell (c, r) is 184 by 152 pixels after the 3-pixel margin PaintFileGrid also uses: cell (1, 0)
// spans x 187..371 and y 3..155.
RECT CellRect(int c, int r) {
    RECT rc = {kFileCellWidth * c + 3, kFileCellHeight * r + 3, kFileCellWidth * c + 187, kFileCellHeight * r + 155};
    return rc;
}

void TextAt(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, int(std::strlen(text))); }

const char kNoPreview[] = "プレビュー表示無し";

// Keeps the information cache bounded: above the limit, loaded entries more
// than a screenful away from the visible ones are released; visible entries
// never are.
void TrimInformationCache(FileListDialog& s) {
    // Example: a 3 by 2 grid has 6 cells, so the limit is max(64, 18) = 64; a 10 by 6 grid raises
    // it to 180.
    const int cells = s.columns * s.rows;
    const int limit = std::max(64, 3 * cells);
    if (s.loaded <= limit) return;
    const int first = s.top * s.columns;
    // The kept window runs from one screenful before the first visible entry to one screenful
    // after it: with 3 columns, 2 rows and top 10, first is 30 and entries 24 to 41 are kept.
    const int keepFrom = first - cells, keepTo = first + 2 * cells;
    const int count = GetFileListCount();
    // An entry without an engine holds no information and is passed over; the walk stops once the
    // count reaches 0.
    for (int n = 0; n < count && s.loaded > 0; ++n) {
        if (n >= keepFrom && n < keepTo) continue;
        DrawingDb* db = GetFileListEntryDb(n);
        if (!db || !db->engine) continue;
        ReleaseFileListEntryInfo(n);
        --s.loaded;
    }
}

void PaintCell(HDC dc, int x, int y, int n, const FileListDialog& s) {
    // Ticked cells get the button colour and white name text, unticked ones the dialog colour and
    // black text.
    const bool ticked = IsFileListEntrySelected(n) != 0;
    std::string name;
    ShortenDisplayName(16, GetFileNamePart(GetFileListEntryPath(n)), name);
    RECT cell = {x, y, x + 184, y + 152};
    HBRUSH back = CreateSolidBrush(ticked ? GetButtonBkColor(4) : g_sysParam.COLOR_DLG_BK);
    FillRect(dc, &cell, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ticked ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextAt(dc, x + 108, y + 134, name.c_str());
    SetTextAlign(dc, TA_LEFT | TA_TOP);

    // Three picture states: loaded with a stored preview, copied 176 by 124 pixels; loaded without
    // one, kNoPreview in black; not loaded, a button-face box with kNoPreview in grey.
    DrawingDb* db = GetFileListEntryDb(n);
    if (db && db->engine) {
        HDC src = db->previewBitmap ? CreateCompatibleDC(dc) : nullptr;
        if (src) {
            HGDIOBJ old = SelectObject(src, db->previewBitmap);
            BitBlt(dc, x + 4, y + 4, 176, 124, src, 0, 0, SRCCOPY);
            SelectObject(src, old);
            DeleteDC(src);
        } else {
            SetTextColor(dc, RGB(0, 0, 0));
            TextAt(dc, x + 30, y + 55, kNoPreview);
        }
    } else {
        RECT pic = {x + 4, y + 4, x + 180, y + 128};
        FillRect(dc, &pic, GetSysColorBrush(COLOR_BTNFACE));
        SetTextColor(dc, RGB(160, 160, 160));
        TextAt(dc, x + 38, y + 55, kNoPreview);
    }

    // The shadow (the grey pen is selected by the grid's paint).
    MoveToEx(dc, x + 180, y + 4, nullptr);
    LineTo(dc, x + 180, y + 128);
    MoveToEx(dc, x + 181, y + 5, nullptr);
    LineTo(dc, x + 181, y + 129);
    MoveToEx(dc, x + 4, y + 128, nullptr);
    LineTo(dc, x + 181, y + 128);
    MoveToEx(dc, x + 5, y + 129, nullptr);
    LineTo(dc, x + 182, y + 129);

    // The 13 by 13 mark sits below the picture's left edge, on the name row.
    HBITMAP mark = ticked ? s.checkOn : s.checkOff;
    HDC src = mark ? CreateCompatibleDC(dc) : nullptr;
    if (src) {
        HGDIOBJ old = SelectObject(src, mark);
        BitBlt(dc, x + 4, y + 132, 13, 13, src, 0, 0, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
    }
}

// Invalidates the cell of entry n when it is on screen and repaints it at once.
void RepaintEntry(HWND dialog, const FileListDialog& s, int n) {
    // j is the entry's place among the visible cells; entries above or below the screen have no
    // cell and are skipped.
    const int j = n - s.top * s.columns;
    if (j < 0 || j >= s.columns * s.rows) return;
    HWND grid = GetDlgItem(dialog, IDC_FILE_GRID);
    RECT rc = CellRect(j % s.columns, j / s.columns);
    // No erase is asked for, since PaintFileGrid fills the background itself; UpdateWindow paints
    // at once so the tick shows before the next message.
    InvalidateRect(grid, &rc, FALSE);
    UpdateWindow(grid);
}

void OnClick(HWND dialog, FileListDialog& s, int column, int row) {
    // In single choice the first ticked entry is unticked before the clicked one is toggled, so at
    // most one tick remains. Clicking the ticked entry unticks and then reticks it, so it stays
    // ticked. A click outside the columns leaves nothing ticked.
    if (s.request.singleChoice) {
        for (int n = 0; n < GetFileListCount(); ++n) {
            if (!IsFileListEntrySelected(n)) continue;
            ToggleFileListEntry(n);
            RepaintEntry(dialog, s, n);
            break;
        }
    }
    // Only the column and a negative row are checked here; a row past the list end is caught when
    // GetFileListEntry finds nothing for n.
    if (column < 0 || column >= s.columns || row < 0) return;
    // Example: with 3 columns and top 4, a click on column 1, row 0 gives n = 1 + 4 * 3 = 13.
    const int n = column + (row + s.top) * s.columns;
    if (!GetFileListEntry(n)) return;
    ToggleFileListEntry(n);
    RepaintEntry(dialog, s, n);
}

void OnScroll(HWND dialog, FileListDialog& s, WPARAM wParam) {
    int top = s.top;
    // SB_THUMBTRACK is not handled, so dragging the thumb moves the grid only on release, to the
    // position HIWORD carries.
    switch (LOWORD(wParam)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= s.rows; break;
    case SB_PAGEDOWN: top += s.rows; break;
    case SB_THUMBPOSITION: top = HIWORD(wParam); break;
    default: return;
    }
    top = std::max(0, std::min(top, FileGridLastTopRow(GetFileListCount(), s.columns, s.rows)));
    if (top == s.top) return;
    s.top = top;
    HWND grid = GetDlgItem(dialog, IDC_FILE_GRID);
    SetScrollPos(grid, SB_VERT, top, TRUE);
    InvalidateRect(grid, nullptr, FALSE);
    UpdateWindow(grid);
}

void Layout(HWND dialog, FileListDialog& s) {
    // The grid is sized to the scrollbar plus the cells plus 5 pixels. The dialog adds the caption
    // height and 58 pixels for the buttons, which sit 33 pixels above the client bottom, Cancel
    // left of OK.
    FileGridShape(s.columns, s.rows);
    const int bar = GetSystemMetrics(SM_CXVSCROLL), caption = GetSystemMetrics(SM_CYCAPTION);
    SetWindowPos(GetDlgItem(dialog, IDC_FILE_GRID), nullptr, 0, 0, bar + kFileCellWidth * s.columns + 5,
                 kFileCellHeight * s.rows, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(dialog, &r);
    SetWindowPos(dialog, nullptr, r.left, r.top - 20, bar + kFileCellWidth * s.columns + 25,
                 caption + kFileCellHeight * s.rows + 58, SWP_NOZORDER | SWP_SHOWWINDOW);
    RECT client;
    GetClientRect(dialog, &client);
    SetWindowPos(GetDlgItem(dialog, IDCANCEL), nullptr, client.right - 170, client.bottom - 33, 80, 28, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(dialog, IDOK), nullptr, client.right - 88, client.bottom - 33, 80, 28, SWP_NOZORDER);
    RECT monitor;
    // The dialog is then centred on its monitor; if no monitor rectangle is found, it stays 20
    // pixels above where it started.
    if (GetWindowMonitorRect(dialog, &monitor) && GetWindowRect(dialog, &r)) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(dialog, nullptr, monitor.left + (monitor.right - monitor.left - w) / 2,
                     monitor.top + (monitor.bottom - monitor.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

BOOL OnInitDialog(HWND dialog, FileListDialog* s) {
    // Stored first: the replaced grid procedure and PaintFileGrid reach the state through the
    // parent's DWLP_USER.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    HINSTANCE inst = GetModuleHandleA(nullptr);
    s->checkOff = LoadBitmapA(inst, MAKEINTRESOURCEA(IDB_CHECK_OFF));
    s->checkOn = LoadBitmapA(inst, MAKEINTRESOURCEA(IDB_CHECK_ON));
    s->loaded = 0;
    HWND grid = GetDlgItem(dialog, IDC_FILE_GRID);
    s->gridProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(grid, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FileGridProc)));
    Layout(dialog, *s);
    SetWindowTextA(dialog, s->request.folder ? s->request.folder : "");
    s->top = 0;

    // The filter pair's pattern may join several masks with ";": each is scanned in turn.
    ScanFolderWithPattern(s->request.folder, FilterPatternAt(s->request.filter, s->request.filterIndex));
    // The range is set only after the scan, since the last top row depends on how many entries
    // were found.
    const int last = FileGridLastTopRow(GetFileListCount(), s->columns, s->rows);
    SetScrollRange(grid, SB_VERT, 0, last, FALSE);
    SetScrollPos(grid, SB_VERT, 0, TRUE);
    // A nonzero language setting switches the Cancel caption to English.
    if (g_sysParam.LANGUAGE) SetDlgItemTextA(dialog, IDCANCEL, "CANCEL");
    Eslib_ChgBtnStyleOwnerDraw(dialog, 1);
    return TRUE;
}

void OnDestroy(HWND dialog, FileListDialog* s) {
    // Putting the grid's procedure back keeps FileGridProc from reaching the state, which lives on
    // RunFileListDialog's stack only while the dialog runs.
    if (!s) return;
    if (s->gridProc)
        SetWindowLongPtrA(GetDlgItem(dialog, IDC_FILE_GRID), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s->gridProc));
    s->gridProc = nullptr;
    if (s->checkOff) DeleteObject(s->checkOff);
    if (s->checkOn) DeleteObject(s->checkOn);
    s->checkOff = s->checkOn = nullptr;
}

void OnCommand(HWND dialog, int id) {
    // OK with nothing ticked does nothing and the dialog stays open.
    if (id == IDOK) {
        for (int n = 0; n < GetFileListCount(); ++n)
            if (IsFileListEntrySelected(n)) {
                EndDialog(dialog, 1);
                return;
            }
    } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
    }
}

BOOL OnDrawItem(HWND dialog, const DRAWITEMSTRUCT* item) {
    FileListDialog* s = StateOf(dialog);
    // The grid is owner-drawn, so its whole content is painted here, and not at all until the
    // state exists.
    if (item->CtlID == IDC_FILE_GRID && s) {
        PaintFileGrid(item->hwndItem, item->hDC, s->columns, s->rows);
    } else if (item->CtlID == IDOK) {
        DrawDefaultColorButton(item);
    } else {
        Eslib_OnDrawItem(dialog, reinterpret_cast<LPARAM>(item));
    }
    return TRUE;
}

}  // namespace

// Walks the strings two at a time. For Name1\0*.a\0Name2\0*.b\0\0 and index 1, pair 0 yields *.a,
// p moves to Name2, and pair 1 returns *.b. A null filter, a negative index, an empty pattern or
// the closing empty name all end in "".
const char* FilterPatternAt(const char* filter, int index) {
    if (!filter || index < 0) return "";
    const char* p = filter;
    for (int pair = 0; *p; ++pair) {
        const char* pattern = p + std::strlen(p) + 1;
        if (pair == index) return pattern;
        if (!*pattern) break;
        p = pattern + std::strlen(pattern) + 1;
    }
    return "";
}

void FileGridShape(int& columns, int& rows) {
    // Example: a 1920 by 1080 screen with a 17-pixel scrollbar and a 23-pixel caption gives (1920
    // - 17 - 20) / 184 = 10 columns and (1080 - 23 - 96) / 152 = 6 rows.
    columns = (GetSystemMetrics(SM_CXSCREEN) - GetSystemMetrics(SM_CXVSCROLL) - 20) / kFileCellWidth;
    rows = (GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYCAPTION) - 96) / kFileCellHeight;
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
}

// Example: 20 entries in 3 columns fill 7 rows, so with 2 visible rows the last top row is 5; a
// list that fits gives 0.
int FileGridLastTopRow(int count, int columns, int rows) {
    if (columns < 1 || rows < 1 || count < 1) return 0;
    const int filled = (count + columns - 1) / columns;
    return filled > rows ? filled - rows : 0;
}

void PaintFileGrid(HWND grid, HDC target, int columns, int rows) {
    FileListDialog* s = StateOf(GetParent(grid));
    RECT client;
    GetClientRect(grid, &client);
    // The cells are drawn off screen and shown with one copy.
    HDC dc = CreateCompatibleDC(target);
    // If the memory DC or bitmap cannot be made, cells are drawn straight onto the target and the
    // final copy is skipped.
    HBITMAP canvas = dc ? CreateCompatibleBitmap(target, client.right, client.bottom) : nullptr;
    if (!canvas) {
        if (dc) DeleteDC(dc);
        dc = target;
    }
    HGDIOBJ oldCanvas = canvas ? SelectObject(dc, canvas) : nullptr;
    HBRUSH back = CreateSolidBrush(g_sysParam.COLOR_DLG_BK);
    FillRect(dc, &client, back);
    DeleteObject(back);
    if (s) {
        HFONT font = CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        HPEN grey = CreatePen(PS_SOLID, 1, RGB(160, 160, 160));
        // The grey pen stays selected while cells are drawn, for PaintCell's shadow lines.
        HGDIOBJ oldPen = SelectObject(dc, grey);
        // Trimming comes before this paint's loads; the visible entries lie inside the kept
        // window, so none is released.
        TrimInformationCache(*s);
        for (int j = 0; j < columns * rows; ++j) {
            // n runs over the entries of the visible rows; places past the list end are skipped.
            const int n = j + columns * s->top;
            if (!GetFileListEntry(n)) continue;
            std::string name;
            ShortenDisplayName(16, GetFileNamePart(GetFileListEntryPath(n)), name);
            // An entry whose shortened name is empty gets no cell and no load.
            if (name.empty()) continue;
            // Only loads that succeed count for the cache.
            if (!GetFileListEntryDb(n)->engine && LoadFileListEntryInfo(n)) ++s->loaded;
            PaintCell(dc, kFileCellWidth * (j % columns) + 3, kFileCellHeight * (j / columns) + 3, n, *s);
        }
        SelectObject(dc, oldPen);
        DeleteObject(grey);
        if (font) {
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
    }
    if (canvas) {
        BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        SelectObject(dc, oldCanvas);
        DeleteObject(canvas);
        DeleteDC(dc);
    }
}

LRESULT CALLBACK FileGridProc(HWND grid, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND dialog = GetParent(grid);
    switch (msg) {
    case WM_VSCROLL:
        // Scrolling is posted and runs after this message returns, while a click is sent and
        // handled at once; neither reaches the grid's own procedure.
        PostMessageA(dialog, CWM_FILELIST_SCROLL, wParam, lParam);
        return 1;
    case WM_LBUTTONDOWN: {
        const int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
        // The column is counted after a 5-pixel margin, clamped at 0: x 190 gives (190 - 5) / 184
        // = 1, and y 160 gives row 160 / 152 = 1.
        SendMessageA(dialog, CWM_FILELIST_CLICK, std::max(x - 5, 0) / kFileCellWidth, y / kFileCellHeight);
        return 1;
    }
    default: break;
    }
    FileListDialog* s = StateOf(dialog);
    return s && s->gridProc ? CallWindowProcA(s->gridProc, grid, msg, wParam, lParam)
                            : DefWindowProcA(grid, msg, wParam, lParam);
}

INT_PTR CALLBACK FileListDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    FileListDialog* s = StateOf(dialog);
    switch (msg) {
    // The state pointer arrives as the DialogBoxParamA parameter.
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<FileListDialog*>(lParam));
    case WM_DESTROY: OnDestroy(dialog, s); return FALSE;
    case WM_COMMAND: OnCommand(dialog, LOWORD(wParam)); return TRUE;
    case WM_DRAWITEM: return OnDrawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case CWM_FILELIST_CLICK:
        if (s) OnClick(dialog, *s, int(wParam), int(lParam));
        return TRUE;
    case CWM_FILELIST_SCROLL:
        if (s) OnScroll(dialog, *s, wParam);
        return TRUE;
    case WM_ERASEBKGND:
        // A dialog procedure returns message results through DWLP_MSGRESULT, so the erase result
        // goes there and TRUE marks the message handled.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, Eslib_OnEraseBkgnd(dialog, wParam));
        return TRUE;
    // Colour messages return their brush directly as the procedure's result.
    case WM_CTLCOLORBTN: return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dialog, wParam, lParam, 3));
    case WM_CTLCOLORSTATIC: return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dialog, wParam, lParam, 6));
    default: return FALSE;
    }
}

INT_PTR RunFileListDialog(HWND owner, const FileListRequest& request) {
    // The state lives on this frame for the whole modal loop; the result is EndDialog's, 1 for OK
    // with a tick and 0 for Cancel.
    FileListDialog state;
    state.request = request;
    return DialogBoxParamA(GetModuleHandleA(nullptr), "FLISTDLG", owner, FileListDlgProc,
                           reinterpret_cast<LPARAM>(&state));
}
