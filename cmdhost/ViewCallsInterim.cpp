// Interim: the command-host services that the drawing views call, until they
// arrive in their own sources (each definition here is weak and gives way to
// the real one): no link elements and no command on a read-only drawing.
#include <windows.h>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/TagServices.h"
#include "view/ViewList.h"

#define KV_INTERIM __attribute__((weak))

KV_INTERIM int HitTestLinkElement(HWND, double, double, double, int) { return 0; }
// Without the command table's list: nothing is allowed on a read-only drawing.
KV_INTERIM int IsCmdAllowed(int) {
    PDBINFO* r = GetViewInfo(GetActiveView());
    return r && r->openMode != 0 ? 0 : 1;
}
