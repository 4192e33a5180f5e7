// Interim: the overlay draw of a marked set, until the view's redraws define it (their
// definition wins over this weak one): the views of the drawing are repainted.
#include "view/Redraw.h"
#include "view/ViewList.h"

__attribute__((weak)) int DrawMarkInViewsOverlay(HWND view, int, ElementMark*)
{
    if (view)
        InvalidateDrawingViews(view);
    return 1;
}
