#pragma once
// Process-wide settings of the database library (one UI thread uses them).
#include "engine/ElementRecords.h"

#include <cmath>

namespace kelvora_engine {

struct EngineState {
    double maxCoord = 1.0e100;
    double eps = 1.0e-6;
    double epsAngle = 1.0e-8;
    int elementCheckMode = 1;
    int highlightColor = 2;
    int transformFlag = 1;
    int fastAccess = 0;
    int lockLayerSearchMode = 0;
    int searchOption = 0;
    int groupFind = 0;
    int vectFontWidth = 1;
    SearchFilter filter{};
};

// Inline: every element check reads it.
inline EngineState& State()
{
    static EngineState state;
    return state;
}

// True when a coordinate is a finite number within the maximum coordinate.
inline bool CoordOk(double v)
{
    return std::isfinite(v) && std::fabs(v) <= State().maxCoord;
}

}  // namespace kelvora_engine
