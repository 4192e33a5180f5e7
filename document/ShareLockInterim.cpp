// Interim: the release of the share lock (the open road will take it).
#include "document/ShareLock.h"

#include <mmsystem.h>

#include "core/Log.h"

int ReleaseShareLock(void*, PDBINFO* r) {
    if (!r) return 1;
    WriteLog(3, "[Share Ctrl  ] :× %s", r->path);
    if (r->shareLockFlag == 1 && r->hShareLock) mmioClose(static_cast<HMMIO>(r->hShareLock), 0);
    r->hShareLock = nullptr;
    r->shareLockFlag = 0;
    return 1;
}
