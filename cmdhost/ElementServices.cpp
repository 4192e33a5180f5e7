#include "cmdhost/ElementServices.h"

// Interim: the service of CWM_HILITE_ELEMENT is not built yet; it refuses the request.
LRESULT ServeHiliteElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_UNHILITE_ELEMENT is not built yet; it refuses the request.
LRESULT ServeUnhiliteElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_UNHILITE_ALL is not built yet; it refuses the request.
LRESULT ServeUnhiliteAll(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_OPEN_BY_NAME is not built yet; it refuses the request.
LRESULT ServeOpenByName(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CLOSE_BY_NAME is not built yet; it refuses the request.
LRESULT ServeCloseByName(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_USER_DATA is not built yet; it refuses the request.
LRESULT ServeGetUserData(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_SET_USER_DATA is not built yet; it refuses the request.
LRESULT ServeSetUserData(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_SET_KEEP_ATTR is not built yet; it refuses the request.
LRESULT ServeSetKeepAttr(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_ADD_ELEMENT is not built yet; it refuses the request.
LRESULT ServeDbAddElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_DELETE_ELEMENT is not built yet; it refuses the request.
LRESULT ServeDbDeleteElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_READ_ELEMENT is not built yet; it refuses the request.
LRESULT ServeDbReadElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_APPEND_ELEMENT is not built yet; it refuses the request.
LRESULT ServeDbAppendElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_CHANGE_ELEMENT is not built yet; it refuses the request.
LRESULT ServeDbChangeElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_DELETE_MARKED is not built yet; it refuses the request.
LRESULT ServeDbDeleteMarked(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_HILITE_COLOR is not built yet; it refuses the request.
LRESULT ServeDbHiliteColor(HWND, WPARAM, LPARAM)
{
    return 0;
}
