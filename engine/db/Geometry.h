#pragma once
// Elements as plain geometry: segments, circular arcs, points and text frames,
// with groups and figure references expanded and transformed.
#include "engine/ElementRecords.h"

#include <vector>

namespace kelvora_engine {

class Database;

struct Vec2 {
    double x = 0, y = 0;
};

struct Prim {
    enum Kind { SEGMENT, ARC, POINT, TEXT } kind = SEGMENT;
    Vec2 a, b;               // SEGMENT ends; TEXT: insertion point in a
    Vec2 c;                  // ARC centre
    double r = 0;            // ARC radius
    double a0 = 0, a1 = 0;   // ARC from a0 counter-clockwise to a1 (radians); full when a1 - a0 >= 2 pi
    bool curve = false;      // SEGMENT that is part of a flattened curve (no end-point snaps inside)
    Vec2 corners[4];         // TEXT frame
    const ElementRecord* source = nullptr;   // the top-level element
    const ElementRecord* element = nullptr;  // the primitive's own record
};

// Placement of figure-reference members.
struct Xform {
    double s = 1, cosA = 1, sinA = 0;
    Vec2 base, ins;
    Vec2 Apply(Vec2 p) const
    {
        double dx = (p.x - base.x) * s, dy = (p.y - base.y) * s;
        return {ins.x + dx * cosA - dy * sinA, ins.y + dx * sinA + dy * cosA};
    }
    double angle() const;
};

constexpr double kPi = 3.14159265358979323846;

void Primitives(const ElementRecord* e, std::vector<Prim>& out, const ElementRecord* source = nullptr);
void TextFrame(const ElementRecord* e, Vec2 corners[4]);
bool PrimBounds(const std::vector<Prim>& prims, double box[4]);
// Does the primitive meet the box (x min, y min, x max, y max)?
bool PrimMeetsBox(const Prim& p, const double box[4]);
// Nearest point of the primitive to q.
Vec2 NearestOn(const Prim& p, Vec2 q);
// Intersections of two primitives.
void Intersect(const Prim& p, const Prim& q, std::vector<Vec2>& out);
bool AngleInArc(double a, double a0, double a1);

}  // namespace kelvora_engine
