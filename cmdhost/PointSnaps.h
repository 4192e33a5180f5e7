#pragma once
// Point snaps near the cursor point: each takes the point (x, y, z), an out point and a mark
// (the candidates; 0 lets the engine look near the point), and returns 1 when a point was found
// (written to out), else 0. The tolerance is the pick tolerance; a success beeps when the
// "bBeepFind" setting is on.
#include <windows.h>

#include <cstdint>

struct ElementMark;
struct SearchFilter;

int SnapEndPoint(const double point[3], double out[3], ElementMark* mark);
int SnapMidPoint(const double point[3], double out[3], ElementMark* mark);
int SnapCenterPoint(const double point[3], double out[3], ElementMark* mark);
int SnapCrossPoint(const double point[3], double out[3], ElementMark* mark);
int SnapOnLinePoint(const double point[3], double out[3], ElementMark* mark);

// The special points of the sheet inside the search rectangle around the point: the origin,
// the rubber-band base, the sheet corners and the margin-frame corners, the first found wins.
int SnapSheetPoint(const double point[3], double out[3]);

// The search filter of the snaps: the element classes given (words[0]), with every other word
// of the filter open.
SearchFilter SnapSearchFilter(uint32_t classes);

// True when (px, py) lies strictly inside the rectangle (left x, top y, right x, bottom y).
bool IsInSearchRect(const double rect[4], double px, double py);

// The hover snap at the cursor (all snap kinds) unless a parameter-box edit is active: 1 at once
// while the edit is active, else the result of the snap search (0x200 found, 1 none); the point
// and the request's result word are copied out when given. fromCommand 0 (the view's hover):
// label shown, rubber band untouched, no beep and no temporary point.
int SnapAtCursor(double* pointOut, INT_PTR* valueOut, int fromCommand);
