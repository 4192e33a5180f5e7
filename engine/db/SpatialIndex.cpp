/*
 * Keeps a Boost.Geometry R*-tree (at most 16 entries per node) of element bounding boxes for one
 * Database, plus a map from each indexed element to the box it was stored with. Build loads the
 * whole element chain at once, Insert and Remove keep the tree and the map in step, and Query
 * reports every element whose box meets a rectangle. IndexOf creates and builds the index on first
 * use and returns the same one afterwards.
 */
#include "engine/db/SpatialIndex.h"
#include "engine/db/Database.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace kelvora_engine {

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, ElementRecord*>;

namespace {
// Boxes with a NaN or infinite coordinate are kept out of the tree.
bool Finite(const double b[4])
{
    return std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) && std::isfinite(b[3]);
}
}  // namespace

struct SpatialIndex::Impl {
    bgi::rtree<Value, bgi::rstar<16>> tree;
    // rtree::remove needs the exact stored value, so the box each element went in with is kept
    // here.
    std::unordered_map<ElementRecord*, Box> boxes;
};

SpatialIndex::SpatialIndex() : m(std::make_unique<Impl>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::Build(Database& d)
{
    std::vector<Value> values;
    values.reserve(d.count);
    m->boxes.clear();
    m->boxes.reserve(d.count);
    for (ElementRecord* e = d.first; e; e = e->next) {
        double b[4];
        if (!ElementBounds(d, e, b) || !Finite(b)) continue;
        Box box(Point(b[0], b[1]), Point(b[2], b[3]));
        values.emplace_back(box, e);
        m->boxes.emplace(e, box);
    }
    // Constructing from the whole range bulk-loads the tree in one pass instead of inserting each
    // box.
    m->tree = bgi::rtree<Value, bgi::rstar<16>>(values.begin(), values.end());
}

void SpatialIndex::Insert(Database& d, ElementRecord* e)
{
    double b[4];
    // An element with no finite bounds stays out of the index; a later Remove of it does nothing.
    if (!ElementBounds(d, e, b) || !Finite(b)) return;
    Box box(Point(b[0], b[1]), Point(b[2], b[3]));
    m->tree.insert(Value(box, e));
    m->boxes[e] = box;
}

void SpatialIndex::Remove(ElementRecord* e)
{
    auto it = m->boxes.find(e);
    if (it == m->boxes.end()) return;
    // Removes the exact pair stored by Build or Insert.
    m->tree.remove(Value(it->second, e));
    m->boxes.erase(it);
}

void SpatialIndex::Query(const double box[4], const std::function<void(ElementRecord*)>& f) const
{
    // Takes x min, y min, x max, y max; boxes that only touch the query box count as meeting it.
    Box q(Point(box[0], box[1]), Point(box[2], box[3]));
    for (auto it = m->tree.qbegin(bgi::intersects(q)); it != m->tree.qend(); ++it) f(it->second);
}

size_t SpatialIndex::Size() const { return m->tree.size(); }

SpatialIndex& IndexOf(Database& d)
{
    // Built on first use from the whole chain; later changes must go through Insert and Remove to
    // keep it current.
    if (!d.index) {
        d.index = std::make_unique<SpatialIndex>();
        d.index->Build(d);
    }
    return *d.index;
}

}  // namespace kelvora_engine
