/*
 * Test fixture for the engine tests: Db creates a drawing database on construction and deletes it
 * on destruction, and the helpers build zeroed records of one element type with a few fields set.
 * Tests pass the helpers' results to the engine as source records, which the engine copies.
 * ChainLength counts top-level elements by following next pointers from firstElement, so it leaves
 * group members out.
 */
#pragma once
// A created drawing database for engine tests, deleted afterwards.
#include "common/TestCommon.h"
#include "engine/EngineDb.h"

#include <cstring>
#include <memory>

namespace enginetest {

struct Db {
    DrawingDb block{};
    Db()
    {
        // The block is zeroed byte by byte, padding included, before MZioCreateDB fills it in.
        std::memset(&block, 0, sizeof block);
        MZioCreateDB(&block);
    }
    ~Db() { MZioDeleteDB(&block); }
    // Copying is deleted because each copy's destructor would call MZioDeleteDB on the same
    // database.
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    // Taking the address of a Db gives its DrawingDb*, so tests can write &db in engine calls;
    // &db.block reaches the same block.
    DrawingDb* operator&() { return &block; }
    DrawingDb* get() { return &block; }
};

// A zeroed record of a type.
inline ElementRecord Record(ElementType type)
{
    ElementRecord r;
    std::memset(&r, 0, sizeof r);
    r.type = type;
    return r;
}

inline ElementRecord Line(double x1, double y1, double x2, double y2, int layer = 0, int page = 0)
{
    ElementRecord r = Record(ELT_LINE);
    r.layer = int16_t(layer);
    r.page = page;
    r.style.color = 4;
    r.line.x1 = x1;
    r.line.y1 = y1;
    r.line.x2 = x2;
    r.line.y2 = y2;
    return r;
}

inline ElementRecord Circle(double cx, double cy, double radius)
{
    ElementRecord r = Record(ELT_CIRCLE);
    r.style.color = 2;
    r.circle.cx = cx;
    r.circle.cy = cy;
    r.circle.radius = radius;
    r.circle.d81 = 1.0;
    return r;
}

inline ElementRecord Arc(double cx, double cy, double radius, double a0, double a1)
{
    ElementRecord r = Record(ELT_ARC);
    r.style.color = 3;
    r.arc.cx = cx;
    r.arc.cy = cy;
    r.arc.radius = radius;
    r.arc.startAngle = a0;
    r.arc.endAngle = a1;
    return r;
}

inline ElementRecord Point(double x, double y)
{
    ElementRecord r = Record(ELT_POINT);
    r.style.color = 1;
    r.point.x = x;
    r.point.y = y;
    return r;
}

inline ElementRecord Text(double x, double y, const char* s)
{
    ElementRecord r = Record(ELT_TEXT);
    r.text.color = 5;
    r.text.x = x;
    r.text.y = y;
    r.text.height = 3.5;
    r.text.aspect = 1.0;
    // The string pointer is the caller's; the engine copies it when the record is appended.
    r.text.string = s;
    // Copying at most size - 1 bytes leaves the last byte at the zero Record set, so the font name
    // stays terminated.
    std::strncpy(r.text.fontName, "ＭＳ ゴシック", sizeof r.text.fontName - 1);
    return r;
}

// Element count by walking the chain the host walks.
inline int ChainLength(DrawingDb* db)
{
    int n = 0;
    for (ElementRecord* e = db->firstElement; e; e = e->next) ++n;
    return n;
}

}  // namespace enginetest
