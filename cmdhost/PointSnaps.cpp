/*
 * Snaps a point given in drawing coordinates to a nearby point within GetPickTolerance and writes
 * it to out. Each Snap* returns 1 on a hit, with an optional beep through Found, and 0 otherwise,
 * including when there is no active view. SnapEndPoint first tries fixed sheet points through
 * SnapSheetPoint, then the engine's point search; the other Snap* functions call their engine
 * searches directly with the active view record. SnapCrossPoint replaces the engine's search
 * filter with a fixed one before it searches.
 */
#include "cmdhost/PointSnaps.h"

#include <cstring>
#include <string>

#include "cmdhost/MarkServices.h"
#include "view/Redraw.h"
#include "cmdhost/TempDbService.h"
#include "cmdhost/ElementServices.h"
#include "core/SettingsValues.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/KeyCursor.h"
#include "view/ViewList.h"

namespace {

PDBINFO* ActiveRecord() { return GetViewInfo(GetActiveView()); }

// Turns any non-zero engine result into 1 and beeps on a hit when bBeepFind is set.
int Found(int result)
{
    if (result && g_sysParam.bBeepFind)
        PlayErrorSound(1);
    return result ? 1 : 0;
}

// out is written only when the candidate lies inside the rectangle, so a miss leaves it as it was.
bool Take(const double rect[4], double x, double y, double z, double out[3])
{
    if (!IsInSearchRect(rect, x, y))
        return false;
    out[0] = x;
    out[1] = y;
    out[2] = z;
    return true;
}

}  // namespace

SearchFilter SnapSearchFilter(uint32_t classes)
{
    SearchFilter f;
    // All bytes not set below stay zero.
    std::memset(&f, 0, sizeof f);
    f.kind = 3;
    f.words[0] = classes;
    f.words[1] = 0xFFFFFFFFu;
    f.words[2] = 0xFFFF;
    f.words[3] = 0xFFFFFF;
    f.words[4] = 255;
    f.words[5] = 255;
    return f;
}

bool IsInSearchRect(const double rect[4], double px, double py)
{
    // The rectangle is left, top, right, bottom with top above bottom, and every comparison is
    // strict. With rect {0, 10, 10, 0}, the point (5, 5) is inside but (0, 5) on the edge is not.
    return px > rect[0] && py > rect[3] && py < rect[1] && px < rect[2];
}

int SnapSheetPoint(const double point[3], double out[3])
{
    double rect[4];
    MakeSearchRect(point[0], point[1], GetPickTolerance(), rect);
    // Candidates are tried in a fixed order, and the first one inside wins. The origin comes
    // first, then the rubber-band base, then the paper corners, then the margin corners.
    if (Take(rect, 0.0, 0.0, 0.0, out))
        return 1;
    if (g_sysParam.bLastPosViewFg && g_rubberActive &&
        Take(rect, g_rubberBase.x, g_rubberBase.y, g_rubberBase.z, out))
        return 1;
    PDBINFO* r = ActiveRecord();
    if (!r || !r->pDb)
        return 0;
    PageInfo* info = MZioGetDbInfoPtr(0, r->pDb);
    if (!info)
        return 0;
    const double w = info->drawing.paperWidth;
    const double h = info->drawing.paperHeight;
    const double scale = info->drawing.scale;
    // A scale outside (0, 99999999] counts as 1, which keeps the margin divisions below finite.
    const double k = scale > 0.0 && scale <= 99999999.0 ? scale : 1.0;
    if (g_sysParam.PAPERLINEDSPOFF == 0) {
        const double corners[4][2] = {{w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, -h / 2}};
        for (const auto& c : corners)
            if (Take(rect, c[0], c[1], 0.0, out))
                return 1;
    }
    if (g_paperMargin.color >= 1) {
        const bool landscape = w > h;
        // A margin is divided by the scale; for example, a left margin of 10 at scale 2 puts the
        // corner 5 units inside the left edge. A sheet that is as tall as it is wide uses the
        // second set of margins.
        const double left = (landscape ? g_paperMargin.left : g_paperMargin.left2) / k;
        const double right = (landscape ? g_paperMargin.right : g_paperMargin.right2) / k;
        const double top = (landscape ? g_paperMargin.top : g_paperMargin.top2) / k;
        const double bottom = (landscape ? g_paperMargin.bottom : g_paperMargin.bottom2) / k;
        const double corners[4][2] = {{w / 2 - right, h / 2 - top},
                                      {w / 2 - right, bottom - h / 2},
                                      {left - w / 2, h / 2 - top},
                                      {left - w / 2, bottom - h / 2}};
        for (const auto& c : corners)
            if (Take(rect, c[0], c[1], 0.0, out))
                return 1;
    }
    return 0;
}

int SnapEndPoint(const double point[3], double out[3], ElementMark* mark)
{
    // In key cursor mode the point is copied through unchanged and 0 is returned, with no snap and
    // no beep.
    if (IsKeyCursorMode()) {
        std::memcpy(out, point, 3 * sizeof(double));
        return 0;
    }
    if (SnapSheetPoint(point, out))
        return Found(1);
    PDBINFO* r = ActiveRecord();
    if (!r)
        return 0;
    // The engine gets both the drawing and the temporary database, together with the caller's
    // mark.
    return Found(MZioSerchPoint(point[0], point[1], point[2], out, GetPickTolerance(), r->pDb, GetTempDb(), r,
                                mark));
}

int SnapMidPoint(const double point[3], double out[3], ElementMark* mark)
{
    PDBINFO* r = ActiveRecord();
    if (!r)
        return 0;
    return Found(MZioSerchPoint2(point[0], point[1], point[2], out, GetPickTolerance(), r, g_sysParam.TYUTEN,
                                 mark));
}

int SnapCenterPoint(const double point[3], double out[3], ElementMark* mark)
{
    PDBINFO* r = ActiveRecord();
    if (!r)
        return 0;
    return Found(MZioSerchPoint2_2(point[0], point[1], point[2], out, GetPickTolerance(), r, mark));
}

// The fixed intersection filter stays with the engine until the next host search hands the
// current filter over again.
int SnapCrossPoint(const double point[3], double out[3], ElementMark* mark)
{
    PDBINFO* r = ActiveRecord();
    if (!r)
        return 0;
    // Every class but groups 21 and 22.
    const SearchFilter filter = SnapSearchFilter(557055);
    // The fixed filter is set just before the search that relies on it.
    MZioDbSetSerch(&filter);
    return Found(MZioSerchPoint3(point[0], point[1], point[2], out, GetPickTolerance(), r, mark));
}

int SnapOnLinePoint(const double point[3], double out[3], ElementMark* mark)
{
    PDBINFO* r = ActiveRecord();
    if (!r)
        return 0;
    return Found(MZioSerchPoint4(point[0], point[1], point[2], out, GetPickTolerance(), r, mark));
}
