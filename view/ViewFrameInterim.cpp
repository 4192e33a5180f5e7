// Interim: what the main frame reads of the view input and redraws until their
// own sources land: no view is locked for a command, no element flashes, and
// the activation flag is never raised.
#include "core/FrameDeps.h"

int g_activeViewChanged = 0;

int IsCommandView(HWND) { return 0; }
int DrawFlashingElements(HWND, int, int) { return 1; }
