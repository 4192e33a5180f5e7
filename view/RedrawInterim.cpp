// Interim: the redraws between full paints are not built yet; the drag preview,
// the rubber band and the keyboard cross draw nothing, and an element or a
// marked set is shown by repainting the views of its drawing.
#include "view/Redraw.h"

#include "view/ViewList.h"

int UpdateDragPreview(HWND, int, int, int) { return 1; }
int DrawRubberBand(int, int, int) { return 1; }
int DrawKeyCursorCross(int, int, const double*) { return 1; }

int DrawElementInViews(HWND view, int, ElementRecord*) {
    if (!view) view = GetActiveView();
    InvalidateDrawingViews(view);
    return 1;
}
int DrawMarkInViews(int, int, ElementMark* mark) {
    HWND view = mark ? FindViewOfDb(mark->db) : nullptr;
    if (view) InvalidateDrawingViews(view);
    return 1;
}
int AppendPreviewElement(int, int, const ElementRecord*) { return 1; }
