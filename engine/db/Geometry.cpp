/*
 * Turns element records into a flat list of primitives (segments, points, text frames and circular
 * arcs) and answers geometric questions about those primitives. Expand dispatches on the element
 * type and recurses through group members and figure references. Afterwards it maps every
 * primitive it appended through the caller's transform, so nested references compose. Ellipses
 * become chains of short segments flagged as curve, while circles and arcs stay exact ARC
 * primitives with normalised angles. The bounds, box-hit, nearest-point and intersection code then
 * works only on Prim values.
 */
#include "engine/db/Geometry.h"
#include "engine/db/Database.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvora_engine {

// Recovers the rotation from the stored cosine and sine; Expand adds it to arc angles.
double Xform::angle() const { return std::atan2(sinA, cosA); }

namespace {

constexpr double kTwoPi = 2 * kPi;

// Maps an angle into [0, 2π). fmod keeps the sign of a, so a negative result is shifted up; for
// example, -π/2 becomes 3π/2.
double Norm(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// src is the element the caller asked about and e is the element that produced the primitive.
// curve marks segments that approximate an ellipse.
void AddSegment(std::vector<Prim>& out, Vec2 a, Vec2 b, const ElementRecord* src, const ElementRecord* e,
                bool curve = false)
{
    Prim p;
    p.kind = Prim::SEGMENT;
    p.a = a;
    p.b = b;
    p.curve = curve;
    p.source = src;
    p.element = e;
    out.push_back(p);
}

// A circular arc from a0 counter-clockwise to a1.
void AddArc(std::vector<Prim>& out, Vec2 c, double r, double a0, double a1, bool full, const ElementRecord* src,
            const ElementRecord* e)
{
    Prim p;
    p.kind = Prim::ARC;
    p.c = c;
    p.r = std::fabs(r);
    if (full) {
        p.a0 = 0;
        p.a1 = kTwoPi;
    } else {
        p.a0 = Norm(a0);
        // a1 is set to a0 plus the counter-clockwise sweep, so a1 >= a0. For example, a0=3π/2 and
        // a1=π/2 become a0=3π/2 and a1=5π/2. Equal angles are taken as a full turn.
        p.a1 = p.a0 + Norm(a1 - a0);
        if (p.a1 == p.a0) p.a1 = p.a0 + kTwoPi;
    }
    // End points come from the normalised angles and the absolute radius.
    p.a = {c.x + p.r * std::cos(p.a0), c.y + p.r * std::sin(p.a0)};
    p.b = {c.x + p.r * std::cos(p.a1), c.y + p.r * std::sin(p.a1)};
    p.source = src;
    p.element = e;
    out.push_back(p);
}

// An elliptic arc, flattened; the end points stay exact.
void AddEllipse(std::vector<Prim>& out, Vec2 c, Vec2 axisEnd, double ratio, double t0, double t1, bool full,
                bool clockwise, const ElementRecord* src, const ElementRecord* e)
{
    // A is the major semi-axis vector and B is A turned 90° counter-clockwise and scaled by ratio,
    // so a point is c + A cos t + B sin t.
    Vec2 A{axisEnd.x - c.x, axisEnd.y - c.y};
    Vec2 B{-A.y * ratio, A.x * ratio};
    if (full) {
        t0 = 0;
        t1 = kTwoPi;
    } else {
        // Swapping the ends of a clockwise arc makes every traversal run counter-clockwise from t0
        // to t1.
        if (clockwise) std::swap(t0, t1);
        t0 = Norm(t0);
        t1 = t0 + Norm(t1 - t0);
        if (t1 == t0) t1 = t0 + kTwoPi;
    }
    // The segment count grows with the sweep, 64 per full turn with a minimum of 8; a quarter turn
    // gives 16.
    const int n = std::max(8, int(64 * (t1 - t0) / kTwoPi));
    Vec2 prev{c.x + A.x * std::cos(t0) + B.x * std::sin(t0), c.y + A.y * std::cos(t0) + B.y * std::sin(t0)};
    for (int i = 1; i <= n; ++i) {
        double t = t0 + (t1 - t0) * i / n;
        Vec2 p{c.x + A.x * std::cos(t) + B.x * std::sin(t), c.y + A.y * std::cos(t) + B.y * std::sin(t)};
        AddSegment(out, prev, p, src, e, true);
        prev = p;
    }
}

// The parameter of the ellipse point that lies in direction `angle` seen from
// the centre (the end angles of an elliptic arc are such directions).
double EllipseParameter(Vec2 c, Vec2 axisEnd, double ratio, double angle)
{
    const double a = std::hypot(axisEnd.x - c.x, axisEnd.y - c.y);
    const double b = a * ratio;
    // A zero, degenerate or non-finite axis falls back to using the angle itself as the parameter.
    if (a == 0 || b == 0 || !std::isfinite(b)) return angle;
    // phi is the direction measured from the major axis. atan2(sin φ / b, cos φ / a) gives the t
    // for which (a cos t, b sin t) points along phi.
    const double phi = angle - std::atan2(axisEnd.y - c.y, axisEnd.x - c.x);
    return std::atan2(std::sin(phi) / b, std::cos(phi) / a);
}

void AddRect(std::vector<Prim>& out, const Vec2 c[4], const ElementRecord* src, const ElementRecord* e)
{
    // The corners are joined 0-1-2-3-0 into four closed segments.
    for (int i = 0; i < 4; ++i) AddSegment(out, c[i], c[(i + 1) % 4], src, e);
}

void Expand(const ElementRecord* e, const Xform* xf, std::vector<Prim>& out, const ElementRecord* src, int depth);

void ExpandMembers(const ElementRecord* group, const Xform* xf, std::vector<Prim>& out, const ElementRecord* src,
                   int depth)
{
    // The depth cap ends the recursion for cyclic or very deep nesting, and members past it add
    // nothing.
    if (depth > 32) return;
    // Each member applies xf to its own output, and the calling Expand then applies its transform
    // on top of that.
    for (const ElementRecord* m : DirectMembers(group)) Expand(m, xf, out, src, depth + 1);
}

void Expand(const ElementRecord* e, const Xform* xf, std::vector<Prim>& out, const ElementRecord* src, int depth)
{
    // start marks the first primitive this call appends, so the final transform touches only this
    // element's output, including everything from nested members.
    const size_t start = out.size();
    switch (e->type) {
    case ELT_LINE:
        AddSegment(out, {e->line.x1, e->line.y1}, {e->line.x2, e->line.y2}, src, e);
        break;
    case ELT_POINT: {
        Prim p;
        p.kind = Prim::POINT;
        p.a = {e->point.x, e->point.y};
        p.source = src;
        p.element = e;
        out.push_back(p);
        break;
    }
    case ELT_CIRCLE:
        AddArc(out, {e->circle.cx, e->circle.cy}, e->circle.radius, 0, 0, true, src, e);
        break;
    case ELT_ARC: {
        double a0 = e->arc.startAngle, a1 = e->arc.endAngle;
        // A nonzero direction swaps the ends, so the arc is drawn counter-clockwise from the end
        // angle to the start angle.
        if (e->arc.direction) std::swap(a0, a1);
        AddArc(out, {e->arc.cx, e->arc.cy}, e->arc.radius, a0, a1, false, src, e);
        break;
    }
    case ELT_TEXT: {
        Prim p;
        p.kind = Prim::TEXT;
        p.a = {e->text.x, e->text.y};
        TextFrame(e, p.corners);
        p.source = src;
        p.element = e;
        out.push_back(p);
        break;
    }
    case ELT_ELLIPSE:
        AddEllipse(out, {e->ellipse.cx, e->ellipse.cy}, {e->ellipse.ax, e->ellipse.ay}, e->ellipse.ratio, 0, 0,
                   true, false, src, e);
        break;
    case ELT_ELLIPTIC_ARC: {
        const Vec2 c{e->earc.cx, e->earc.cy}, axis{e->earc.ax, e->earc.ay};
        // The stored start and end angles are directions seen from the centre and are converted to
        // ellipse parameters before flattening.
        AddEllipse(out, c, axis, e->earc.ratio, EllipseParameter(c, axis, e->earc.ratio, e->earc.startAngle),
                   EllipseParameter(c, axis, e->earc.ratio, e->earc.endAngle), false, e->earc.direction != 0, src,
                   e);
        break;
    }
    // Three points give an open two-segment path that is not closed back to the first point.
    case ELT_THREE_POINT:
        AddSegment(out, {e->tri.x1, e->tri.y1}, {e->tri.x2, e->tri.y2}, src, e);
        AddSegment(out, {e->tri.x2, e->tri.y2}, {e->tri.x3, e->tri.y3}, src, e);
        break;
    case ELT_BOX:
    case ELT_FRAME: {
        // Box and frame read their corners from different record members but give the same
        // axis-aligned rectangle.
        const double x1 = e->type == ELT_BOX ? e->box.x1 : e->frame.x1;
        const double y1 = e->type == ELT_BOX ? e->box.y1 : e->frame.y1;
        const double x2 = e->type == ELT_BOX ? e->box.x2 : e->frame.x2;
        const double y2 = e->type == ELT_BOX ? e->box.y2 : e->frame.y2;
        Vec2 c[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        AddRect(out, c, src, e);
        break;
    }
    case ELT_RASTER: {
        // The rectangle of the image, turned by its angle about its centre.
        const double w = e->raster.width / 2, h = e->raster.height / 2;
        const double ca = std::cos(e->raster.angle), sa = std::sin(e->raster.angle);
        const Vec2 o{e->raster.x, e->raster.y};
        // at maps an offset (u, v) from the centre through the rotation, and the corners are
        // listed counter-clockwise.
        auto at = [&](double u, double v) { return Vec2{o.x + u * ca - v * sa, o.y + u * sa + v * ca}; };
        Vec2 c[4] = {at(-w, -h), at(w, -h), at(w, h), at(-w, h)};
        AddRect(out, c, src, e);
        break;
    }
    // Group members are expanded with no extra transform and keep the same source.
    case ELT_GROUP:
    case ELT_GROUP2:
    case ELT_GROUP3:
        ExpandMembers(e, nullptr, out, src, depth);
        break;
    case ELT_FIGURE_REF: {
        const ElementRecord* h = e->groupHeader;
        // A reference whose header is missing or is not a figure header, or one nested deeper than
        // 16, adds nothing.
        if (!h || h->type != ELT_FIGURE_HEADER || depth > 16) break;
        Xform inner;
        // A scale of 0 is treated as 1.
        inner.s = e->ref.scale == 0 ? 1.0 : e->ref.scale;
        inner.cosA = std::cos(e->ref.angle);
        inner.sinA = std::sin(e->ref.angle);
        inner.base = {h->header.baseX, h->header.baseY};
        inner.ins = {e->ref.x, e->ref.y};
        ExpandMembers(h, &inner, out, src, depth);
        break;
    }
    default:
        break;
    }
    // Without a transform, the primitives stay in the element's own coordinates.
    if (!xf) return;
    for (size_t i = start; i < out.size(); ++i) {
        Prim& p = out[i];
        p.a = xf->Apply(p.a);
        p.b = xf->Apply(p.b);
        if (p.kind == Prim::ARC) {
            p.c = xf->Apply(p.c);
            // The radius scales by |s| and both angles shift by the rotation. They may then leave
            // [0, 2π), but AngleInArc only uses the sweep and a relative offset, so they still
            // work.
            p.r *= std::fabs(xf->s);
            const double rot = xf->angle();
            p.a0 += rot;
            p.a1 += rot;
        }
        if (p.kind == Prim::TEXT)
            for (auto& c : p.corners) c = xf->Apply(c);
    }
}

}  // namespace

void TextFrame(const ElementRecord* e, Vec2 corners[4])
{
    // A missing height defaults to 2.5. A missing width is estimated as characters × (height ×
    // aspect / 2 + spacing); for example, 4 characters at height 2.5, aspect 1 and spacing 0 give
    // 5.
    const double h = e->text.height > 0 ? e->text.height : 2.5;
    double w = e->text.width;
    if (w <= 0) {
        // The length is bounded by kTextStringSize, and a null string gives a width of 0.
        size_t n = e->text.string ? strnlen(e->text.string, kTextStringSize) : 0;
        const double aspect = e->text.aspect > 0 ? e->text.aspect : 1.0;
        w = n * (h * aspect * 0.5 + std::max(0.0, e->text.spacing));
    }
    const double ca = std::cos(e->text.angle), sa = std::sin(e->text.angle);
    Vec2 o{e->text.x, e->text.y};
    // The corners run counter-clockwise: anchor, baseline end, top of the baseline end, top of the
    // anchor.
    corners[0] = o;
    corners[1] = {o.x + w * ca, o.y + w * sa};
    corners[2] = {o.x + w * ca - h * sa, o.y + w * sa + h * ca};
    corners[3] = {o.x - h * sa, o.y + h * ca};
}

void Primitives(const ElementRecord* e, std::vector<Prim>& out, const ElementRecord* source)
{
    // The source defaults to e itself, so every primitive records the element that was asked
    // about.
    Expand(e, nullptr, out, source ? source : e, 0);
}

bool AngleInArc(double a, double a0, double a1)
{
    // A sweep of a full turn, within tolerance, contains every angle.
    if (a1 - a0 >= kTwoPi - 1e-12) return true;
    // t is a shifted into [a0, a0+2π). For example, a0=3π/2, a1=5π/2 and a=0.1 give t=2π+0.1,
    // which is at most a1, so the result is true.
    double t = a0 + Norm(a - a0);
    return t <= a1 + 1e-12;
}

bool PrimBounds(const std::vector<Prim>& prims, double box[4])
{
    // box holds min x, min y, max x and max y, and the first point added sets all four.
    bool any = false;
    auto add = [&](Vec2 p) {
        if (!any) {
            box[0] = box[2] = p.x;
            box[1] = box[3] = p.y;
            any = true;
            return;
        }
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
    };
    for (const Prim& p : prims) {
        switch (p.kind) {
        case Prim::SEGMENT: add(p.a); add(p.b); break;
        case Prim::POINT: add(p.a); break;
        case Prim::TEXT: for (const Vec2& c : p.corners) add(c); break;
        case Prim::ARC:
            add(p.a);
            add(p.b);
            // Besides its end points, an arc adds any of its 0, π/2, π and 3π/2 extreme points
            // that fall inside the sweep.
            for (int q = 0; q < 4; ++q)
                if (AngleInArc(q * kPi / 2, p.a0, p.a1))
                    add({p.c.x + p.r * std::cos(q * kPi / 2), p.c.y + p.r * std::sin(q * kPi / 2)});
            break;
        }
    }
    // When there are no primitives, the result is false and box is left untouched.
    return any;
}

bool ElementBounds(Database& /*d*/, const ElementRecord* e, double box[4])
{
    std::vector<Prim> prims;
    Primitives(e, prims);
    return PrimBounds(prims, box);
}

namespace {

// The box edges count as inside.
bool InBox(Vec2 p, const double b[4]) { return p.x >= b[0] && p.x <= b[2] && p.y >= b[1] && p.y <= b[3]; }

// Liang-Barsky clip test of a segment against a box.
bool SegmentMeetsBox(Vec2 a, Vec2 b, const double box[4])
{
    // The segment's parameter range [t0, t1] is narrowed by each box edge. A segment parallel to
    // an edge (p = 0) is rejected only when its start lies outside that edge.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box[0], box[2] - a.x, a.y - box[1], box[3] - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t); else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

bool PrimMeetsBox(const Prim& p, const double box[4])
{
    switch (p.kind) {
    case Prim::POINT: return InBox(p.a, box);
    case Prim::SEGMENT: return SegmentMeetsBox(p.a, p.b, box);
    case Prim::TEXT:
        // Text hits when any frame edge crosses the box, or otherwise when the box centre lies
        // inside the frame.
        for (int i = 0; i < 4; ++i)
            if (SegmentMeetsBox(p.corners[i], p.corners[(i + 1) % 4], box)) return true;
        return InBox({(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}, box) &&
               [&] {   // box centre inside the frame (convex, counter-clockwise)
                   Vec2 q{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
                   for (int i = 0; i < 4; ++i) {
                       Vec2 a = p.corners[i], b = p.corners[(i + 1) % 4];
                       // A negative cross product puts the centre to the right of an edge, which
                       // is outside a counter-clockwise frame.
                       if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < 0) return false;
                   }
                   return true;
               }();
    case Prim::ARC: {
        // Nearest point of the arc to the box centre region: test by sampling the
        // arc against the box edges with the exact nearest-point rule.
        Vec2 centre{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
        // The arc point nearest the box centre gives a quick accept when it lies in the box.
        Vec2 n = NearestOn(p, centre);
        if (InBox(n, box)) return true;
        // Flatten finely enough for the box size and test the chords.
        const int steps = 128;
        Vec2 prev = p.a;
        for (int i = 1; i <= steps; ++i) {
            // The 128 chords run from a0 to a1, and each is tested against the box.
            double t = p.a0 + (p.a1 - p.a0) * i / steps;
            Vec2 q{p.c.x + p.r * std::cos(t), p.c.y + p.r * std::sin(t)};
            if (SegmentMeetsBox(prev, q, box)) return true;
            prev = q;
        }
        return false;
    }
    }
    return false;
}

Vec2 NearestOn(const Prim& p, Vec2 q)
{
    switch (p.kind) {
    case Prim::POINT:
    // Points and text return their anchor.
    case Prim::TEXT:
        return p.a;
    case Prim::SEGMENT: {
        const double dx = p.b.x - p.a.x, dy = p.b.y - p.a.y;
        const double len2 = dx * dx + dy * dy;
        // The projection parameter is clamped to [0, 1], and a zero-length segment returns a.
        double t = len2 > 0 ? ((q.x - p.a.x) * dx + (q.y - p.a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return {p.a.x + t * dx, p.a.y + t * dy};
    }
    case Prim::ARC: {
        double ang = std::atan2(q.y - p.c.y, q.x - p.c.x);
        // At the centre every arc point is equally far away, so the start angle is used.
        if (q.x == p.c.x && q.y == p.c.y) ang = p.a0;
        if (AngleInArc(ang, p.a0, p.a1)) return {p.c.x + p.r * std::cos(ang), p.c.y + p.r * std::sin(ang)};
        // Outside the sweep the nearer end point wins, and a tie goes to a.
        const double da = std::hypot(q.x - p.a.x, q.y - p.a.y), db = std::hypot(q.x - p.b.x, q.y - p.b.y);
        return da <= db ? p.a : p.b;
    }
    }
    return p.a;
}

namespace {

// Solves a + t·r = q.a + u·s with cross products.
void SegSeg(const Prim& p, const Prim& q, std::vector<Vec2>& out)
{
    const double rx = p.b.x - p.a.x, ry = p.b.y - p.a.y;
    const double sx = q.b.x - q.a.x, sy = q.b.y - q.a.y;
    const double den = rx * sy - ry * sx;
    // Parallel or collinear segments give no point, even when they overlap.
    if (std::fabs(den) < 1e-15) return;
    const double t = ((q.a.x - p.a.x) * sy - (q.a.y - p.a.y) * sx) / den;
    const double u = ((q.a.x - p.a.x) * ry - (q.a.y - p.a.y) * rx) / den;
    const double e = 1e-9;
    // Both parameters must lie in [0, 1] with a slack of 1e-9, so segments that touch at an end
    // point count.
    if (t < -e || t > 1 + e || u < -e || u > 1 + e) return;
    out.push_back({p.a.x + t * rx, p.a.y + t * ry});
}

// Intersections of the line through a segment with a circle, kept on both.
void SegArc(const Prim& s, const Prim& c, std::vector<Vec2>& out)
{
    // Solves |s.a + t·d − c|² = r² as the quadratic A t² + B t + C = 0.
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double fx = s.a.x - c.c.x, fy = s.a.y - c.c.y;
    const double A = dx * dx + dy * dy;
    if (A == 0) return;
    const double B = 2 * (fx * dx + fy * dy);
    const double C = fx * fx + fy * fy - c.r * c.r;
    double disc = B * B - 4 * A * C;
    if (disc < 0) {
        // A slightly negative discriminant caused by rounding is treated as a tangent.
        if (disc > -1e-12 * A * c.r * c.r) disc = 0; else return;
    }
    const double sq = std::sqrt(disc);
    for (double t : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)}) {
        if (t < -1e-9 || t > 1 + 1e-9) continue;
        Vec2 p{s.a.x + t * dx, s.a.y + t * dy};
        if (AngleInArc(std::atan2(p.y - c.c.y, p.x - c.c.x), c.a0, c.a1)) out.push_back(p);
        // A tangent gives a single root, which is reported once.
        if (sq == 0) break;
    }
}

void ArcArc(const Prim& p, const Prim& q, std::vector<Vec2>& out)
{
    const double dx = q.c.x - p.c.x, dy = q.c.y - p.c.y;
    const double d = std::hypot(dx, dy);
    // Concentric circles, circles too far apart and circles one inside the other give nothing.
    if (d == 0 || d > p.r + q.r + 1e-12 || d < std::fabs(p.r - q.r) - 1e-12) return;
    // a is the distance from p.c to the chord midpoint m and h is half the chord. For example,
    // radii 5 and 5 with d=6 give a=3 and h=4.
    const double a = (p.r * p.r - q.r * q.r + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, p.r * p.r - a * a));
    const Vec2 m{p.c.x + a * dx / d, p.c.y + a * dy / d};
    for (int sgn : {1, -1}) {
        // The two candidate points lie at m ± h along the perpendicular, and each must fall inside
        // both sweeps.
        Vec2 x{m.x + sgn * h * (-dy) / d, m.y + sgn * h * dx / d};
        if (AngleInArc(std::atan2(x.y - p.c.y, x.x - p.c.x), p.a0, p.a1) &&
            AngleInArc(std::atan2(x.y - q.c.y, x.x - q.c.x), q.a0, q.a1))
            out.push_back(x);
        if (h == 0) break;
    }
}

}  // namespace

// Only segment and arc pairs are handled. Points and text give no intersections, and flattened
// ellipses take part as segments.
void Intersect(const Prim& p, const Prim& q, std::vector<Vec2>& out)
{
    if (p.kind == Prim::SEGMENT && q.kind == Prim::SEGMENT) SegSeg(p, q, out);
    else if (p.kind == Prim::SEGMENT && q.kind == Prim::ARC) SegArc(p, q, out);
    else if (p.kind == Prim::ARC && q.kind == Prim::SEGMENT) SegArc(q, p, out);
    else if (p.kind == Prim::ARC && q.kind == Prim::ARC) ArcArc(p, q, out);
}

}  // namespace kelvora_engine
