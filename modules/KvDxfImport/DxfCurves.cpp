// Plane geometry of the DXF import: arc sweeps, bulge arcs, conics and the
// points of B-splines.
#include "DxfCurves.h"

#include <algorithm>
#include <cmath>

namespace dxf {

namespace {

// Splines of a higher degree are drawn through their control points.
const int kMaxSplineDegree = 25;

// The points of the spline from a (at ta) to b (at tb), b last, halving the
// span while its middle lies further than the tolerance from the chord.
void Refine(const std::vector<SplinePoint>& control, const std::vector<double>& knots, int degree, double ta,
            double tb, const SplinePoint& a, const SplinePoint& b, double tolerance, int depth, size_t budget,
            std::vector<SplinePoint>& out) {
    const double tm = (ta + tb) / 2;
    const SplinePoint m = SplineAt(control, knots, degree, tm);
    const double cx = b.x - a.x, cy = b.y - a.y;
    const double len = std::hypot(cx, cy);
    const double off = len > 0 ? std::fabs(cx * (m.y - a.y) - cy * (m.x - a.x)) / len
                               : std::hypot(m.x - a.x, m.y - a.y);
    if (off > tolerance && depth < 12 && out.size() < budget) {
        Refine(control, knots, degree, ta, tm, a, m, tolerance, depth + 1, budget, out);
        Refine(control, knots, degree, tm, tb, m, b, tolerance, depth + 1, budget, out);
        return;
    }
    out.push_back(b);
}

}  // namespace

double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Len(Vec a) { return std::hypot(a.x, a.y); }
double Angle(Vec a) { return std::atan2(a.y, a.x); }

double Sweep(double a0, double a1) {
    double d = std::fmod(a1 - a0, kTwoPi);
    if (d <= 0) d += kTwoPi;
    const double hair = 1e-9 * kTwoPi;
    return d < hair || d > kTwoPi - hair ? kTwoPi : d;
}

bool BulgeArc(Vec a, Vec b, double bulge, ConicArc& arc) {
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (chord == 0) return false;
    const double sweep = 4 * std::atan(bulge);
    const double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double h = r * std::cos(sweep / 2);  // centre from the chord's middle
    const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
    const double side = sweep > 0 ? 1 : -1;
    arc.c = {mx + side * h * nx, my + side * h * ny};
    double t0 = std::atan2(a.y - arc.c.y, a.x - arc.c.x);
    double t1 = t0 + sweep;
    if (sweep > 0) {
        arc.u = {r, 0}, arc.v = {0, r};
    } else {  // clockwise: run the parameter the other way
        arc.u = {r, 0}, arc.v = {0, -r};
        t0 = -t0, t1 = -t1;
    }
    arc.t0 = t0, arc.t1 = t1;
    return true;
}

Vec ConicPoint(Vec u, Vec v, double t) {
    return Vec{u.x * std::cos(t) + v.x * std::sin(t), u.y * std::cos(t) + v.y * std::sin(t)};
}

bool IsRound(Vec u, Vec v) {
    const double lu = Len(u), lv = Len(v);
    return std::fabs(lu - lv) <= 1e-9 * std::max(lu, lv) && std::fabs(Dot(u, v)) <= 1e-9 * lu * lv;
}

void PrincipalAxes(Vec u, Vec v, Vec& major, Vec& minor) {
    const double ts = 0.5 * std::atan2(2 * Dot(u, v), Dot(u, u) - Dot(v, v));
    major = ConicPoint(u, v, ts);
    minor = ConicPoint(u, v, ts + kPi / 2);
    if (Len(minor) > Len(major)) std::swap(major, minor);
}

SplinePoint SplineAt(const std::vector<SplinePoint>& p, const std::vector<double>& u, int deg, double t) {
    const int n = static_cast<int>(p.size());
    // The knot span of t: the last k in deg..n-1 with u[k] <= t.
    const int k = std::max(deg, static_cast<int>(std::upper_bound(u.begin() + deg + 1, u.begin() + n, t) - u.begin()) - 1);
    std::vector<SplinePoint> d(deg + 1);
    for (int j = 0; j <= deg; ++j) {
        const SplinePoint& q = p[j + k - deg];
        d[j] = {q.x * q.w, q.y * q.w, q.z * q.w, q.w};
    }
    for (int r = 1; r <= deg; ++r)
        for (int j = deg; j >= r; --j) {
            const double den = u[j + 1 + k - r] - u[j + k - deg];
            const double a = den != 0 ? (t - u[j + k - deg]) / den : 0;
            d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                    (1 - a) * d[j - 1].z + a * d[j].z, (1 - a) * d[j - 1].w + a * d[j].w};
        }
    const double w = d[deg].w != 0 ? d[deg].w : 1;
    return {d[deg].x / w, d[deg].y / w, d[deg].z / w, 1};
}

SplineFit FlattenSpline(const std::vector<SplinePoint>& p, const std::vector<double>& knots, int deg,
                        std::vector<SplinePoint>& points) {
    const int n = static_cast<int>(p.size());
    if (!(deg >= 1 && deg <= kMaxSplineDegree && n > deg && static_cast<int>(knots.size()) == n + deg + 1))
        return SplineFit::kNotACurve;
    double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const SplinePoint& q : p) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    const double tolerance = std::max(std::hypot(maxX - minX, maxY - minY) * 1e-3, 1e-9);
    const double ta = knots[deg], tb = knots[n];
    if (!(tb > ta)) return SplineFit::kEmpty;
    const int start = std::max(8, 4 * n);
    const size_t budget = static_cast<size_t>(start) * 64;
    points.push_back(SplineAt(p, knots, deg, ta));
    for (int i = 0; i < start; ++i) {
        const double a = ta + (tb - ta) * i / start;
        const double b = i + 1 == start ? tb : ta + (tb - ta) * (i + 1) / start;
        Refine(p, knots, deg, a, b, points.back(), SplineAt(p, knots, deg, b), tolerance, 0, budget, points);
    }
    return SplineFit::kDone;
}

}  // namespace dxf
