#pragma once
// The three page dialogs: "PAGE_EDIT" (properties, placement and visibility of every
// page, with the page tree), "PAGE_APD" (the page list: add references, add pages,
// delete pages) and "NEWDB" as its add-page dialog. They change only the rows of the
// page list; the calling command applies them.
#include <windows.h>

#include "document/PageList.h"

// Set by the transform button of the edit dialog (the dialog then ends with 1).
extern int g_pageTransformRequest;

INT_PTR CALLBACK PageEditDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK NewPageDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PageAppendDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The page tree of the edit dialog: one item per row under the item of its parent.
void FillPageTree(HWND tree);
// Image of a row: 2 displayed and detectable, 1 displayed only, else 0.
int PageTreeImage(uint8_t flags);
// Flags after a click on the state icon with the left (true) or right button.
uint8_t TogglePageTreeState(uint8_t flags, bool leftButton);
// Zone of a client x for a page of the nesting level: 0 indent, 1 state icon, 2 label, -1 none.
int HitTestPageTree(int x, int level, int clientRight);
// Deletes the selected rows of the list and the rows placed on them, at any depth.
void DeleteSelectedPageRows(HWND dialog);
// The line list 1146 shows for a new page row: the name padded to 80 and a white square.
void FormatNewPageLine(const char* name, char* out, size_t size);
