/*
 * Converts between line-end type numbers (0..15) and positions in a list that holds only the
 * enabled types, by counting enable flags from type 0 upward.
 */
#include "pbox/LineEndList.h"

#include "core/SysParam.h"

int LineEndListPosFromTypeIn(int t, const int* enabled) {
    if (t < 0 || t >= 16) return 0;
    int below = 0;
    for (int i = 0; i < t; ++i)
        if (enabled[i]) ++below;
    // With flags 1, 0, 1 for types 0..2, type 2 gives position 1 and the disabled type 1 gives 0.
    return enabled[t] ? below : below - 1;
}

int LineEndTypeFromListPosIn(int n, const int* enabled) {
    int count = 0;
    for (int i = 0; i < 16; ++i)
        if (enabled[i] && ++count == n + 1) return i;
    return 0;
}

int LineEndListPosFromType(int t) { return LineEndListPosFromTypeIn(t, g_lineEndEnabled); }

int LineEndTypeFromListPos(int n) { return LineEndTypeFromListPosIn(n, g_lineEndEnabled); }
