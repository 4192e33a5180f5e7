#include "cmdhost/MarkServices.h"

// Interim: the service of CWM_SET_GROUP_FIND is not built yet; it refuses the request.
LRESULT ServeSetGroupFind(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_SEARCH_FILTER is not built yet; it refuses the request.
LRESULT ServeDbSetSearchFilter(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_SEARCH_MODE is not built yet; it refuses the request.
LRESULT ServeDbSetSearchMode(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_SEARCH_MODE is not built yet; it refuses the request.
LRESULT ServeDbGetSearchMode(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_CHECK_MARK is not built yet; it refuses the request.
LRESULT ServeDbCheckMark(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_MARK_NUM is not built yet; it refuses the request.
LRESULT ServeDbGetMarkNum(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_CREATE_MARK is not built yet; it refuses the request.
LRESULT ServeDbCreateMark(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_DESTROY_MARK is not built yet; it refuses the request.
LRESULT ServeDbDestroyMark(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_MARK is not built yet; it refuses the request.
LRESULT ServeDbSetMark(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_DEL_MARK is not built yet; it refuses the request.
LRESULT ServeDbDelMark(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_NEXT_MARK is not built yet; it refuses the request.
LRESULT ServeDbGetNextMark(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_HILITE_MARKED is not built yet; it refuses the request.
LRESULT ServeDbHiliteMarked(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_EXT_NEXT_MARK is not built yet; it refuses the request.
LRESULT ServeDbGetExtNextMark(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: see cmdhost/MarkServices.h.
int PickElementAt(ElementRecord** out, double, double)
{
    if (out)
        *out = nullptr;
    return 0;
}
