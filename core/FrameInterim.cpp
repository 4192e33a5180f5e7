// Interim: flags and calls of the drawing windows and views that the frame
// reads, until their own sources land. No view exists, so none is locked or
// flashes.
#include "core/FrameDeps.h"

int g_activeViewChanged = 0;
int g_viewsDirty = 1;
int g_savedThisSession = 0;

int FrameSessionEnding() { return 0; }
int IsCommandView(HWND) { return 0; }
void DrawFlashingElements(HWND, int, int) {}
