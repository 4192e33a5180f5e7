#include "cmdhost/TagServices.h"

// Interim: the service of CWM_TAG_CREATE is not built yet; it refuses the request.
LRESULT ServeTagCreate(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_TAG_LINK_GET is not built yet; it refuses the request.
LRESULT ServeTagLinkGet(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_TAG_COUNT is not built yet; it refuses the request.
LRESULT ServeTagCount(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_TAG_UPDATE is not built yet; it refuses the request.
LRESULT ServeTagUpdate(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_TAG_CLEAR is not built yet; it refuses the request.
LRESULT ServeTagClear(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_FF_TAG is not built yet; it refuses the request.
LRESULT ServeDbFfTag(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_FF_SELECT is not built yet; it refuses the request.
LRESULT ServeDbFfSelect(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_LINK is not built yet; it refuses the request.
LRESULT ServeDbGetLink(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_TAG is not built yet; it refuses the request.
LRESULT ServeDbGetTag(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_TAG is not built yet; it refuses the request.
LRESULT ServeDbSetTag(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_GET_TAG_STRING is not built yet; it refuses the request.
LRESULT ServeDbGetTagString(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_TAG_STRING is not built yet; it refuses the request.
LRESULT ServeDbSetTagString(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: tag records are not built yet: no element carries one.
ElementMark* ReadLinkForInterrupt(const char*, const char*)
{
    return nullptr;
}
