#include "pbox/LineEndList.h"

#include "core/SysParam.h"

int LineEndListPosFromType(int t) {
    if (t < 0 || t >= 16) return 0;
    int below = 0;
    for (int i = 0; i < t; ++i)
        if (g_lineEndEnabled[i]) ++below;
    return g_lineEndEnabled[t] ? below : below - 1;
}

int LineEndTypeFromListPos(int n) {
    int count = 0;
    for (int i = 0; i < 16; ++i)
        if (g_lineEndEnabled[i] && ++count == n + 1) return i;
    return 0;
}
