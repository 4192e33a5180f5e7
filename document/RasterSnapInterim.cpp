// Interim: see document/RasterSnap.h.
#include "document/RasterSnap.h"

int SnapToRasterPoint(HWND, const double*, double*) { return 0; }
