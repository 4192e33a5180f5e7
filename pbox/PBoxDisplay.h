#pragma once
// Showing a parameter box: docked in the application panel (heights up to 79) or floating in
// its dialog over the drawing area, one item window per item. DisplayPBox (CWM_PBOX_DISPLAY)
// is declared with the other box services in pbox/PBoxServices.h.
#include <windows.h>

// Makes the item windows of a box inside parent. Mode 1 copies the docked box into the popup
// slot and builds that copy, linked to the docked windows; any other mode builds the box being
// displayed. The largest item top goes to maxY when given. 1 when at least one window was made.
int BuildPBoxItems(HWND parent, int* maxY, int mode);
