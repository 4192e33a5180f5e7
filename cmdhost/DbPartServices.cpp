#include "cmdhost/DbPartServices.h"

// Interim: the service of CWM_DB_CLEAR_ALL is not built yet; it refuses the request.
LRESULT ServeDbClearAll(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_NEW_WINDOW is not built yet; it refuses the request.
LRESULT ServeDbNewWindow(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_OPEN_FILE is not built yet; it refuses the request.
LRESULT ServeDbOpenFile(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_LOCK_VIEW is not built yet; it refuses the request.
LRESULT ServeLockView(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_UNLOCK_VIEW is not built yet; it refuses the request.
LRESULT ServeUnlockView(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_DRAWING_INFO is not built yet; it refuses the request.
LRESULT ServeDbSetDrawingInfo(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_DRAWING_INFO is not built yet; it refuses the request.
LRESULT ServeDbGetDrawingInfo(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_LAYER_INFO is not built yet; it refuses the request.
LRESULT ServeDbSetLayerInfo(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_LAYER_INFO is not built yet; it refuses the request.
LRESULT ServeDbGetLayerInfo(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_VIEW_DB is not built yet; it refuses the request.
LRESULT ServeDbGetViewDb(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_NEW_WINDOW_DB is not built yet; it refuses the request.
LRESULT ServeDbNewWindowDb(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_RESET_DB is not built yet; it refuses the request.
LRESULT ServeDbResetDb(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_TOLERANCE is not built yet; it refuses the request.
LRESULT ServeDbTolerance(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_USED_LAYERS is not built yet; it refuses the request.
LRESULT ServeDbGetUsedLayers(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_MODIFIED is not built yet; it refuses the request.
LRESULT ServeDbSetModified(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_LAYER_NAME is not built yet; it refuses the request.
LRESULT ServeDbGetLayerName(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_LAYER_NAME is not built yet; it refuses the request.
LRESULT ServeDbSetLayerName(HWND, WPARAM, LPARAM)
{
    return 0;
}
