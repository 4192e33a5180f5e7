/*
 * Computes the axis-parallel box of an element by feeding points to a BoxBuilder. Lines, boxes and
 * frames give their two end points, and circles and arcs give their extremes. Ellipses give
 * sampled points, texts give four corners from an engine request, and figure references give their
 * template's transformed corners. A group gives the boxes of its non-group members, computed
 * through GetElementExtent again. GetElementExtent picks the case by type and rejects a box that
 * is empty or not finite.
 */
#include "view/ElementExtent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cmdhost/GroupServices.h"
#include "cmdhost/HostInterface.h"
#include "engine/EngineDb.h"
#include "view/Geometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Grows a box by a point; the first point sets it.
class BoxBuilder {
public:
    void Add(double x, double y) {
        if (!m_any) {
            m_box = {x, y, x, y};
            m_any = true;
            return;
        }
        m_box.left = std::min(m_box.left, x);
        m_box.right = std::max(m_box.right, x);
        m_box.bottom = std::min(m_box.bottom, y);
        m_box.top = std::max(m_box.top, y);
    }
    void Add(const ElementExtent& b) {
        Add(b.left, b.top);
        Add(b.right, b.bottom);
    }
    bool Any() const { return m_any; }
    const ElementExtent& Box() const { return m_box; }

private:
    ElementExtent m_box = {0, 0, 0, 0};
    bool m_any = false;
};

bool Contains(double a, double b, double angle) { return a <= angle && angle <= b; }

// The range [a, b] that a circular arc covers, a in [0, 2 pi). The start is reduced first,
// the sweep kept, so that no angle, however far out, loops.
bool ArcRange(double s, double e, int direction, double& a, double& b) {
    if (!std::isfinite(s) || !std::isfinite(e)) return false;
    double from = direction ? e : s, to = direction ? s : e;
    a = std::fmod(from, kTwoPi);
    if (a < 0) a += kTwoPi;
    double sweep = to - from;
    if (sweep < 0) {
        sweep = std::fmod(sweep, kTwoPi);
        if (sweep < 0) sweep += kTwoPi;
    }
    b = a + std::min(sweep, 2 * kTwoPi);
    return true;
}

void ArcBox(const ArcBody& arc, BoxBuilder& box) {
    double a, b;
    if (!ArcRange(arc.startAngle, arc.endAngle, arc.direction, a, b)) return;
    const double cx = arc.cx, cy = arc.cy, r = arc.radius;
    ElementExtent x;
    // Because b may pass 2pi, each axis extreme is tested at its angle and one turn later;
    // otherwise the bound comes from the arc's two end points. The example above contains 2pi, so
    // right is cx + r.
    x.right = Contains(a, b, 0) || Contains(a, b, kTwoPi) ? cx + r : cx + r * std::max(std::cos(a), std::cos(b));
    x.top = Contains(a, b, kPi / 2) || Contains(a, b, 5 * kPi / 2) ? cy + r
                                                                    : cy + r * std::max(std::sin(a), std::sin(b));
    x.left = Contains(a, b, kPi) || Contains(a, b, 3 * kPi) ? cx - r : cx + r * std::min(std::cos(a), std::cos(b));
    x.bottom = Contains(a, b, 3 * kPi / 2) || Contains(a, b, 7 * kPi / 2)
                   ? cy - r
                   : cy + r * std::min(std::sin(a), std::sin(b));
    box.Add(x);
}

// The ellipse parameter of the point in direction alpha seen from the centre.
double EllipseParameter(double alpha, double theta, double A, double B) {
    // u and v are the direction's components in the ellipse's frame, scaled by 16, which cancels
    // except against the 0.0001 thresholds. Directions near an axis snap to 0, pi/2, pi or 3pi/2.
    // Otherwise t is moved into [0, pi] when v >= 0 and into [-pi, 0] when v < 0.
    const double c = std::cos(theta), s = std::sin(theta);
    const double u = c * 16 * std::cos(alpha) + s * 16 * std::sin(alpha);
    const double v = c * 16 * std::sin(alpha) - s * 16 * std::cos(alpha);
    if (std::fabs(u) < 0.0001) return v >= 0 ? kPi / 2 : 3 * kPi / 2;
    if (std::fabs(v) < 0.0001) return u >= 0 ? 0 : kPi;
    const double rho = std::sqrt(A * A * v * v / (u * u) + B * B);
    const double su = u < 0 ? -1 : 1, sv = v < 0 ? -1 : 1;
    double t = SafeAtan2(std::fabs(A * v / u / rho) * su, std::fabs(B / rho) * sv);
    if (v >= 0 && t < 0) t += kPi;
    else if (v < 0 && t > 0) t -= kPi;
    return t;
}

void EllipseBox(const EllipticArcBody& el, bool isArc, BoxBuilder& box) {
    const double cx = el.cx, cy = el.cy;
    const double theta = SafeAtan2(el.ay - cy, el.ax - cx);
    const double A = PointDistance(cx, cy, 0, el.ax, el.ay, 0), B = A * el.ratio;
    const double c = std::cos(theta), s = std::sin(theta);
    // Turns (A cos t, B sin t) by theta and moves it to the centre.
    auto add = [&](double t) {
        box.Add(cx + c * A * std::cos(t) - s * B * std::sin(t), cy + c * B * std::sin(t) + s * A * std::cos(t));
    };
    double t1 = 0, t2 = kTwoPi;
    if (isArc) {
        // An arc with a non-finite angle adds no point, so the caller returns 0. The steps put t1
        // in [0, 2pi] with t2 at most one turn after it.
        if (!std::isfinite(el.startAngle) || !std::isfinite(el.endAngle)) return;
        t1 = EllipseParameter(std::fmod(el.startAngle, kTwoPi), theta, A, B);
        t2 = EllipseParameter(std::fmod(el.endAngle, kTwoPi), theta, A, B);
        if (el.direction == 1) std::swap(t1, t2);
        if (t2 < t1) t2 += kTwoPi;
        if (t1 < 0) t1 += kTwoPi, t2 += kTwoPi;
        if (t1 > kTwoPi) t1 -= kTwoPi, t2 -= kTwoPi;
        if (t2 > t1 + kTwoPi) t2 -= kTwoPi;
    }
    add(t1);
    // The parameter is sampled every 0.1 radian plus both ends, so the box can fall slightly
    // inside the true curve.
    for (double t = t1 + 0.1; t < t2; t += 0.1) add(t);
    add(t2);
}

bool TextBox(const ElementRecord& e, BoxBuilder& box) {
    ElementRecord copy;
    // The engine request works on a local copy of kElementDataSize bytes, not on the caller's
    // record; a failed request gives false.
    std::memcpy(&copy, &e, kElementDataSize);
    DicFunctionRequest req = {};
    req.function = 18;
    req.element = &copy;
    if (!MZioDicFunction(&req)) return false;
    for (const auto& corner : req.corners) box.Add(corner[0], corner[1]);
    return true;
}

bool FigureRefBox(HWND view, DrawingDb* db, ElementRecord* e, BoxBuilder& box) {
    CmdRequest req = {};
    req.hView = view;
    req.nArg1 = reinterpret_cast<INT_PTR>(db);
    req.pElement = reinterpret_cast<INT_PTR>(e);
    // The view and database in the request locate the template header; without one the box is
    // unknown.
    const ElementRecord* header = GetFgroupHeaderIdx(0, &req);
    if (!header) return false;
    const FigureHeaderBody& h = header->header;
    const double a = e->ref.angle;
    // The corners are scaled by the reference's scale, turned counterclockwise by its angle and
    // moved from the template base to the insertion point. All four corners are needed, because a
    // turned box can have its extreme at any of them.
    const PointTransform t = {e->ref.scale, std::cos(a), -std::sin(a), std::sin(a), std::cos(a),
                              h.baseX,      h.baseY,     e->ref.x,     e->ref.y,    1.0, 1.0};
    const double corners[4][2] = {{h.boxLeft, h.boxTop}, {h.boxLeft, h.boxBottom}, {h.boxRight, h.boxBottom},
                                  {h.boxRight, h.boxTop}};
    for (const auto& c : corners) {
        double x = c[0], y = c[1];
        TransformPoint(&x, &y, &t);
        box.Add(x, y);
    }
    return true;
}

bool GroupBox(HWND view, DrawingDb* db, ElementRecord* group, BoxBuilder& box) {
    // Only a live group has member links; a copy's links are not to be followed.
    if (MZioReadElement(group, READ_FIRST_OR_THIS, nullptr, db) != group) return false;
    // The whole member chain is walked to its end, skipping group records. Members of nested
    // groups that follow in the chain therefore count, and members without a box are left out.
    for (ElementRecord* m = group->member; m; m = m->member) {
        if (IsGroupType(m->type)) continue;
        ElementExtent x;
        if (GetElementExtent(view, db, m, &x)) box.Add(x);
    }
    return true;
}

bool Finite(const ElementExtent& x) {
    return std::isfinite(x.left) && std::isfinite(x.top) && std::isfinite(x.right) && std::isfinite(x.bottom);
}

}  // namespace

int GetElementExtent(HWND view, DrawingDb* db, ElementRecord* e, ElementExtent* out) {
    if (!out) return 0;
    *out = {0, 0, 0, 0};
    if (!e) return 0;
    BoxBuilder box;
    bool known = true;
    switch (e->type) {
    case ELT_LINE:
    case ELT_BOX:
    case ELT_FRAME:
        box.Add(e->line.x1, e->line.y1);
        box.Add(e->line.x2, e->line.y2);
        break;
    case ELT_POINT: box.Add(e->point.x, e->point.y); break;
    case ELT_CIRCLE: {
        const CircleBody& c = e->circle;
        box.Add(c.cx - c.radius, c.cy + c.radius);
        box.Add(c.cx + c.radius, c.cy - c.radius);
        break;
    }
    case ELT_ARC: ArcBox(e->arc, box); break;
    case ELT_TEXT: known = TextBox(*e, box); break;
    case ELT_ELLIPSE:
    case ELT_ELLIPTIC_ARC: EllipseBox(e->earc, e->type == ELT_ELLIPTIC_ARC, box); break;
    case ELT_GROUP:
    case ELT_GROUP2:
        // A group without a counted member keeps the zero box.
        return GroupBox(view, db, e, box) && Finite(box.Box()) ? (*out = box.Box(), 1) : 0;
    case ELT_FIGURE_REF: known = FigureRefBox(view, db, e, box); break;
    default: known = false; break;
    }
    // Text and figure references that fail, types without a case, an empty builder and a
    // non-finite box all give 0.
    if (!known || !box.Any() || !Finite(box.Box())) return 0;
    *out = box.Box();
    return 1;
}
