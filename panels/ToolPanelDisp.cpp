#include "panels/ToolPanelDisp.h"

// Interim: nothing shows the read-outs yet.
void SetPaperScaleDisp(HWND) {}

void UpdatePaperScaleDisp() { SetPaperScaleDisp(nullptr); }
