#pragma once
// The grid of a drawing view: short dots at the grid points of the visible
// window, every fifth line marked, the pitch doubled while dots would lie
// closer than kGridMinSpacing pixels.
#include "engine/DrawRecords.h"

struct DrawingDb;

struct GridOrigin {
    double x;
    double y;
};
// The grid is shown (and snapped to unless "iGridNoDetFlg" is 1); its origin in
// drawing units, set by the grid-centre command and zeroed by the grid button.
extern int g_gridOn;
extern GridOrigin g_gridOrigin;
// The grid dialog asked for a grid centre to be picked (the grid button posts 1350).
extern int g_gridPending;

constexpr int kGridMinSpacing = 10;
// Doublings of the pitch beyond which a grid is not drawn at all.
constexpr int kGridMaxPasses = 64;

struct GridPitch {
    double x;
    double y;
};
// The pitch of the last grid drawn in any view (the grid snap divides it).
extern GridPitch g_gridPitchDrawn;

// The pitch actually drawn for a configured pitch at a scale (pixels per unit):
// doubled until the dots lie at least kGridMinSpacing pixels apart. dense is set
// when any doubling happened. false when no usable pitch exists (a pitch or
// scale that is not positive and finite, or more doublings than kGridMaxPasses).
bool ComputeGridPitch(double gx, double gy, double scale, double* outX, double* outY, bool* dense);

// Draws the grid into the drawing DC of the block for the visible window
// (left x, top y) to (right x, bottom y); z of the points is not used.
void DrawViewGrid(DrawingDb* db, const DrawParams* p, const double upperLeft[3], const double lowerRight[3]);
