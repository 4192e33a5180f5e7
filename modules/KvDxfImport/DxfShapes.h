// The records the DXF import passes between its parts: a plane vector, the
// placement of a block copy, one entity in the coordinates of its block (or of
// the drawing) and a block with its base point.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace dxf {

// Colour numbers that stand for the block's or the layer's colour.
constexpr int kByBlock = 0, kByLayer = 256;

struct Vec {
    double x = 0, y = 0;
};

// x' = a x + b y + tx, y' = c x + d y + ty
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec Apply(Vec p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec Dir(Vec v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    // This transform after the inner one.
    Affine Of(const Affine& in) const {
        Affine r;
        r.a = a * in.a + b * in.c;
        r.b = a * in.b + b * in.d;
        r.c = c * in.a + d * in.c;
        r.d = c * in.b + d * in.d;
        const Vec t = Apply({in.tx, in.ty});
        r.tx = t.x;
        r.ty = t.y;
        return r;
    }
    static Affine Move(double x, double y) {
        Affine r;
        r.tx = x;
        r.ty = y;
        return r;
    }
    static Affine Scale(double sx, double sy) {
        Affine r;
        r.a = sx;
        r.d = sy;
        return r;
    }
    static Affine Turn(double angle) {
        Affine r;
        r.a = r.d = std::cos(angle);
        r.c = std::sin(angle);
        r.b = -r.c;
        return r;
    }
};

// One entity in the coordinates of its block (or of the drawing).
struct Shape {
    enum Kind { kLine, kPoint, kConic, kText, kInsert } kind = kLine;
    std::string layer;
    int color = kByLayer;
    bool mirrored = false;  // drawn in an object system whose Z points down
    bool paper = false;     // of a paper space layout: never drawn
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    // conic: centre (x1, y1), conjugate half-axes u and v, parameters t0..t1
    Vec u, v;
    double t0 = 0, t1 = 0;
    bool full = false;
    // text (lower left at x1, y1; code page 932)
    double height = 0, angle = 0, aspect = 1;
    std::string text;
    bool lost = false;  // the text lost characters that code page 932 lacks
    // block reference
    std::string name;  // block name (raw)
    double sx = 1, sy = 1;
    int cols = 1, rows = 1;
    double colSp = 0, rowSp = 0;
    bool dimension = false;  // the block of a dimension sits in drawing coordinates
};

struct Block {
    double bx = 0, by = 0;
    std::vector<Shape> shapes;
};

}  // namespace dxf
