// Interim: weak stand-ins for view services that the wait loop and the temporary
// database use and that the view's own work brings; its definitions win.
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

__attribute__((weak)) int DrawElementInViews(HWND view, int, ElementRecord*)
{
    if (!view) view = GetActiveView();
    if (view) InvalidateDrawingViews(view);
    return 1;
}

__attribute__((weak)) int DrawMarkInViewsOverlay(HWND view, int, ElementMark*)
{
    if (view) InvalidateDrawingViews(view);
    return 1;
}

__attribute__((weak)) int UnlockCommandView() { return 1; }
