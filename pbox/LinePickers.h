#pragma once
// The line-attribute pickers: line-start and line-end symbols ("cmdltermsclass",
// "cmdltermeclass", drop-downs "esltermswndclass", "esltermewndclass"), line
// types ("cmdltypeclass", "esltypewndclass") and pen widths ("cmdlwidclass",
// "eslwidwndclass"). The line types and widths are those of the active
// drawing, or the engine's default style without one.
#include <windows.h>

#include "pbox/PickerParts.h"

// The line-end pickers' drop-down record, with the block of the line-end
// picker created last.
struct LineEndDropState : PickerDropState {
    void* lastCreated;
};
extern LineEndDropState g_lineEndDrop;
extern PickerDropState g_lineTypeDrop;
extern PickerDropState g_lineWidthDrop;

int RegisterLineStartPickerClasses(HINSTANCE instance);
int RegisterLineEndPickerClasses(HINSTANCE instance);
int RegisterLineTypePickerClasses(HINSTANCE instance);
int RegisterLineWidthPickerClasses(HINSTANCE instance);
int UnregisterLineStartPickerClass(HINSTANCE instance);
int UnregisterLineEndPickerClass(HINSTANCE instance);
int UnregisterLineTypePickerClass(HINSTANCE instance);
int UnregisterLineWidthPickerClass(HINSTANCE instance);

LRESULT CALLBACK LineStartPickerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LineEndPickerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LineTypePickerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LineWidthPickerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LineStartDropProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LineEndDropProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LineTypeDropProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK LineWidthDropProc(HWND, UINT, WPARAM, LPARAM);
