#pragma once
// The "pickers" word of the test module: a modal dialog with one attribute
// picker of each class a module may create.
#include <windows.h>

// Shows the dialog until it is closed; 1.
int RunPickerDialog(HWND main);
