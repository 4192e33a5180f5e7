#pragma once
// The colour pickers "cmdcolorclass" (colours as they show on the view
// background) and "cmdcolorclass2" (colours as stored), with their drop-down
// "escolorwndclass": the 256 drawing colours, or a list the module gives.
#include <windows.h>

#include "pbox/PickerParts.h"

// Rebuilt by every reload from the drawing and copied into the picker.
extern ColorPickerBlock g_colorTemplate;
// The picker whose drop-down is open.
extern PickerDropState g_colorDrop;

int RegisterColorPickerClasses(HINSTANCE instance);
int UnregisterColorPickerClasses(HINSTANCE instance);

LRESULT CALLBACK ColorPickerVisibleProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ColorPickerRawProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ColorDropProc(HWND, UINT, WPARAM, LPARAM);
