#include "document/ShareLock.h"

#include <mmsystem.h>

#include <cstring>

#include "core/Log.h"
#include "core/SysParam.h"

namespace {

bool LockablePath(const char* path) { return path && std::strlen(path) >= 3; }

HMMIO OpenDenyWrite(const char* path) {
    return mmioOpenA(const_cast<char*>(path), nullptr, MMIO_READWRITE | MMIO_DENYWRITE | MMIO_ALLOCBUF);
}

}  // namespace

int AcquireShareLock(void*, PDBINFO* r) {
    if (g_sysParam.SHARE != 1 || !r || !LockablePath(r->path)) return 1;
    WriteLog(3, "[Share Ctrl  ] :○ %s", r->path);
    // A lock still held (on this or an older path) is given up first, so that
    // no handle is lost.
    if (r->shareLockFlag == 1 && r->hShareLock) mmioClose(static_cast<HMMIO>(r->hShareLock), 0);
    HMMIO h = OpenDenyWrite(r->path);
    r->hShareLock = h;
    r->shareLockFlag = h ? 1 : 0;
    return h ? 1 : 0;
}

int ReleaseShareLock(void*, PDBINFO* r) {
    if (!r) return 1;
    WriteLog(3, "[Share Ctrl  ] :× %s", r->path);
    if (r->shareLockFlag == 1 && r->hShareLock) mmioClose(static_cast<HMMIO>(r->hShareLock), 0);
    r->hShareLock = nullptr;
    r->shareLockFlag = 0;
    return 1;
}

int CheckShareWritable(void*, PDBINFO* r) {
    if (g_sysParam.SHARE != 1 || !r || !LockablePath(r->path)) return 1;
    HMMIO h = OpenDenyWrite(r->path);
    if (!h) return 0;
    mmioClose(h, 0);
    return 1;
}

int CheckFileWritable(void*, const char* path) {
    if (g_sysParam.WRITECHK != 1 || !LockablePath(path)) return 1;
    // Only a target that does not exist counts as writable without a probe:
    // "access denied" or "in use" must not read as "no such file".
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 1 : 0;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    HMMIO probe = mmioOpenA(const_cast<char*>(path), nullptr, MMIO_READ | MMIO_DENYNONE | MMIO_ALLOCBUF);
    if (!probe) return 0;
    mmioClose(probe, 0);
    HMMIO h = OpenDenyWrite(path);
    if (!h) return 0;
    mmioClose(h, 0);
    return 1;
}
