#pragma once
// Small numeric services on drawing coordinates (y upwards): point transforms,
// the rotation and scaling of element records, distances, an atan2 that never
// fails, the text of a scale as a fraction, and two accessors of drawing data.
#include <windows.h>
#include <cstddef>

struct DrawingDb;
struct ElementRecord;

// Scale, rotation matrix, base and target points, and the two axis scales.
struct PointTransform {
    double s;
    double m11, m12, m21, m22;
    double bx, by;
    double tx, ty;
    double sx, sy;
};
static_assert(sizeof(PointTransform) == 11 * sizeof(double), "PointTransform is eleven doubles");

// p := s * M * (p - base) + target; returns t.
const PointTransform* TransformPoint(double* x, double* y, const PointTransform* t);
// As TransformPoint, with sx for x and sy for y instead of s.
const PointTransform* AffineTransformPoint(double* x, double* y, const PointTransform* t);
double* ScaleDouble(double* v, const double* k);

// Turns every point of the element by a about (bx, by), scales it by (sx, sy) and moves the
// base onto (tx, ty); lengths scale by sx, angles grow by a. Types without geometry stay as
// they are. Returns 1.
int RotateScaleElement(ElementRecord* e, double a, double sx, double sy, double tx, double ty, double bx,
                       double by);

// Which element types ApplyElementTransform moves.
enum ElementTransformTypes {
    TRANSFORM_DRAWN_TYPES,    // 1 to 7
    TRANSFORM_ALL_TYPES,      // 1 to 7, three-point records (31) and figure references (32)
};
// Moves the points of the element by the affine form of t (sx, sy), multiplies its lengths by
// lengthFactor and adds angle to its angles. False when the type is not one of `types`.
bool ApplyElementTransform(ElementRecord* e, const PointTransform& t, double angle, double lengthFactor,
                           ElementTransformTypes types);

// Distance in the plane; z is ignored.
double PointDistance(double px, double py, double pz, double qx, double qy, double qz);
// 1 when p lies on the segment a-b within 1e-8, else 0.
int IsPointOnSegment(double px, double py, double pz, double ax, double ay, double az, double bx, double by,
                     double bz);
// atan2, 0 for (0, 0) and for a result that is not a number.
double SafeAtan2(double y, double x);

// "1/100" for a scale below 1 that is within 0.001 of a fraction found by
// continued fractions (at most ten steps deep), else "%g" of the scale.
void FormatScaleText(double scale, char* out, size_t size);

// The engine's attachment record of a database (pointer-sized words; the third is the
// memo-data database, 0 when none), 0 for a database not created.
void* GetDbAttachRecord(DrawingDb* db);
// The drawing extent (x, y) of the view's drawing into out; 0 without view record or database.
int GetDrawingPaperSize(HWND view, double* out);
