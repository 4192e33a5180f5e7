#include "cmdhost/TempDbService.h"

// Interim: the service of CWM_TEMP_DB is not built yet; it refuses the request.
LRESULT ServeTempDb(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_TEMP_DB is not built yet; it refuses the request.
LRESULT ServeGetTempDb(HWND, WPARAM, LPARAM)
{
    return 0;
}
