/*
 * Turns the cursor point of a wait into a snapped input point. ResolveSnapPoint reads the cursor,
 * builds a candidate mark and runs the chain. The chain tries end point and intersection (the
 * nearer wins), then a raster point, circle centre, midpoint and point on a line, and falls back
 * to the free cursor point when that kind is allowed. Each success goes through Accept, which
 * writes the point into the request, moves the rubber band, converts the point to input
 * coordinates, destroys the mark and returns PEV_GETPOS. SnapAtCursor wraps one search for the
 * hover and restores the beep, temporary-point and lock-layer settings afterwards.
 */
#include "cmdhost/SnapChain.h"

#include <cmath>
#include <cstring>

#include "view/ViewGrid.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/PointSnaps.h"
#include "core/Log.h"
#include "core/SysParam.h"
#include "document/RasterSnap.h"
#include "engine/EngineDb.h"
#include "pbox/PBoxEdit.h"
#include "view/InputPointDlg.h"
#include "view/InputScaleWnd.h"
#include "view/KeyCursor.h"
#include "view/LoupeWnd.h"
#include "view/Redraw.h"
#include "view/SnapWin.h"
#include "view/ViewList.h"

namespace {

// Labels of the snap window.
enum SnapLabel : int { LABEL_NONE = 0, LABEL_END = 1, LABEL_CROSS = 2, LABEL_ON_LINE = 3, LABEL_MID = 4,
                       LABEL_CENTRE = 5 };

// Planar distance only; z plays no part when end and cross candidates are compared.
double Distance(const double a[3], const CmdPoint3& b) { return std::hypot(a[0] - b.x, a[1] - b.y); }

// Takes a point the chain found: rubber band, temporary point, log, conversion, label.
int Accept(CmdWaitRequest* request, const double found[3], ElementMark* mark, const char* logName, int label,
           const SnapChainOptions& options, bool tempDialog)
{
    request->pt.x = found[0];
    request->pt.y = found[1];
    request->pt.z = found[2];
    if (options.moveRubber)
        MoveRubberBand(request->pt);
    // Clearing the loupe-click flag sends the next cursor read back to the grid or plain cursor
    // point.
    g_keyClick = 0;
    if (tempDialog && g_cmdEvent.tempPointMode)
        RunTempPointDialog(&request->pt.x);
    WriteLog(0, "[◇ event    ] : GETPOS %s (%g,%g)", logName, request->pt.x, request->pt.y);
    g_cmdEvent.event = 0;
    // The conversion comes after the log line, so the log shows drawing coordinates, not
    // input-scale ones.
    DrawingToInputPoint(&request->pt.x);
    // The mark is destroyed on every success, so a caller must neither use nor destroy it after a
    // nonzero result.
    if (mark)
        MZioDestroyMark(mark);
    if (options.showLabel) {
        if (label == LABEL_NONE)
            g_snapWin.Hide();
        else
            g_snapWin.Show(label, nullptr);
    }
    return PEV_GETPOS;
}

}  // namespace

int EffectiveSnapMask()
{
    int mask = g_sysParam.LMsFg;
    // A mask holding only SNAP_END_OR_CROSS comes back with SNAP_END and SNAP_CROSS set as well.
    if (mask & SNAP_END_OR_CROSS)
        mask |= SNAP_END | SNAP_CROSS;
    return mask;
}

bool IsSnapKindAvailable(int bit, int kinds)
{
    return (EffectiveSnapMask() & bit) && (kinds & bit) && !IsKeyCursorMode();
}

bool ReadWaitCursorPoint(CmdPoint3* pt)
{
    // z starts as the caller's value, and only the pointer and grid reads may change it.
    double x = 0.0, y = 0.0, z = pt->z;
    int ok;
    if (g_keyClick)
        ok = GetPointerDrawPoint(&x, &y, &z);
    else if (g_gridOn)
        ok = GetSnappedCursorDrawPoint(&x, &y, &z);
    else
        ok = GetCursorDrawPoint(&x, &y);
    if (!ok)
        return false;
    pt->x = x;
    pt->y = y;
    pt->z = z;
    return true;
}

void MoveRubberBand(const CmdPoint3& pt)
{
    // The first call erases the band at its old base; only after the base has moved does the
    // second call draw it again.
    DrawRubberBand(0, 0, 0);
    g_rubberActive = 1;
    g_rubberBase.x = pt.x;
    g_rubberBase.y = pt.y;
    g_rubberBase.z = pt.z;
    DrawRubberBand(0, 0, 3);
}

ElementMark* MakeCandidateMark()
{
    DrawingDb* db = GetActiveDb();
    if (!db)
        return nullptr;
    // The global filter is swapped for the snap filter only during the search, then restored and
    // handed back to the engine.
    const SearchFilter saved = g_searchFilter;
    // The candidates: every class but groups 21 and 22 and the rest.
    g_searchFilter = SnapSearchFilter(0xE7FFF);
    MZioSerchSetGrpFind(1);
    ElementMark* mark = nullptr;
    GetElementsNearCursor(&mark);
    MZioSerchSetGrpFind(0);
    g_searchFilter = saved;
    MZioDbSetSerch(&g_searchFilter);
    // With nothing near the cursor, an empty mark of the active drawing is returned instead of
    // null.
    return mark ? mark : MZioCreateMark(db);
}

int RunSnapChain(CmdWaitRequest* request, const CmdPoint3& cursor, ElementMark* mark,
                 const SnapChainOptions& options)
{
    const double p[3] = {cursor.x, cursor.y, cursor.z};
    const int kinds = options.kinds;
    // The combined bit enables both end and cross, while each separate bit enables only its own
    // kind.
    const bool endKind = IsSnapKindAvailable(SNAP_END_OR_CROSS, kinds) || IsSnapKindAvailable(SNAP_END, kinds);
    const bool crossKind = IsSnapKindAvailable(SNAP_END_OR_CROSS, kinds) || IsSnapKindAvailable(SNAP_CROSS, kinds);
    double found[3] = {0.0, 0.0, 0.0};
    if (endKind || crossKind) {
        double end[3] = {0.0, 0.0, 0.0}, cross[3] = {0.0, 0.0, 0.0};
        // Both snaps run on the same mark so the nearer point can be chosen; a null mark skips
        // both.
        const bool e = endKind && mark && SnapEndPoint(p, end, mark);
        const bool c = crossKind && mark && SnapCrossPoint(p, cross, mark);
        // Ties go to the intersection: with cross and end both at distance 2, cross is taken.
        if (c && (!e || Distance(cross, cursor) <= Distance(end, cursor)))
            return Accept(request, cross, mark, "CRS", LABEL_CROSS, options, true);
        if (e)
            return Accept(request, end, mark, "TAN", LABEL_END, options, true);
        // The raster point is tried only when end or cross snapping is enabled and neither of them
        // found a point.
        if (SnapToRasterPoint(GetActiveView(), p, found))
            return Accept(request, found, mark, "RS", LABEL_NONE, options, true);
    }
    if (IsSnapKindAvailable(SNAP_CENTER, kinds) && SnapCenterPoint(p, found, mark))
        return Accept(request, found, mark, "TYU", LABEL_CENTRE, options, true);
    if (mark && IsSnapKindAvailable(SNAP_MIDPOINT, kinds) && SnapMidPoint(p, found, mark))
        return Accept(request, found, mark, "CEN", LABEL_MID, options, true);
    // The on-line snap checks only the settings mask, not kinds or the keyboard cursor, and may
    // receive a null mark.
    if ((g_sysParam.LMsFg & SNAP_ON_LINE) && SnapOnLinePoint(p, found, mark))
        return Accept(request, found, mark, "CEN", LABEL_ON_LINE, options, true);
    // Nothing found: the request and the mark are untouched, and the caller still owns the mark.
    return 0;
}

int TakeFreePoint(CmdWaitRequest* request, const CmdPoint3& cursor, ElementMark* mark,
                  const SnapChainOptions& options, bool tempDialog)
{
    const double p[3] = {cursor.x, cursor.y, cursor.z};
    return Accept(request, p, mark, "ANY", LABEL_NONE, options, tempDialog);
}

int ResolveSnapPoint(CmdWaitRequest* request, int kinds, int showLabel, int moveRubber)
{
    if (!request)
        return 1;
    // Without a cursor point the request is left unchanged and no mark is made.
    if (!ReadWaitCursorPoint(&request->pt))
        return 1;
    // The copy keeps the unsnapped cursor point for the chain while Accept rewrites request->pt.
    const CmdPoint3 cursor = request->pt;
    ElementMark* mark = MakeCandidateMark();
    const SnapChainOptions options = {kinds, showLabel != 0, moveRubber != 0};
    if (RunSnapChain(request, cursor, mark, options))
        return PEV_GETPOS;
    if ((g_sysParam.LMsFg & SNAP_FREE) && (kinds & SNAP_FREE))
        return TakeFreePoint(request, cursor, mark, options, g_sysParam.TEMPOLDMODE == 0);
    // Reached only when no point was taken, so the mark still belongs here.
    if (mark)
        MZioDestroyMark(mark);
    return 1;
}

int SnapAtCursor(double* pointOut, INT_PTR* valueOut, int fromCommand)
{
    // During a parameter-box edit nothing is searched and no output is written.
    if (g_pboxEditActive)
        return 1;
    const int savedBeep = g_sysParam.bBeepFind;
    const int savedTemp = g_cmdEvent.tempPointMode;
    const int savedLock = TqGetLockLaySearchMode();
    if (!fromCommand) {
        g_sysParam.bBeepFind = 0;
        g_cmdEvent.tempPointMode = 0;
    }
    // Lock-layer search is switched on when the wait's event mask asks for it; the previous mode
    // is restored afterwards either way.
    if (static_cast<UINT32>(g_cmdEvent.mask) & PEV_LOCKLAYER)
        TqSetLockLaySearchMode(1);
    CmdWaitRequest request;
    std::memset(&request, 0, sizeof request);
    const int showLabel = fromCommand ? g_sysParam.iSnapShowMode > 0 : 1;
    // 255 asks for every snap kind; the rubber band moves only for a command's request.
    const int result = ResolveSnapPoint(&request, 255, showLabel, fromCommand ? 1 : 0);
    TqSetLockLaySearchMode(savedLock);
    if (!fromCommand) {
        g_sysParam.bBeepFind = savedBeep;
        g_cmdEvent.tempPointMode = savedTemp;
    }
    // Copied whatever the result: the snapped point, the raw cursor point when nothing snapped, or
    // zeros when no cursor point could be read.
    if (pointOut)
        std::memcpy(pointOut, &request.pt, sizeof request.pt);
    if (valueOut)
        *valueOut = request.result;
    return result;
}
