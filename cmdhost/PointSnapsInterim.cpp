// Interim: see cmdhost/PointSnaps.h.
#include "cmdhost/PointSnaps.h"

// Each of these snaps reports no point found (0) and leaves out untouched, whatever the point and
// mark.
int SnapEndPoint(const double*, double*, ElementMark*) { return 0; }
int SnapMidPoint(const double*, double*, ElementMark*) { return 0; }
int SnapCrossPoint(const double*, double*, ElementMark*) { return 0; }
int SnapCenterPoint(const double*, double*, ElementMark*) { return 0; }
int SnapOnLinePoint(const double*, double*, ElementMark*) { return 0; }
