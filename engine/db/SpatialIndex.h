#pragma once
// A spatial index over the elements of a drawing's element chain, built on the
// first query and kept up to date afterwards.
#include "engine/ElementRecords.h"

#include <functional>
#include <memory>

namespace kelvora_engine {

class Database;

class SpatialIndex {
public:
    SpatialIndex();
    ~SpatialIndex();
    void Build(Database& d);
    void Insert(Database& d, ElementRecord* e);
    void Remove(ElementRecord* e);
    // Calls f for every element whose bounds meet the box (x min, y min, x max, y max).
    void Query(const double box[4], const std::function<void(ElementRecord*)>& f) const;
    size_t Size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The index of a database, built when it does not exist yet.
SpatialIndex& IndexOf(Database& d);

}  // namespace kelvora_engine
