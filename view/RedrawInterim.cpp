// Interim: the redraws between full paints are not built yet; the drag preview,
// the rubber band and the keyboard cross draw nothing.
#include "view/Redraw.h"

int UpdateDragPreview(HWND, int, int, int) { return 1; }
int DrawRubberBand(int, int, int) { return 1; }
int DrawKeyCursorCross(int, int, const double*) { return 1; }
