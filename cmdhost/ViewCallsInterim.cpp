// Interim: the command-host services that the drawing views call, until they
// arrive in their own sources (each definition here is weak and gives way to
// the real one): no temporary database, no hover snap, no link elements and no
// command on a read-only drawing.
#include <windows.h>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/PointSnaps.h"
#include "cmdhost/TagServices.h"
#include "cmdhost/TempDbService.h"
#include "view/ViewList.h"

#define KV_INTERIM __attribute__((weak))

KV_INTERIM DrawingDb* GetTempDb() { return nullptr; }
KV_INTERIM int IsTempDbOfDrawing(DrawingDb*) { return 0; }
KV_INTERIM DrawingDb* GetFirstTempOverlayDb(DrawingDb*) { return nullptr; }
KV_INTERIM DrawingDb* GetNextTempOverlayDb(DrawingDb*) { return nullptr; }
KV_INTERIM int SnapAtCursor(int, int, int) { return 0; }
KV_INTERIM int HitTestLinkElement(HWND, double, double, double, int) { return 0; }
// Without the command table's list: nothing is allowed on a read-only drawing.
KV_INTERIM int IsCmdAllowed(int) {
    PDBINFO* r = GetViewInfo(GetActiveView());
    return r && r->openMode != 0 ? 0 : 1;
}
