// Interim: the transformed drag preview is not built yet; nothing is drawn.
#include "view/TransformPreview.h"

int DrawTransformPreview(const double*, const double*, double, double, int, ElementMark*, HWND)
{
    return 1;
}
