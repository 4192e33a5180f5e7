/*
 * These functions set and read the fields of the one EngineState returned by State(). Most setters
 * return the previous value, so a caller can change a setting for a while and then put the old
 * value back.
 */
#include "engine/db/EngineState.h"
#include "engine/EngineDb.h"

#include <cmath>
#include <cstring>

using kelvora_engine::State;

// Positive infinity is stored as 1.0e300, so CoordOk always compares against a finite limit.
void MZioSetMaxCoord(double maxCoord)
{
    // A value that is not a positive finite number keeps the previous limit.
    if (std::isfinite(maxCoord) && maxCoord > 0) State().maxCoord = maxCoord;
    else if (std::isinf(maxCoord) && maxCoord > 0) State().maxCoord = 1.0e300;
}

// Each tolerance is checked on its own. Zero is accepted, and a NaN, infinite or negative value
// leaves only that tolerance unchanged.
void MZioSetEps(double eps, double epsAngle)
{
    if (std::isfinite(eps) && eps >= 0) State().eps = eps;
    if (std::isfinite(epsAngle) && epsAngle >= 0) State().epsAngle = epsAngle;
}

// Any int is stored without a range check.
int MZioSetElementCheckMode(int mode)
{
    int old = State().elementCheckMode;
    State().elementCheckMode = mode;
    return old;
}

// Only the name "iVectFontWidth" is recognised. A null or any other name returns 0 and changes
// nothing.
int MZioSetSettingsDataInt(const char* name, int value)
{
    if (!name) return 0;
    if (std::strcmp(name, "iVectFontWidth") == 0) {
        State().vectFontWidth = value;
        return 1;
    }
    return 0;
}

int TqSetHighlightColor(int color)
{
    int old = State().highlightColor;
    // A color outside 0 to 256 inclusive is ignored, but the old value is still returned.
    if (color >= 0 && color <= 256) State().highlightColor = color;
    return old;
}

// Both fast-access switches always return 1.
int MZioFastAccessOn()
{
    State().fastAccess = 1;
    return 1;
}

int MZioFastAccessOff()
{
    State().fastAccess = 0;
    return 1;
}

// Any nonzero argument is stored as 1.
int MZioSetTransFg(int on)
{
    int old = State().transformFlag;
    State().transformFlag = on ? 1 : 0;
    return old;
}

int TqGetLockLaySearchMode() { return State().lockLayerSearchMode; }

int TqSetLockLaySearchMode(int mode)
{
    int old = State().lockLayerSearchMode;
    State().lockLayerSearchMode = mode ? 1 : 0;
    return old;
}

// The whole filter is copied by value. A null pointer leaves the stored filter as it was and
// returns 0.
int MZioDbSetSerch(const SearchFilter* filter)
{
    if (!filter) return 0;
    State().filter = *filter;
    return 1;
}

int MZioDbGetSerch(SearchFilter* out)
{
    if (!out) return 0;
    *out = State().filter;
    return 1;
}

// The option is stored unchecked and the previous one is returned.
int MZioDbSetSerchOption(int option)
{
    int old = State().searchOption;
    State().searchOption = option;
    return old;
}

int MZioSerchSetGrpFind(int on)
{
    int old = State().groupFind;
    State().groupFind = on ? 1 : 0;
    return old;
}
