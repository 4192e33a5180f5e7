#include "cmdhost/GroupServices.h"

// Interim: the service of CWM_DB_MAKE_GROUP is not built yet; it refuses the request.
LRESULT ServeDbMakeGroup(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_ADD_TO_GROUP is not built yet; it refuses the request.
LRESULT ServeDbAddToGroup(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_UNGROUP is not built yet; it refuses the request.
LRESULT ServeDbUngroup(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_GROUP_HEADER is not built yet; it refuses the request.
LRESULT ServeDbGetGroupHeader(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_APPEND_GROUP is not built yet; it refuses the request.
LRESULT ServeDbAppendGroup(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_READ_FIRST_MEMBER is not built yet; it refuses the request.
LRESULT ServeDbReadFirstMember(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_COPY_PARAMS is not built yet; it refuses the request.
LRESULT ServeDbSetCopyParams(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_COPY_MARKED is not built yet; it refuses the request.
LRESULT ServeDbCopyMarked(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_REPLACE_MARKED is not built yet; it refuses the request.
LRESULT ServeDbReplaceMarked(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_COPY_MARKED_EX is not built yet; it refuses the request.
LRESULT ServeDbCopyMarkedEx(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_REPLACE_MARKED_EX is not built yet; it refuses the request.
LRESULT ServeDbReplaceMarkedEx(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_COPY_ELEMENTS is not built yet; it refuses the request.
LRESULT ServeDbCopyElements(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_COPY_ELEMENT is not built yet; it refuses the request.
LRESULT ServeDbCopyElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_READ_NEXT_MEMBER is not built yet; it refuses the request.
LRESULT ServeDbReadNextMember(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_CHANGE_MEMBER is not built yet; it refuses the request.
LRESULT ServeDbChangeMember(HWND, WPARAM, LPARAM)
{
    return 0;
}
