#include "cmdhost/ConfigServices.h"

// Interim: the service of CWM_CFG_READ is not built yet; it refuses the request.
LRESULT ServeCfgRead(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CFG_GET_PATH is not built yet; it refuses the request.
LRESULT ServeCfgGetPath(HWND, WPARAM, LPARAM)
{
    return 0;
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
