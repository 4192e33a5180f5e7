// Interim: see view/DirectionalSearch.h.
#include "view/DirectionalSearch.h"

#include "view/ViewList.h"

// Always returns 0; point gets the cursor point when there is one to read.
int FindElementInDirection(const char*, double point[3]) {
    double x = 0.0, y = 0.0;
    if (!point || !GetCursorDrawPoint(&x, &y)) return 0;
    point[0] = x;
    point[1] = y;
    return 0;
}
