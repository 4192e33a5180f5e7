#pragma once
// Where the elements of a page appear: the page's placement in the model
// (pages 1..256), followed by the inverse of the page-0 view transform when
// that is on. Element records exchanged while the engine's transform flag is
// on are in these displayed coordinates; the database keeps raw ones.
#include "engine/db/Geometry.h"

namespace kelvora_engine {

class Database;

struct Affine {
    // x' = a x + b y + e, y' = c x + d y + f
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    bool identity = true;
    Vec2 Apply(Vec2 p) const
    {
        if (identity) return p;
        return {a * p.x + b * p.y + e, c * p.x + d * p.y + f};
    }
    Affine Then(const Affine& next) const;   // next after this
    Affine Inverse() const;
    double Rotation() const;                 // of the x axis, radians
    double Scale() const;                    // length factor (square root of the determinant)
};

// Raw coordinates of the page to displayed ones.
Affine DisplayOf(Database& d, int page);
// True when some page shows its elements elsewhere than where they are stored.
bool AnyDisplayTransform(Database& d);
// Moves every point, length and angle of a record by the transform.
void TransformRecord(ElementRecord& r, const Affine& t);
// Moves primitives (made from raw records) by the transform.
void TransformPrims(std::vector<Prim>& prims, size_t from, const Affine& t);

}  // namespace kelvora_engine
