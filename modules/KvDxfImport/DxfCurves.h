// Plane geometry of the DXF import: vectors, arc sweeps, the arcs of polyline
// bulges, conics given by conjugate half-axes, and B-splines (points by de Boor,
// and short lines that follow a spline within a tolerance).
#pragma once

#include <vector>

#include "DxfShapes.h"

namespace dxf {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

double Dot(Vec a, Vec b);
double Cross(Vec a, Vec b);
double Len(Vec a);
double Angle(Vec a);

// The sweep from a0 to a1 counterclockwise, in (0, 2 pi]; NaN for an angle that
// is not finite. Files write a full turn as 2 pi or 360 degrees rounded to a
// few digits (6.28318530718): an end within a billionth of a turn of a whole
// turn from the start is a full turn, not a sliver.
double Sweep(double a0, double a1);

// An arc of a conic: centre c, conjugate half-axes u and v, parameters t0..t1
// (the point at t is c + u cos t + v sin t).
struct ConicArc {
    Vec c, u, v;
    double t0 = 0, t1 = 0;
};

// The arc of a polyline segment from a to b whose bulge is the tangent of a
// quarter of its sweep (positive turns left). False for a segment of no length.
bool BulgeArc(Vec a, Vec b, double bulge, ConicArc& arc);

// The point at parameter t of a conic about the origin with half-axes u and v.
Vec ConicPoint(Vec u, Vec v, double t);

// The box of an arc of a conic about c (full: the whole conic): its ends and
// the points of least and greatest x and y that its parameters pass.
void ConicBox(Vec c, Vec u, Vec v, double t0, double t1, bool full, Vec& lo, Vec& hi);

// Conjugate half-axes of the same length at right angles: a circle.
bool IsRound(Vec u, Vec v);

// The principal half-axes (the longer one first) of the conic with conjugate
// half-axes u and v.
void PrincipalAxes(Vec u, Vec v, Vec& major, Vec& minor);

struct SplinePoint {
    double x, y, z, w;
};

// A point of a rational B-spline (de Boor).
SplinePoint SplineAt(const std::vector<SplinePoint>& p, const std::vector<double>& u, int deg, double t);

enum class SplineFit {
    kDone,
    kNotACurve,  // degree, control points and knots make no curve that is drawn as one
    kEmpty,      // the knots span nothing
};

// A B-spline as the points of short lines that stay within a thousandth of the
// size of its control polygon from the curve, at most a few hundred per control
// point. Splines of too high a degree are not drawn as curves.
SplineFit FlattenSpline(const std::vector<SplinePoint>& control, const std::vector<double>& knots, int degree,
                        std::vector<SplinePoint>& points);

// The cubic B-spline through fit points, as CAD programs make it from a SPLINE
// written with fit points only: its parameters run with the chord lengths, it
// has its knots at the fit points and is twice continuously differentiable
// there. An open curve leaves along start and ends along end (directions; a
// zero vector where the file gives none, and then the direction is estimated
// from the points near that end); a closed one runs on smoothly through its
// first point. Points that repeat the one before them are dropped, and so is a
// last point that repeats the first of a closed curve. False when fewer than
// two distinct points are left.
bool FitPointSpline(const std::vector<SplinePoint>& fit, SplinePoint start, SplinePoint end, bool closed,
                    std::vector<SplinePoint>& control, std::vector<double>& knots);

}  // namespace dxf
