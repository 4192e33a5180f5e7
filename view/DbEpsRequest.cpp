/*
 * Serves a module's tolerance request by its kind, nMode. Kinds 1 to 4 go either to the drawing's
 * information block or to the global settings words. Kinds 5 to 10 go to shared words through
 * ServeCommonKind. Each read writes through a checked output pointer. Each write takes its value
 * from pt1.x, or from nPage for the integer words.
 */
#include "view/DbEpsRequest.h"

#include <cmath>

#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/Geometry.h"
#include "view/ViewList.h"

namespace {

// Kept only in this file, starting at 1.0e14. It is not passed to the engine and not stored per
// drawing.
double s_thirdTolerance = 1.0e14;

// Writes only after the block is confirmed writable. Callers turn a false result into 0.
template <class T>
bool Out(T* p, T value) {
    if (!IsWritableBlock(p, sizeof(T))) return false;
    *p = value;
    return true;
}

// Kinds 5 to 10, the same in both modes.
int ServeCommonKind(const CmdRequest& r) {
    // Kind 7 returns bZero as the result itself rather than writing it out. Kinds 6 and 8 take
    // their value from nPage. An unknown kind returns 1.
    switch (r.nMode) {
    case 5: return Out(r.pnValue, g_sysParam.iDigit) ? 1 : 0;
    case 6: g_sysParam.iDigit = static_cast<int>(r.nPage); return 1;
    case 7: return g_sysParam.bZero;
    case 8: g_sysParam.bZero = static_cast<int>(r.nPage); return 1;
    case 9: return Out(r.pdValue1, s_thirdTolerance) ? 1 : 0;
    case 10: s_thirdTolerance = r.pt1.x; return 1;
    default: return 1;
    }
}

// The angle tolerance is stored as a cosine and sine pair. Kind 4 sets both from pt1.x, and kind 3
// rebuilds the angle with SafeAtan2.
int ServeDrawingKind(const CmdRequest& r, HWND view, PageInfo* info) {
    switch (r.nMode) {
    case 1: return Out(r.pdValue1, info->lengthEps) ? 1 : 0;
    case 2:
        info->lengthEps = r.pt1.x;
        SetDrawingModified(view);
        return 1;
    case 3: return Out(r.pdValue1, SafeAtan2(info->angleEpsSin, info->angleEpsCos)) ? 1 : 0;
    case 4:
        info->angleEpsCos = std::cos(r.pt1.x);
        info->angleEpsSin = std::sin(r.pt1.x);
        SetDrawingModified(view);
        return 1;
    default: return ServeCommonKind(r);
    }
}

int ServeGlobalKind(const CmdRequest& r) {
    switch (r.nMode) {
    case 1: return Out(r.pdValue1, g_sysParam.dEps) ? 1 : 0;
    case 2:
        g_sysParam.dEps = r.pt1.x;
        // The engine always gets both global tolerances together, whichever one changed.
        MZioSetEps(g_sysParam.dEps, g_sysParam.dEpsAngle);
        return 1;
    case 3: return Out(r.pdValue1, g_sysParam.dEpsAngle) ? 1 : 0;
    case 4:
        g_sysParam.dEpsAngle = r.pt1.x;
        MZioSetEps(g_sysParam.dEps, g_sysParam.dEpsAngle);
        return 1;
    default: return ServeCommonKind(r);
    }
}

}  // namespace

// An unreadable request returns 0. A listed view whose drawing has no information block also
// returns 0; it does not fall back to the global words.
int ServeDbEpsRequest(WPARAM, LPARAM request) {
    const CmdRequest* r = CheckedRecord<CmdRequest>(request);
    if (!r) return 0;
    // Only a listed drawing view selects the drawing's own tolerances; any other window's
    // long 0 is not a view record.
    if (g_sysParam.iEpsMode == 1 && r->hView) {
        if (DrawingDb* db = CheckedViewDb(r->hView)) {
            PageInfo* info = MZioGetDbInfoPtr(0, db);
            return info ? ServeDrawingKind(*r, r->hView, info) : 0;
        }
    }
    return ServeGlobalKind(*r);
}
