#pragma once
// The memo data dialog (interrupt command 1318): the memo's source file, its
// element count and the colour number the memo is shown in.
#include <windows.h>

struct DrawingDb;

// Colour numbers offered for a memo: 1 to 14.
constexpr int kMemoColorCount = 14;

// Runs the dialog modally over the owner for the memo database of a drawing view;
// OK stores the chosen colour number in the memo and marks the view modified.
// IDOK or IDCANCEL.
INT_PTR RunMemoDataDlg(HWND owner, HWND view, DrawingDb* memo);
INT_PTR CALLBACK MemoDataDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
