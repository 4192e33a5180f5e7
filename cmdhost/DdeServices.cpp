#include "cmdhost/DdeServices.h"

// Interim: the service of CWM_DDE_EXECUTE is not built yet; it refuses the request.
LRESULT ServeDdeExecute(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DDE_CONNECT is not built yet; it refuses the request.
LRESULT ServeDdeConnect(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DDE_DISCONNECT is not built yet; it refuses the request.
LRESULT ServeDdeDisconnect(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DDE_TRANSACT is not built yet; it refuses the request.
LRESULT ServeDdeTransact(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DDE_INIT is not built yet; it refuses the request.
LRESULT ServeDdeInit(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DDE_EXIT is not built yet; it refuses the request.
LRESULT ServeDdeExit(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DDE_CONNECT2 is not built yet; it refuses the request.
LRESULT ServeDdeConnect2(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DDE_DISCONNECT2 is not built yet; it refuses the request.
LRESULT ServeDdeDisconnect2(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DDE_TRANSACT2 is not built yet; it refuses the request.
LRESULT ServeDdeTransact2(HWND, WPARAM, LPARAM)
{
    return 0;
}
