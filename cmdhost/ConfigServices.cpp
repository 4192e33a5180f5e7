#include "cmdhost/ConfigServices.h"

#include <string>

#include "cmdhost/HostInterface.h"
#include "core/ProfileAccess.h"
#include "core/StrUtil.h"

// Interim: the service of CWM_CFG_READ is not built yet; it refuses the request.
LRESULT ServeCfgRead(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: only the path of a configured file is given (the rest of the configuration
// services is not built yet): the path under the key in section "CONFIG".
LRESULT ServeCfgGetPath(HWND, WPARAM, LPARAM lParam)
{
    auto* request = reinterpret_cast<CmdConfigRequest*>(lParam);
    if (!request || !request->pszSection || !request->pszKeyOrValue)
        return 0;
    std::string path;
    GetAppProfilePath(path, "CONFIG", request->pszKeyOrValue, "");
    CopyTextBounded(request->pszSection, MAX_PATH, path);
    return 1;
}

// Interim: the service of CWM_CFG_READ_KEYS is not built yet; it refuses the request.
LRESULT ServeCfgReadKeys(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CFG_WRITE is not built yet; it refuses the request.
LRESULT ServeCfgWrite(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CFG_WRITE_CMD is not built yet; it refuses the request.
LRESULT ServeCfgWriteCmd(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CFG_READ_CMD is not built yet; it refuses the request.
LRESULT ServeCfgReadCmd(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CFG_GET_PTNSAVE is not built yet; it refuses the request.
LRESULT ServeCfgGetPtnsave(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CFG_GET_SYSTEM is not built yet; it refuses the request.
LRESULT ServeCfgGetSystem(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CFG_GET_PROFILE is not built yet; it refuses the request.
LRESULT ServeCfgGetProfile(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CFG_WRITE_PROFILE is not built yet; it refuses the request.
LRESULT ServeCfgWriteProfile(HWND, WPARAM, LPARAM)
{
    return 0;
}
