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

// A point or a direction in space, for the curves through fit points.
struct P3 {
    double x = 0, y = 0, z = 0;
};
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator*(double k, P3 a) { return {k * a.x, k * a.y, k * a.z}; }
double Len3(P3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
P3 Cross3(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 Unit(P3 a) {
    const double l = Len3(a);
    return l > 0 ? (1 / l) * a : P3{};
}

// The direction at the end of a curve whose last two chords are qa and qb:
// qb and the chord after it that goes on as the chords bend, weighed by how
// much they bend (the five-point estimate). The other way round, the direction
// at the start from the second and the first chord.
P3 EndDirection(P3 qa, P3 qb) {
    const P3 qc = 2 * qb - qa, qd = 2 * qc - qb;
    const double v1 = Len3(Cross3(qa, qb)), v2 = Len3(Cross3(qc, qd));
    const double a = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
    const P3 t = (1 - a) * qb + a * qc;
    return Len3(t) > 0 ? t : qb;
}

// Solves a[i] x[i-1] + b[i] x[i] + c[i] x[i+1] = r[i] (a[0] and c[n-1] left out)
// for a diagonally dominant system; r becomes x.
void SolveTridiagonal(const std::vector<double>& a, std::vector<double> b, const std::vector<double>& c,
                      std::vector<P3>& r) {
    const size_t n = r.size();
    for (size_t i = 1; i < n; ++i) {
        const double m = a[i] / b[i - 1];
        b[i] -= m * c[i - 1];
        r[i] = r[i] - m * r[i - 1];
    }
    r[n - 1] = (1 / b[n - 1]) * r[n - 1];
    for (size_t i = n - 1; i-- > 0;) r[i] = (1 / b[i]) * (r[i] - c[i] * r[i + 1]);
}

// The same with the corners a[0] (of x[n-1] in the first row) and c[n-1] (of
// x[0] in the last), for n of at least 3 (Sherman and Morrison).
void SolveCyclic(const std::vector<double>& a, std::vector<double> b, const std::vector<double>& c,
                 std::vector<P3>& r) {
    const size_t n = r.size();
    const double gamma = -b[0], top = a[0], bottom = c[n - 1];
    b[0] -= gamma;
    b[n - 1] -= bottom * top / gamma;
    std::vector<P3> z(n);
    z[0].x = gamma;
    z[n - 1].x = bottom;
    SolveTridiagonal(a, b, c, r);
    SolveTridiagonal(a, b, c, z);
    const double den = 1 + z[0].x + top * z[n - 1].x / gamma;
    const P3 fact = (1 / den) * (r[0] + (top / gamma) * r[n - 1]);
    for (size_t i = 0; i < n; ++i) r[i] = r[i] - z[i].x * fact;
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

void ConicBox(Vec c, Vec u, Vec v, double t0, double t1, bool full, Vec& lo, Vec& hi) {
    auto take = [&](double t) {
        const Vec p = ConicPoint(u, v, t);
        lo = {std::min(lo.x, c.x + p.x), std::min(lo.y, c.y + p.y)};
        hi = {std::max(hi.x, c.x + p.x), std::max(hi.y, c.y + p.y)};
    };
    const Vec first = ConicPoint(u, v, t0);
    lo = hi = {c.x + first.x, c.y + first.y};
    take(t1);
    // x (or y) is least or greatest where its derivative, v.x cos t - u.x sin t, is 0.
    const double sweep = t1 - t0;
    for (double extreme : {std::atan2(v.x, u.x), std::atan2(v.y, u.y)})
        for (double t : {extreme, extreme + kPi}) {
            const double from = std::fmod(t - t0, kTwoPi);
            if (full || (from < 0 ? from + kTwoPi : from) <= sweep) take(t);
        }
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

bool FitPointSpline(const std::vector<SplinePoint>& fit, SplinePoint start, SplinePoint end, bool closed,
                    std::vector<SplinePoint>& control, std::vector<double>& knots) {
    std::vector<P3> p;
    for (const SplinePoint& f : fit) {
        const P3 q{f.x, f.y, f.z};
        if (p.empty() || Len3(q - p.back()) > 0) p.push_back(q);
    }
    if (closed && p.size() > 1 && Len3(p.back() - p.front()) == 0) p.pop_back();
    if (p.size() < 3) closed = false;
    if (p.size() < 2) return false;
    const size_t m = p.size(), spans = closed ? m : m - 1;
    std::vector<P3> chord(spans);  // chord[i] from point i to the next
    std::vector<double> h(spans);
    for (size_t i = 0; i < spans; ++i) {
        chord[i] = p[(i + 1) % m] - p[i];
        h[i] = Len3(chord[i]);
    }
    // The curve's derivatives d (along its chord-length parameter) at the
    // points: continuous second derivatives at the inner points give
    // h[i] d[i-1] + 2 (h[i-1] + h[i]) d[i] + h[i-1] d[i+1]
    //     = 3 (h[i] / h[i-1] chord[i-1] + h[i-1] / h[i] chord[i]).
    std::vector<double> a(m), b(m), c(m);
    std::vector<P3> d(m);
    for (size_t i = 0; i < m; ++i) {
        if (!closed && (i == 0 || i == m - 1)) {
            b[i] = 1;
            continue;
        }
        const size_t before = (i + spans - 1) % spans, after = i % spans;
        a[i] = h[after];
        b[i] = 2 * (h[before] + h[after]);
        c[i] = h[before];
        d[i] = 3 * ((h[after] / h[before]) * chord[before] + (h[before] / h[after]) * chord[after]);
    }
    if (closed) {
        SolveCyclic(a, b, c, d);
    } else {
        // Directions given by the file count for their direction only: the
        // derivative along the chord-length parameter is of unit length.
        const P3 s{start.x, start.y, start.z}, e{end.x, end.y, end.z};
        d[0] = Unit(Len3(s) > 0 ? s : m > 2 ? EndDirection(chord[1], chord[0]) : chord[0]);
        d[m - 1] = Unit(Len3(e) > 0 ? e : m > 2 ? EndDirection(chord[m - 3], chord[m - 2]) : chord[0]);
        if (m > 2) SolveTridiagonal(a, b, c, d);
    }
    // Each span as a Bezier curve: a cubic B-spline with triple knots between them.
    control.clear();
    knots.assign(4, 0.0);
    double at = 0;
    for (size_t i = 0; i < spans; ++i) {
        const P3 q1 = p[i] + (h[i] / 3) * d[i], q2 = p[(i + 1) % m] - (h[i] / 3) * d[(i + 1) % m];
        for (const P3& q : {p[i], q1, q2}) control.push_back({q.x, q.y, q.z, 1});
        at += h[i];
        knots.insert(knots.end(), i + 1 == spans ? 4 : 3, at);
    }
    const P3 last = p[spans % m];
    control.push_back({last.x, last.y, last.z, 1});
    return true;
}

}  // namespace dxf
