/*
 * Finds the nearest point where a ray from the cursor of the active view, in one of four screen
 * directions, crosses an element. FindElementInDirection reads the cursor point and writes it to
 * point first. RayOf then gives the ray's end and a thin window around the ray. The session's
 * search filter is swapped for a wider one while the elements in that window are collected, and
 * restored on each path after the swap. Every crossing of the ray with a candidate goes to a
 * Nearest accumulator. For groups, only the direct members are offered.
 */
#include "view/DirectionalSearch.h"

#include <cmath>
#include <cstring>
#include <string>

#include "cmdhost/MarkServices.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/Geometry.h"
#include "view/ViewList.h"

namespace {

constexpr double kOnSegmentTol = 1.0e-8;

// Inclusive test that works whichever of a and b is larger.
bool InRange(double v, double a, double b) { return v >= std::fmin(a, b) && v <= std::fmax(a, b); }

// The z values are passed as 0, so the test is planar; its 1e-8 tolerance applies to the sum of
// the distances to both ends minus the segment length.
bool OnSegment(double x, double y, const double a[2], const double b[2]) {
    return IsPointOnSegment(x, y, 0.0, a[0], a[1], 0.0, b[0], b[1], 0.0) != 0;
}

// The angle of the ellipse's axis with the search's tolerance rules.
double AxisAngle(double dx, double dy, double eps) {
    // Near-axis directions snap to exact multiples of pi/2, so a nearly axis-parallel ellipse is
    // not turned by a tiny angle. Example: dx 1e-12, dy -3 with eps 1e-6 gives -pi/2.
    if (dx == 0.0 && dy == 0.0) return 0.0;
    if (std::fabs(dx) < eps) return dy < 0.0 ? -M_PI / 2 : M_PI / 2;
    if (std::fabs(dy) < eps) return dx < 0.0 ? M_PI : 0.0;
    const double a = std::atan2(dy, dx);
    return std::isnan(a) ? 0.0 : a;
}

// A direction's ray end and search window (left x, top y, right x, bottom y).
bool RayOf(const char* direction, double cx, double cy, double w, double h, double eps, double end[2],
           double win[4]) {
    // UP and DOWN reach h beyond the cursor, LEFT and RIGHT reach w; the window is a strip 2*eps
    // wide that starts eps past the cursor. Example: UP from (10, 20) with h 297 and eps 0.001
    // gives end (10, 317) and window 9.999, 317.001, 10.001, 20.001.
    if (!direction) return false;
    if (std::strcmp(direction, "UP") == 0) {
        end[0] = cx, end[1] = cy + h;
        win[0] = cx - eps, win[1] = cy + h + eps, win[2] = cx + eps, win[3] = cy + eps;
    } else if (std::strcmp(direction, "DOWN") == 0) {
        end[0] = cx, end[1] = cy - h;
        win[0] = cx - eps, win[1] = cy - eps, win[2] = cx + eps, win[3] = cy - h - eps;
    } else if (std::strcmp(direction, "LEFT") == 0) {
        end[0] = cx - w, end[1] = cy;
        win[0] = cx - w - eps, win[1] = cy + eps, win[2] = cx - eps, win[3] = cy - eps;
    } else if (std::strcmp(direction, "RIGHT") == 0) {
        end[0] = cx + w, end[1] = cy;
        win[0] = cx + eps, win[1] = cy + eps, win[2] = cx + w + eps, win[3] = cy - eps;
    } else {
        // Any other string, including other letter case, fails; the caller then returns 0 with
        // point holding the cursor.
        return false;
    }
    return true;
}

// The nearest candidate ahead of the cursor.
struct Nearest {
    const char* direction;
    double cx, cy;
    double best = 0.0;
    double x = 0.0, y = 0.0;

    bool Ahead(double ix, double iy) const {
        switch (direction[0]) {
        case 'U': return iy > cy;
        case 'D': return iy < cy;
        case 'L': return ix < cx;
        default: return ix > cx;
        }
    }
    void Offer(double ix, double iy) {
        // NaN points from the intersection helpers and points level with or behind the cursor are
        // dropped.
        if (std::isnan(ix) || std::isnan(iy) || !Ahead(ix, iy)) return;
        const double d = (ix - cx) * (ix - cx) + (iy - cy) * (iy - cy);
        // Only a strictly nearer point replaces the held one, so of two equally near points the
        // first offered stays.
        if (best == 0.0 || d < best) {
            best = d;
            x = ix;
            y = iy;
        }
    }
};

// The candidates of one element that is not a group.
void OfferElement(const ElementRecord& e, const double a[2], const double b[2], double eps, Nearest& n) {
    // pts holds up to two x, y pairs. Circles and arcs are intersected as full circles, because
    // arc angles are never looked at. Types without a case, groups among them, add nothing.
    double pts[4];
    int count = 0;
    switch (e.type) {
    case ELT_LINE: {
        const double p[2] = {e.line.x1, e.line.y1}, q[2] = {e.line.x2, e.line.y2};
        // IntersectLines crosses the infinite lines, so the point is then kept only when it lies
        // on the element's own segment.
        count = IntersectLines(a, b, p, q, eps, pts);
        if (count && !OnSegment(pts[0], pts[1], p, q)) count = 0;
        break;
    }
    case ELT_CIRCLE:
    case ELT_ARC:
        count = IntersectSegmentCircle(a, b, e.circle.cx, e.circle.cy, e.circle.radius, eps, pts);
        break;
    case ELT_ELLIPSE:
    case ELT_ELLIPTIC_ARC: {
        const double c[2] = {e.ellipse.cx, e.ellipse.cy}, p[2] = {e.ellipse.ax, e.ellipse.ay};
        count = IntersectSegmentEllipse(a, b, c, p, e.ellipse.ratio, eps, pts);
        break;
    }
    default:
        break;
    }
    for (int i = 0; i < count; ++i) n.Offer(pts[2 * i], pts[2 * i + 1]);
}

// The members of a group lie in one chain, a nested group's members right after
// its header: only the group's own members count, nested ones are passed over.
void OfferDirectMembers(const ElementRecord& group, const double a[2], const double b[2], double eps, Nearest& n) {
    // direct counts the group's members still to visit, and nested counts the records of nested
    // groups still to skip. Example: members m1, g (2 members), m3 form the chain m1, g, n1, n2,
    // m3. m1 and g are offered, n1 and n2 are skipped, and m3 is offered last. The guard stops a
    // walk after ten million links.
    constexpr int kMaxWalk = 10000000;
    int direct = group.memberCount, nested = 0, guard = 0;
    for (ElementRecord* m = group.member; m && direct > 0 && guard < kMaxWalk; m = m->member, ++guard) {
        if (nested > 0) {
            --nested;
        } else {
            --direct;
            OfferElement(*m, a, b, eps, n);
        }
        // Adding the nested group's count also while skipping covers groups nested several levels
        // deep.
        if (IsGroupType(m->type)) nested += m->memberCount;
    }
}

}  // namespace

int IntersectLines(const double a[2], const double b[2], const double p[2], const double q[2], double eps,
                   double out[2]) {
    // Slope-intercept form: m2 and u describe the element line y = u + m2 x, with m2 0 when the
    // line is axis-parallel.
    const bool elemVertical = std::fabs(p[0] - q[0]) <= eps;
    const bool elemHorizontal = !elemVertical && std::fabs(p[1] - q[1]) <= eps;
    const double m2 = elemVertical || elemHorizontal ? 0.0 : (p[1] - q[1]) / (p[0] - q[0]);
    const double u = p[1] - p[0] * m2;
    if (std::fabs(a[0] - b[0]) <= eps) {   // vertical ray
        // Parallel vertical lines give no point, and so do parallel horizontal lines below.
        if (elemVertical) return 0;
        out[0] = a[0];
        out[1] = elemHorizontal ? p[1] : u + a[0] * m2;
        return 1;
    }
    if (std::fabs(a[1] - b[1]) <= eps) {   // horizontal ray
        if (elemHorizontal) return 0;
        out[0] = elemVertical ? p[0] : (a[1] - u) / m2;
        out[1] = a[1];
        return 1;
    }
    // Only a sloped ray reaches here. Example: ray (0,0)-(10,10) gives m1 1 and v 0; element
    // (0,4)-(8,0) gives m2 -0.5 and u 4; the point is (8/3, 8/3).
    const double m1 = (a[1] - b[1]) / (a[0] - b[0]);
    const double v = a[1] - a[0] * m1;
    if (elemVertical) {
        out[0] = p[0];
        out[1] = v + p[0] * m1;
    } else if (elemHorizontal) {
        out[0] = (p[1] - v) / m1;
        out[1] = p[1];
    } else {
        // Slopes within eps count as parallel.
        if (std::fabs(m1 - m2) < eps) return 0;
        out[0] = (u - v) / (m1 - m2);
        out[1] = v + m1 * out[0];
    }
    return 1;
}

int IntersectSegmentCircle(const double a[2], const double b[2], double cx, double cy, double r, double eps,
                           double out[4]) {
    int n = 0;
    auto put = [&](double x, double y) {
        out[2 * n] = x;
        out[2 * n + 1] = y;
        ++n;
    };
    if (std::fabs(a[0] - b[0]) <= eps) {   // vertical segment
        const double x = a[0];
        // Vertical segment: a line within eps of the circle's left or right edge is a tangent with
        // one point. Otherwise the two y values are cy +/- s, each kept when it lies within the
        // segment's y range. Example: x 3 from (3,-10) to (3,10) against radius 5 at the origin
        // gives (3,4), then (3,-4).
        if (x < cx - r || x > cx + r) return 0;
        if (std::fabs(x - (cx - r)) <= eps || std::fabs(x - (cx + r)) <= eps) {
            if (InRange(cy, a[1], b[1])) put(std::fabs(x - (cx - r)) <= eps ? cx - r : cx + r, cy);
            return n;
        }
        const double s = std::sqrt(r * r - (x - cx) * (x - cx));
        if (InRange(cy + s, a[1], b[1])) put(x, cy + s);
        if (InRange(cy - s, a[1], b[1])) put(x, cy - s);
        return n;
    }
    if (std::fabs(a[1] - b[1]) <= eps) {   // horizontal segment
        const double y = a[1];
        if (y < cy - r || y > cy + r) return 0;
        if (std::fabs(y - (cy - r)) <= eps || std::fabs(y - (cy + r)) <= eps) {
            put(cx, std::fabs(y - (cy - r)) <= eps ? cy - r : cy + r);
            return n;
        }
        const double s = std::sqrt(r * r - (y - cy) * (y - cy));
        if (InRange(cx + s, a[0], b[0])) put(cx + s, y);
        if (InRange(cx - s, a[0], b[0])) put(cx - s, y);
        return n;
    }
    // Substituting y = m x + c into the circle gives the quadratic (1+m^2)x^2 + 2((c-cy)m - cx)x +
    // (c-cy)^2 + cx^2 - r^2 = 0. A discriminant within eps of zero counts as a tangent with one
    // root. Only y is range-checked, which for a sloped segment also bounds x.
    const double m = (a[1] - b[1]) / (a[0] - b[0]);
    const double c = a[1] - a[0] * m;
    const double qa = 1 + m * m, qb = 2 * ((c - cy) * m - cx), qc = (c - cy) * (c - cy) + cx * cx - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0.0) return 0;
    const double root = disc <= eps ? 0.0 : std::sqrt(disc);
    const double xs[2] = {(-qb + root) / (2 * qa), (-qb - root) / (2 * qa)};
    for (int i = 0; i < (disc <= eps ? 1 : 2); ++i) {
        const double y = m * xs[i] + c;
        if (InRange(y, a[1], b[1])) put(xs[i], y);
    }
    return n;
}

int IntersectSegmentEllipse(const double a[2], const double b[2], const double c[2], const double p[2],
                            double k, double eps, double out[4]) {
    // The segment is turned into the ellipse's own frame, with the main axis along x. ra is the
    // distance to the axis end point and rb is ra*k. The negated test also rejects NaN sizes.
    const double theta = AxisAngle(p[0] - c[0], p[1] - c[1], eps);
    const double ra = PointDistance(c[0], c[1], 0.0, p[0], p[1], 0.0);
    const double rb = ra * k;
    if (!(std::fabs(ra) > eps) || !(std::fabs(rb) > eps)) return 0;
    const double cs = std::cos(-theta), sn = std::sin(-theta);
    auto toLocal = [&](const double v[2], double o[2]) {
        const double x = v[0] - c[0], y = v[1] - c[1];
        o[0] = x * cs - y * sn;
        o[1] = y * cs + x * sn;
    };
    double la[2], lb[2];
    toLocal(a, la);
    toLocal(b, lb);
    double roots[4];
    int count = 0;
    // Non-vertical local segment: y = m x + cc is put into x^2/ra^2 + y^2/rb^2 = 1. Both roots are
    // kept, so a tangent can give the same point twice. A negative discriminant makes both roots
    // NaN, and those are dropped below.
    if (std::fabs(la[0] - lb[0]) > eps) {
        const double m = (la[1] - lb[1]) / (la[0] - lb[0]);
        const double cc = la[1] - la[0] * m;
        const double qa = m * m / (rb * rb) + 1 / (ra * ra), qb = 2 * m * cc / (rb * rb),
                     qc = cc * cc / (rb * rb) - 1;
        const double root = std::sqrt(qb * qb - 4 * qa * qc);
        for (double x : {(-qb + root) / (2 * qa), (-qb - root) / (2 * qa)}) {
            roots[2 * count] = x;
            roots[2 * count + 1] = m * x + cc;
            ++count;
        }
    } else {
        const double x = la[0];
        // A vertical local segment within eps outside the ellipse gets a NaN y from sqrt, dropped
        // below. Example: ra 4, rb 2 and x 2 give y +/-1.732.
        if (x < -ra - eps || x > ra + eps) return 0;
        const double y = rb * std::sqrt(1 - x * x / (ra * ra));
        for (double yy : {y, -y}) {
            roots[2 * count] = x;
            roots[2 * count + 1] = yy;
            ++count;
        }
    }
    int n = 0;
    const double bc = std::cos(theta), bs = std::sin(theta);
    for (int i = 0; i < count; ++i) {
        const double x = roots[2 * i], y = roots[2 * i + 1];
        // Roots are tested on the local segment and then turned back by theta and moved to the
        // centre.
        if (std::isnan(x) || std::isnan(y) || !OnSegment(x, y, la, lb)) continue;
        out[2 * n] = x * bc - y * bs + c[0];
        out[2 * n + 1] = y * bc + x * bs + c[1];
        ++n;
    }
    return n;
}

int FindElementInDirection(const char* direction, double point[3]) {
    PDBINFO* r = GetViewInfo(GetActiveView());
    // Without a view record or point nothing is written. Without page info w and h are 0, so the
    // ray has no length.
    if (!r || !point) return 0;
    PageInfo* info = r->pDb ? MZioGetDbInfoPtr(0, r->pDb) : nullptr;
    const double w = info ? info->drawing.extentX : 0.0, h = info ? info->drawing.extentY : 0.0;
    double cx = 0.0, cy = 0.0;
    if (!GetCursorDrawPoint(&cx, &cy)) return 0;
    point[0] = cx;
    point[1] = cy;
    const double eps = g_sysParam.dEps;
    const double a[2] = {cx, cy};
    double b[2], win[4];
    // point already holds the cursor, so every later 0 leaves the cursor point there.
    if (!RayOf(direction, cx, cy, w, h, eps, b, win)) return 0;

    // The search filter is swapped before the rectangle query and the saved filter is put back on
    // both exits, after the mark is destroyed.
    SearchFilter saved = {};
    GetSearchFilter(0, &saved);
    SearchFilter search = saved;
    search.kind = 3;
    search.words[0] = 0x00087FFF;
    search.words[1] = 0xFFFFFFFF;
    search.words[3] = 0x00FFFFFF;
    // The line-type mask only counts under kind 3: a filter of another kind (the one a
    // session starts with is all zeros) would otherwise hide every line from the search.
    if (saved.kind != 3) search.words[2] = 0xFFFFFFFF;
    SetSearchFilter(0, &search);
    ElementMark* mark = GetElementsInRect(win);
    if (!mark) {
        SetSearchFilter(0, &saved);
        return 0;
    }
    Nearest n{direction, cx, cy};
    for (ElementRecord* e = MZioGetNextMark(nullptr, mark); e; e = MZioGetNextMark(e, mark)) {
        // Both group types go through their direct members; every other record goes to
        // OfferElement, which ignores types it has no case for.
        if (e->type == ELT_GROUP || e->type == ELT_GROUP2) {
            OfferDirectMembers(*e, a, b, eps, n);
        } else {
            OfferElement(*e, a, b, eps, n);
        }
    }
    MZioDestroyMark(mark);
    SetSearchFilter(0, &saved);
    // best > 0 marks a hit, since Offer takes only points strictly ahead; point[2] is never
    // written.
    if (n.best > 0.0) {
        point[0] = n.x;
        point[1] = n.y;
        return 1;
    }
    return 0;
}
