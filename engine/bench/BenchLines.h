// The line records both benchmarks draw: a grid of short lines, 1000 a row, 10 units apart,
// in eight colours.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/ElementRecords.h"

inline ElementRecord BenchLineRecord(int i)
{
    ElementRecord r;
    std::memset(&r, 0, sizeof r);
    r.type = ELT_LINE;
    r.style.color = int16_t(1 + i % 8);
    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
    r.line.x1 = x;
    r.line.y1 = y;
    r.line.x2 = x + 7.0;
    r.line.y2 = y + 3.0;
    return r;
}
