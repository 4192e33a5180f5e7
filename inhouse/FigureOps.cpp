/*
 * Moves, rotates and scales element records and points, and measures the distance between two
 * points. All of these operations depend on one shared common area and report refusals into one
 * shared error record. InitFigureOpCommon must run before any operation: until it writes the ready
 * status, each operation records code 100 and returns 0, and ResetFigureOpCommon brings that state
 * back. Refused arguments go through Refuse, which records code 101 and returns 0, so a caller can
 * return its result directly. Rotation and scaling of every coordinate pair go through RotScl
 * about a centre whose z is ignored.
 */
#include "inhouse/FigureOps.h"

#include "core/StrUtil.h"

#include <cmath>
#include <cstring>

namespace {

const char kReadyStatus[] = "初期化成功";

// The library's common area.
struct FigureOpCommon {
    char status[32];
    double tolerance;
};
FigureOpCommon s_common = {};
FigureOpError s_error = {};

constexpr double kTwoPi = 6.283185307179586476925286766559;

// The status starts zero-filled, so this comparison fails until InitFigureOpCommon has copied the
// ready text in; the error is then recorded under the caller's name.
bool CommonReady(const char* name) {
    if (std::strcmp(s_common.status, kReadyStatus) == 0)
        return true;
    SetFigureOpError(name, kFigureOpNotInitialized, "図形演算共通エリアが初期化されていない！");
    return false;
}

int Refuse(const char* name, const char* message) {
    SetFigureOpError(name, kFigureOpBadArgument, message);
    return 0;
}

const char kBadScale[] = "指定された倍率が０である！";
const char kBadElement[] = "未対応要素！";
const char kSamePoints[] = "指定された２点が同一である！";
const char kNotFinite[] = "指定された値が数値ではない！";

// A scale is taken only when it is a number above the tolerance.
bool ScaleAccepted(double scale) {
    // With a tolerance of 1e-6, a scale of 0, a negative scale or NaN is refused and 0.5 is taken.
    return std::isfinite(scale) && scale > s_common.tolerance;
}

// An angle that reaches a full turn after an addition loses one turn.
void AddAngle(double& angle, double delta) {
    angle += delta;
    // Only one turn is taken off: an angle of 5.0 rad turned by 2.0 gives 7.0, then about 0.717. A
    // sum of two turns or more stays above one turn, and a negative sum is left as it is.
    if (angle >= kTwoPi)
        angle -= kTwoPi;
}

void RotScl(double& x, double& y, const EsPoint3& c, double cosA, double sinA, double scale) {
    // Rotates the offset from the centre counter-clockwise by the angle, then scales it. With
    // centre (1,1), point (2,1), angle π/2 and scale 2, the offset (1,0) becomes (0,1) and the
    // point ends at (1,3).
    const double dx = x - c.x;
    const double dy = y - c.y;
    const double rx = cosA * dx - sinA * dy;
    const double ry = cosA * dy + sinA * dx;
    x = c.x + scale * rx;
    y = c.y + scale * ry;
}

}  // namespace

void InitFigureOpCommon(double tolerance) {
    CopyTextBounded(s_common.status, kReadyStatus);
    s_common.tolerance = tolerance;
}

void ResetFigureOpCommon() {
    s_common = FigureOpCommon{};
}

int SetFigureOpError(const char* name, int code, const char* message) {
    // Emptiness is judged from all three fields, so only the first failure after
    // ClearFigureOpError or start-up returns 1; every call still overwrites the record.
    const bool wasEmpty = s_error.name[0] == '\0' && s_error.code == 0 && s_error.message[0] == '\0';
    // A null name or message is stored as empty text.
    CopyTextBounded(s_error.name, name ? name : "");
    s_error.code = code;
    CopyTextBounded(s_error.message, message ? message : "");
    return wasEmpty ? 1 : 0;
}

FigureOpError GetFigureOpError() {
    return s_error;
}

void ClearFigureOpError() {
    s_error = FigureOpError{};
}

int EsElemOffset(ElementRecord* e, double dx, double dy) {
    static const char kName[] = "EsElemOffset";
    // The checks run in this order, so without a set-up common area even a null element reports
    // code 100.
    if (!CommonReady(kName))
        return 0;
    if (!e)
        return Refuse(kName, kBadElement);
    // Only the offsets are checked here; coordinates already in the element are not.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return Refuse(kName, kNotFinite);
    switch (e->type) {
    case ELT_LINE:
    case ELT_ELLIPSE:
    case ELT_ELLIPTIC_ARC:
        // Lines, ellipses and elliptic arcs keep their second point in the same place.
        e->line.x1 += dx;
        e->line.y1 += dy;
        e->line.x2 += dx;
        e->line.y2 += dy;
        return 1;
    case ELT_FIGURE_REF:
        e->ref.x += dx;
        e->ref.y += dy;
        return 1;
    case ELT_POINT:
    case ELT_CIRCLE:
    case ELT_ARC:
        // These three types move one anchor only; the circle and arc radius and the arc angles are
        // untouched.
        e->line.x1 += dx;
        e->line.y1 += dy;
        return 1;
    case ELT_TEXT:
        e->text.x += dx;
        e->text.y += dy;
        return 1;
    default:
        return Refuse(kName, kBadElement);
    }
}

int EsPointRotScl(EsPoint2* point, const EsPoint3* centre, double angle, double scale) {
    static const char kName[] = "EsPointRotScl";
    if (!CommonReady(kName))
        return 0;
    // The scale is checked before the pointers, so a zero scale with a null point reports the
    // scale message. Null pointers and a non-finite angle share the not-a-number message.
    if (!ScaleAccepted(scale))
        return Refuse(kName, kBadScale);
    if (!point || !centre || !std::isfinite(angle))
        return Refuse(kName, kNotFinite);
    RotScl(point->x, point->y, *centre, std::cos(angle), std::sin(angle), scale);
    return 1;
}

int EsElemRotScl(ElementRecord* e, const EsPoint3* centre, double angle, double scale) {
    static const char kName[] = "EsElemRotScl";
    if (!CommonReady(kName))
        return 0;
    if (!ScaleAccepted(scale))
        return Refuse(kName, kBadScale);
    if (!e || !centre || !std::isfinite(angle))
        return Refuse(kName, kNotFinite);
    const EsPoint3& c = *centre;
    // Cosine and sine are computed once and shared by every point of the element.
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    switch (e->type) {
    case ELT_LINE:
    case ELT_ELLIPSE:
        // Both stored point pairs are turned and scaled, so the distance between them grows by the
        // scale.
        RotScl(e->line.x1, e->line.y1, c, cosA, sinA, scale);
        RotScl(e->line.x2, e->line.y2, c, cosA, sinA, scale);
        return 1;
    case ELT_POINT:
        RotScl(e->point.x, e->point.y, c, cosA, sinA, scale);
        return 1;
    case ELT_CIRCLE:
        RotScl(e->circle.cx, e->circle.cy, c, cosA, sinA, scale);
        e->circle.radius *= scale;
        return 1;
    case ELT_ARC:
        RotScl(e->arc.cx, e->arc.cy, c, cosA, sinA, scale);
        e->arc.radius *= scale;
        // Arc and text angles advance by the rotation angle; sizes that have no direction are only
        // multiplied by the scale.
        AddAngle(e->arc.startAngle, angle);
        AddAngle(e->arc.endAngle, angle);
        return 1;
    case ELT_TEXT:
        RotScl(e->text.x, e->text.y, c, cosA, sinA, scale);
        AddAngle(e->text.angle, angle);
        e->text.width *= scale;
        e->text.lineHeight *= scale;
        e->text.height *= scale;
        e->text.spacing *= scale;
        return 1;
    case ELT_ELLIPTIC_ARC:
        RotScl(e->earc.cx, e->earc.cy, c, cosA, sinA, scale);
        // The elliptic arc turns both its centre and its axis point, so the axis direction and
        // length follow; its angles advance as an arc's do.
        RotScl(e->earc.ax, e->earc.ay, c, cosA, sinA, scale);
        AddAngle(e->earc.startAngle, angle);
        AddAngle(e->earc.endAngle, angle);
        return 1;
    case ELT_FIGURE_REF:
        RotScl(e->ref.x, e->ref.y, c, cosA, sinA, scale);
        // d41 is multiplied by the scale along with the reference's own scale.
        e->ref.scale *= scale;
        e->ref.d41 *= scale;
        AddAngle(e->ref.angle, angle);
        return 1;
    default:
        return Refuse(kName, kBadElement);
    }
}

int EsCAL2DPP(const EsPoint2* p1, const EsPoint2* p2, double* distance) {
    static const char kName[] = "EsCAL2DPP";
    // The output is zeroed before any check, so a refused call leaves 0 there rather than the
    // caller's value.
    if (distance)
        *distance = 0.0;
    if (!CommonReady(kName))
        return 0;
    if (!p1 || !p2 || !distance)
        return Refuse(kName, kNotFinite);
    // std::hypot avoids overflow when squaring, but it still gives infinity or NaN for infinite or
    // NaN coordinates, and those are refused.
    const double d = std::hypot(p1->x - p2->x, p1->y - p2->y);
    if (!std::isfinite(d))
        return Refuse(kName, kNotFinite);
    // Points closer than the tolerance count as the same; (0,0) and (3,4) give 5, which is stored.
    if (d <= s_common.tolerance)
        return Refuse(kName, kSamePoints);
    *distance = d;
    return 1;
}
