#pragma once
// Point snaps near the cursor point: each takes the point (x, y, z), an out
// point and a mark, and returns 1 when a point was found (written to out).
// Interim: the snaps are not built yet; none finds a point.
struct ElementMark;

int SnapEndPoint(const double point[3], double out[3], ElementMark* mark);
int SnapMidPoint(const double point[3], double out[3], ElementMark* mark);
int SnapCrossPoint(const double point[3], double out[3], ElementMark* mark);

// The hover snap at the cursor (all snap kinds) unless a parameter-box edit is active.
int SnapAtCursor(int, int, int);
