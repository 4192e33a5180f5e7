/*
 * Builds the affine maps that carry a page's stored coordinates to displayed ones, and applies
 * them to element records and primitives. Placing turns a scale, tilt and origin into an Affine.
 * DisplayOf composes a page's own placement with the inverse of the page-0 view. TransformRecord
 * and TransformPrims then move points through Apply, multiply lengths by Scale and add Rotation to
 * angles. The identity flag lets every step return early when nothing moves, so the common
 * untransformed drawing costs no arithmetic.
 */
#include "engine/db/Placement.h"
#include "engine/db/Database.h"

#include <cmath>

namespace kelvora_engine {

// The result applies this map first and n second; the matrix is n times this. Either side being
// identity returns the other unchanged, which keeps the flag set when both are identity.
Affine Affine::Then(const Affine& n) const
{
    if (identity) return n;
    if (n.identity) return *this;
    Affine r;
    r.identity = false;
    r.a = n.a * a + n.b * c;
    r.b = n.a * b + n.b * d;
    r.c = n.c * a + n.d * c;
    r.d = n.c * b + n.d * d;
    r.e = n.a * e + n.b * f + n.e;
    r.f = n.c * e + n.d * f + n.f;
    return r;
}

Affine Affine::Inverse() const
{
    if (identity) return *this;
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return Affine();
    Affine r;
    r.identity = false;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.e = -(r.a * e + r.b * f);
    r.f = -(r.c * e + r.d * f);
    return r;
}

double Affine::Rotation() const { return identity ? 0.0 : std::atan2(c, a); }

// This is the square root of the absolute determinant, so an uneven scale of sx = 2 and sy = 8
// reports 4. Radii and text heights scaled by it are therefore a mean, not exact per axis.
double Affine::Scale() const { return identity ? 1.0 : std::sqrt(std::fabs(a * d - b * c)); }

namespace {

bool Finite(double v) { return std::isfinite(v); }

// origin + R(tilt) (sx x, sy y)
Affine Placing(double sx, double sy, double tilt, double ox, double oy)
{
    // Bad inputs are repaired rather than rejected: a zero or non-finite sx becomes 1, a missing
    // sy copies sx, and a non-finite tilt or origin becomes 0. Example: tilt pi/2 with unit scale
    // gives a = 0, b = -1, c = 1, d = 0, so (1, 0) maps to (0, 1).
    Affine t;
    if (!Finite(sx) || sx == 0) sx = 1;
    if (!Finite(sy) || sy == 0) sy = sx;
    if (!Finite(tilt)) tilt = 0;
    if (!Finite(ox)) ox = 0;
    if (!Finite(oy)) oy = 0;
    // An all-default placement returns the untouched identity, so later Apply calls take their
    // early return.
    if (sx == 1 && sy == 1 && tilt == 0 && ox == 0 && oy == 0) return t;
    const double c = std::cos(tilt), s = std::sin(tilt);
    t.identity = false;
    t.a = c * sx;
    t.b = -s * sy;
    t.c = s * sx;
    t.d = c * sy;
    t.e = ox;
    t.f = oy;
    return t;
}

}  // namespace

Affine DisplayOf(Database& d, int page)
{
    Affine t;
    if (page > 0 && page <= kMaxPage)
        if (PageRecord* r = d.Page(page)) {
            const PagePlacement& p = r->absolutePlacement;
            // Without separateYScale, scaleX is used for both axes.
            t = Placing(p.scaleX, p.separateYScale ? p.scaleY : p.scaleX, p.tilt, p.origin[0], p.origin[1]);
        }
    const Page0Transform& v = d.home->page0;
    // The page-0 view is undone after the page placement; when it is off, only the page's own
    // placement counts.
    if (v.on) t = t.Then(Placing(v.scale, v.scale, v.tilt, v.origin[0], v.origin[1]).Inverse());
    return t;
}

bool AnyDisplayTransform(Database& d)
{
    // Page 0 is tested only when its view is on; pages 1..kMaxPage are tested only when they
    // exist.
    if (d.home->page0.on && !DisplayOf(d, 0).identity) return true;
    for (int p = 1; p <= kMaxPage; ++p)
        if (d.Page(p) && !DisplayOf(d, p).identity) return true;
    return false;
}

namespace {

void Pt(const Affine& t, double& x, double& y)
{
    Vec2 v = t.Apply({x, y});
    x = v.x;
    y = v.y;
}

}  // namespace

// Points go through the full map, while lengths use the single Scale factor and angles add the
// single Rotation. Ellipse axis ends and three-point corners are moved as points, so they follow
// an uneven scale exactly. Types not listed are left untouched.
void TransformRecord(ElementRecord& r, const Affine& t)
{
    if (t.identity) return;
    const double s = t.Scale(), rot = t.Rotation();
    switch (r.type) {
    case ELT_LINE: Pt(t, r.line.x1, r.line.y1); Pt(t, r.line.x2, r.line.y2); break;
    case ELT_POINT: Pt(t, r.point.x, r.point.y); r.point.angle += rot; break;
    case ELT_CIRCLE: Pt(t, r.circle.cx, r.circle.cy); r.circle.radius *= s; break;
    case ELT_ARC:
        Pt(t, r.arc.cx, r.arc.cy);
        r.arc.radius *= s;
        r.arc.startAngle += rot;
        r.arc.endAngle += rot;
        break;
    case ELT_TEXT:
        Pt(t, r.text.x, r.text.y);
        r.text.angle += rot;
        r.text.height *= s;
        r.text.spacing *= s;
        r.text.width *= s;
        r.text.lineHeight *= s;
        break;
    case ELT_ELLIPSE: Pt(t, r.ellipse.cx, r.ellipse.cy); Pt(t, r.ellipse.ax, r.ellipse.ay); break;
    case ELT_ELLIPTIC_ARC: Pt(t, r.earc.cx, r.earc.cy); Pt(t, r.earc.ax, r.earc.ay); break;
    case ELT_THREE_POINT: Pt(t, r.tri.x1, r.tri.y1); Pt(t, r.tri.x2, r.tri.y2); Pt(t, r.tri.x3, r.tri.y3); break;
    case ELT_FIGURE_REF: Pt(t, r.ref.x, r.ref.y); r.ref.scale *= s; r.ref.angle += rot; break;
    case ELT_BOX: Pt(t, r.box.x1, r.box.y1); Pt(t, r.box.x2, r.box.y2); break;
    case ELT_RASTER:
        Pt(t, r.raster.x, r.raster.y);
        r.raster.width *= s;
        r.raster.height *= s;
        r.raster.angle += rot;
        // The cached sine and cosine are recomputed so they match the new angle.
        r.raster.sinAngle = std::sin(r.raster.angle);
        r.raster.cosAngle = std::cos(r.raster.angle);
        break;
    case ELT_FRAME:
        Pt(t, r.frame.x1, r.frame.y1);
        Pt(t, r.frame.x2, r.frame.y2);
        Pt(t, r.frame.posX, r.frame.posY);
        r.frame.angle += rot;
        break;
    default:
        break;
    }
}

// Only primitives from index from onward are moved, so a caller can transform just the ones it has
// appended. Both a and b of every kind are mapped, and arc centres and text corners are mapped
// too.
void TransformPrims(std::vector<Prim>& prims, size_t from, const Affine& t)
{
    if (t.identity) return;
    const double s = t.Scale(), rot = t.Rotation();
    for (size_t i = from; i < prims.size(); ++i) {
        Prim& p = prims[i];
        p.a = t.Apply(p.a);
        p.b = t.Apply(p.b);
        if (p.kind == Prim::ARC) {
            p.c = t.Apply(p.c);
            p.r *= s;
            p.a0 += rot;
            p.a1 += rot;
        }
        if (p.kind == Prim::TEXT)
            for (Vec2& c : p.corners) c = t.Apply(c);
    }
}

}  // namespace kelvora_engine
