#pragma once
// The calculator pop-up's window class "DENTAKU" and its entry points.
// Interim: the class is registered with a default procedure; the calculator
// itself comes with its own issue. RunDentaku answers 0 (the caller keeps its
// field) and the pop-up is never active.
#include <windows.h>

int RegisterDentaku(HINSTANCE hInstance);
int UnregisterDentaku(HINSTANCE hInstance);
// Opens the calculator for a numeric field; the caller takes the text (260 bytes)
// only when the result is non-zero.
int RunDentaku(HWND owner, int mode, const char* title, char* text);
// 1 while the calculator pop-up is open, else 0.
int IsDentakuActive();
// The calculator setting: 1 when numeric fields open the calculator ("bDspNumDlgFg").
int GetDspNumDlgFg();
