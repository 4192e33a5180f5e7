/*
 * Numeric services on drawing coordinates. Points are transformed by an eleven-double record,
 * either with one scale s or with separate axis scales sx and sy. Element records are transformed
 * case by case on top of the axis-scaled point transform. Planar distance, an on-segment test and
 * a guarded atan2 serve the search and extent code. Scales are shown as fractions found by a
 * bounded continued fraction.
 */
#include "view/Geometry.h"

#include <cmath>
#include <memory>

#include "core/FormatText.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

namespace {

// The fraction num/den near x (0 < x <= 1); false when none is close enough.
bool ContinuedFraction(double x, int& steps, long& num, long& den) {
    if (x > 1) return false;
    if (x == 1) {
        num = den = 1;
        return true;
    }
    // n is the integer nearest 1/x and r its residual. A small residual or more than ten steps
    // ends with 1/n; otherwise r is expanded recursively and x = 1/(n + s*r) is rebuilt. s is -1
    // when n was rounded up. Example: 0.4 gives n 3, s -1 and r 0.5; 0.5 gives 1/2; the result is
    // 2/(3*2 - 1) = 2/5.
    double inverse = 1 / x;
    // Inverses above 2e9 are rejected, so n fits a 32-bit long.
    if (!std::isfinite(inverse) || inverse > 2e9) return false;
    long n = static_cast<long>(inverse + 0.5);
    long s = n <= inverse ? 1 : -1;
    double r = std::fabs(inverse - n);
    if (r < 0.001 || steps > 10) {
        num = 1;
        den = n;
    } else {
        // steps is shared through every level by reference, so the whole expansion is capped, not
        // each level.
        ++steps;
        long subNum = 0, subDen = 0;
        if (!ContinuedFraction(r, steps, subNum, subDen)) return false;
        num = subDen;
        den = n * subDen + s * subNum;
    }
    return den != 0 && std::fabs(x - static_cast<double>(num) / den) <= 0.0001;
}

void MovePoint(const PointTransform& t, double& x, double& y) { AffineTransformPoint(&x, &y, &t); }

}  // namespace

const PointTransform* TransformPoint(double* x, double* y, const PointTransform* t) {
    const double dx = *x - t->bx, dy = *y - t->by;
    *x = t->s * (t->m11 * dx + t->m12 * dy) + t->tx;
    *y = t->s * (t->m21 * dx + t->m22 * dy) + t->ty;
    return t;
}

const PointTransform* AffineTransformPoint(double* x, double* y, const PointTransform* t) {
    const double dx = *x - t->bx, dy = *y - t->by;
    *x = t->sx * (t->m11 * dx + t->m12 * dy) + t->tx;
    *y = t->sy * (t->m21 * dx + t->m22 * dy) + t->ty;
    return t;
}

double* ScaleDouble(double* v, const double* k) {
    *v *= *k;
    return v;
}

bool ApplyElementTransform(ElementRecord* e, const PointTransform& t, double angle, double k,
                           ElementTransformTypes types) {
    switch (e->type) {
    case ELT_LINE:
        MovePoint(t, e->line.x1, e->line.y1);
        MovePoint(t, e->line.x2, e->line.y2);
        return true;
    // Moving the centre and the axis end point carries the ellipse's turn and axis length; the
    // axis ratio stays.
    case ELT_ELLIPSE:
        MovePoint(t, e->ellipse.cx, e->ellipse.cy);
        MovePoint(t, e->ellipse.ax, e->ellipse.ay);
        return true;
    case ELT_POINT: MovePoint(t, e->point.x, e->point.y); return true;
    case ELT_CIRCLE:
        MovePoint(t, e->circle.cx, e->circle.cy);
        e->circle.radius *= k;
        return true;
    case ELT_ARC:
        MovePoint(t, e->arc.cx, e->arc.cy);
        e->arc.radius *= k;
        e->arc.startAngle += angle;
        e->arc.endAngle += angle;
        return true;
    case ELT_TEXT:
        MovePoint(t, e->text.x, e->text.y);
        e->text.angle += angle;
        e->text.height *= k;
        e->text.spacing *= k;
        e->text.width *= k;
        e->text.lineHeight *= k;
        return true;
    case ELT_ELLIPTIC_ARC:
        MovePoint(t, e->earc.cx, e->earc.cy);
        MovePoint(t, e->earc.ax, e->earc.ay);
        e->earc.startAngle += angle;
        e->earc.endAngle += angle;
        return true;
    case ELT_THREE_POINT:
        if (types != TRANSFORM_ALL_TYPES) return false;
        MovePoint(t, e->tri.x1, e->tri.y1);
        MovePoint(t, e->tri.x2, e->tri.y2);
        MovePoint(t, e->tri.x3, e->tri.y3);
        return true;
    case ELT_FIGURE_REF:
        if (types != TRANSFORM_ALL_TYPES) return false;
        MovePoint(t, e->ref.x, e->ref.y);
        e->ref.scale *= k;
        e->ref.angle += angle;
        return true;
    default: return false;
    }
}

int RotateScaleElement(ElementRecord* e, double a, double sx, double sy, double tx, double ty, double bx,
                       double by) {
    // A null element still returns 1. Lengths scale by sx even when sy differs, and s is unused on
    // the axis-scaled path.
    if (!e) return 1;
    const double c = std::cos(a), s = std::sin(a);
    const PointTransform t = {1.0, c, -s, s, c, bx, by, tx, ty, sx, sy};
    ApplyElementTransform(e, t, a, sx, TRANSFORM_ALL_TYPES);
    return 1;
}

double PointDistance(double px, double py, double, double qx, double qy, double) {
    return std::sqrt((px - qx) * (px - qx) + (py - qy) * (py - qy));
}

int IsPointOnSegment(double px, double py, double pz, double ax, double ay, double az, double bx, double by,
                     double bz) {
    // Example: p (1,0) on a (0,0)-b (2,0) gives 1 + 1 - 2 = 0, hence 1.
    const double d = PointDistance(px, py, pz, ax, ay, az) + PointDistance(px, py, pz, bx, by, bz) -
                     PointDistance(ax, ay, az, bx, by, bz);
    return std::fabs(d) <= 1.0e-8 ? 1 : 0;
}

double SafeAtan2(double y, double x) {
    if (y == 0 && x == 0) return 0;
    const double a = std::atan2(y, x);
    return std::isnan(a) ? 0 : a;
}

void FormatScaleText(double scale, char* out, size_t size) {
    if (!out || size == 0) return;
    // Only 0 < scale < 1 tries a fraction, and the result is checked again to 0.001. Example: 0.01
    // gives "1/100", 0.4 gives "2/5", and 2 or NaN go to "%g".
    if (scale > 0 && scale < 1) {
        int steps = 0;
        long num = 0, den = 0;
        if (ContinuedFraction(scale, steps, num, den) &&
            std::fabs(scale - static_cast<double>(num) / den) < 0.001) {
            FormatText(out, size, "%ld/%ld", num, den);
            return;
        }
    }
    FormatText(out, size, "%g", scale);
}

void* GetDbAttachRecord(DrawingDb* db) { return db && db->engine ? db->attach : nullptr; }

int GetDrawingPaperSize(HWND view, double* out) {
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb || !out) return 0;
    // A failed info read returns 0 and leaves out untouched.
    auto info = std::make_unique<PageInfo>();
    if (!MZioGetDBInfo(info.get(), r->pDb)) return 0;
    out[0] = info->drawing.extentX;
    out[1] = info->drawing.extentY;
    return 1;
}
