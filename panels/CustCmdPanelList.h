#pragma once
// The grid of the command-menu editor (window class "CustCmdPanelList"): the
// cells of one CustPanelPage, 100 x 35 pixels each, drawn as command buttons,
// with a vertical scroll bar over the rows.
#include <windows.h>

class CustPanelPage;

constexpr char kCustCmdPanelListClass[] = "CustCmdPanelList";

// WM_COMMAND ids sent to the grid; the result is 0 when done, -1 when refused.
constexpr WORD CPL_MOVEUP = 101;
constexpr WORD CPL_MOVEDOWN = 102;
constexpr WORD CPL_DELETE = 103;
constexpr WORD CPL_CHANGE = 104;  // lParam: the item line (const char*)
constexpr WORD CPL_INSERT = 105;  // lParam: the item line (const char*)
// The page in the page word has changed: wParam 1 repaints.
constexpr UINT CPL_SETPAGE = 2024;
// Notification code posted to the parent when a click selected a cell.
constexpr WORD CPLN_SELECT = 2001;

// Window words of the grid (32 bytes).
constexpr int kCplWordPage = 8;      // the CustPanelPage shown (set by the owner)
constexpr int kCplWordColumns = 16;  // visible columns
constexpr int kCplWordRows = 20;     // visible rows
constexpr int kCplCellWidth = 100;
constexpr int kCplCellHeight = 35;

BOOL RegisterCustCmdPanelList(HINSTANCE instance);
BOOL UnregisterCustCmdPanelList(HINSTANCE instance);

// Shows the page in the grid.
void SetCustCmdPanelPage(HWND grid, CustPanelPage* page, bool redraw);

namespace CustCmdPanelList {
LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void Paint(HWND hWnd, HDC dc);
void DrawTitleCell(HDC dc, const RECT& rc, const char* text);
}  // namespace CustCmdPanelList
