#pragma once
// The classic edit controls "PBox_Edit" (an edit item) and "Qvex_Edit" (a field without an
// item, which tells its owner by WM_USER), and the classic list control "PBox_List".
#include <windows.h>

#include <string>
#include <vector>

LRESULT CALLBACK PBoxEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PlainEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PBoxListProc(HWND, UINT, WPARAM, LPARAM);
// The classic combo control "PBox_Combo".
LRESULT CALLBACK PBoxComboProc(HWND, UINT, WPARAM, LPARAM);

// The entries of a list label: a mode prefix ("\n<mode>\n") skipped, split at commas (never
// inside a double-byte character), each cut to 255 bytes.
std::vector<std::string> ClassicListEntries(const char* label);
