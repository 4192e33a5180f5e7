#pragma once
// The calculator pop-up offered to numeric fields.
//
// Interim: the calculator is not built yet. The class is not registered, RunDentaku
// answers 0 (the caller keeps its field) and the pop-up is never active.
#include <windows.h>

int RegisterDentaku(HINSTANCE instance);
int UnregisterDentaku(HINSTANCE instance);
// Opens the calculator for a numeric field; the caller takes the text (260 bytes)
// only when the result is non-zero.
int RunDentaku(HWND owner, int mode, const char* title, char* text);
// 1 while the calculator pop-up is open, else 0.
int IsDentakuActive();
