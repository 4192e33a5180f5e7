#pragma once
// The paper and scale read-outs of the tool panel.
#include <windows.h>

// Fills the read-outs for the view's drawing; empties them for 0.
void SetPaperScaleDisp(HWND view);
// The same for the active view.
void UpdatePaperScaleDisp();
