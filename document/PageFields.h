#pragma once
// The page fields shared by the page edit dialog and the add-page dialog: drawing
// texts with their input histories, scale, paper and placement of one page row.
#include <windows.h>

#include "document/PageList.h"

constexpr int kCustomPaperEntry = 28;   // paper combo entry "その他"

bool PageDialogsInEnglish();
// Centres the dialog on its monitor, sets the labels, fills the lists and shows the
// new-page defaults.
void InitPageFieldsDialog(HWND dialog);
void ShowPageEntryFields(HWND dialog, const PageListEntry* row);
// Reads the fields into the row: 1, or 0 after a message (the row is then unchanged).
int ReadPageEntryFields(HWND dialog, PageListEntry* row);
// 1 when the command belonged to the page fields.
int OnPageFieldsCommand(HWND dialog, WPARAM wParam, LPARAM lParam);
// The combo entry of a paper code: the first of rows 0..27 with that code, else 28.
int PaperEntryOfCode(int code);
