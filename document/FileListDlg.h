#pragma once
// The thumbnail file list dialog "FLISTDLG": every drawing of a folder that
// matches one entry of a file dialog filter, shown as a grid of previews with
// names, each cell ticked or not by a click.
#include <windows.h>

// Messages from the grid control to the dialog.
#define CWM_FILELIST_CLICK   1074   // wParam column, lParam row
#define CWM_FILELIST_SCROLL  1075   // wParam and lParam of the WM_VSCROLL

// Grid geometry in pixels.
constexpr int kFileCellWidth = 184;
constexpr int kFileCellHeight = 152;

struct FileListRequest {
    const char* folder;      // with a trailing backslash; also the dialog's title
    const char* filter;      // name/pattern pairs, double-NUL terminated
    int filterIndex;         // the pair whose pattern is scanned, from 0
    bool singleChoice;       // placement: one tick only
};

// Runs the dialog modally: 1 when OK closed it with at least one entry ticked
// (the ticks stay in the file list store), else 0.
INT_PTR RunFileListDialog(HWND owner, const FileListRequest& request);

INT_PTR CALLBACK FileListDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FileGridProc(HWND grid, UINT msg, WPARAM wParam, LPARAM lParam);
void PaintFileGrid(HWND grid, HDC dc, int columns, int rows);

// The pattern of filter pair number index ("" when the filter has fewer pairs).
const char* FilterPatternAt(const char* filter, int index);
// The grid's shape for a screen: columns and rows, each at least 1.
void FileGridShape(int& columns, int& rows);
// The largest top row for count entries in a grid of columns x rows (the last,
// partly filled row counts).
int FileGridLastTopRow(int count, int columns, int rows);
