#include "cmdhost/PageServices.h"

// Interim: page sub-function CWM_PAGE_GET_CURRENT is not built yet; it refuses the request.
LRESULT ServePageGetCurrent(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_SET_CURRENT is not built yet; it refuses the request.
LRESULT ServePageSetCurrent(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_STATE is not built yet; it refuses the request.
LRESULT ServePageGetState(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_SET_STATE is not built yet; it refuses the request.
LRESULT ServePageSetState(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_CHECK is not built yet; it refuses the request.
LRESULT ServePageCheck(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_ADD is not built yet; it refuses the request.
LRESULT ServePageAdd(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_LAYER_INFO is not built yet; it refuses the request.
LRESULT ServePageGetLayerInfo(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_SET_LAYER_INFO is not built yet; it refuses the request.
LRESULT ServePageSetLayerInfo(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_INFO is not built yet; it refuses the request.
LRESULT ServePageGetInfo(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_SET_INFO is not built yet; it refuses the request.
LRESULT ServePageSetInfo(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_MODE_PAGE is not built yet; it refuses the request.
LRESULT ServePageModePage(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_MODE_MODEL is not built yet; it refuses the request.
LRESULT ServePageModeModel(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_MARK_PAGE is not built yet; it refuses the request.
LRESULT ServePageMarkPage(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_LEVEL is not built yet; it refuses the request.
LRESULT ServePageGetLevel(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_DOWN_NEXT is not built yet; it refuses the request.
LRESULT ServePageGetDownNext(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_ZOOM_ELEMENT is not built yet; it refuses the request.
LRESULT ServePageZoomElement(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_VIEW_MODE is not built yet; it refuses the request.
LRESULT ServePageGetViewMode(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_KIND is not built yet; it refuses the request.
LRESULT ServePageGetKind(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_TRANSFORM is not built yet; it refuses the request.
LRESULT ServePageGetTransform(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_SET_TRANSFORM is not built yet; it refuses the request.
LRESULT ServePageSetTransform(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_VIEW_RECT is not built yet; it refuses the request.
LRESULT ServePageGetViewRect(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_SET_TRANS_FLAG is not built yet; it refuses the request.
LRESULT ServePageSetTransFlag(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_FIND_FRAME is not built yet; it refuses the request.
LRESULT ServePageFindFrame(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_FIELD1 is not built yet; it refuses the request.
LRESULT ServePageGetField1(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_CHECK_VIEW is not built yet; it refuses the request.
LRESULT ServePageCheckView(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_PARAM_COPY is not built yet; it refuses the request.
LRESULT ServePageParamCopy(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_ZOOM_RECT is not built yet; it refuses the request.
LRESULT ServePageZoomRect(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_NEXT is not built yet; it refuses the request.
LRESULT ServePageGetNext(LPARAM)
{
    return 0;
}

// Interim: page sub-function CWM_PAGE_GET_FIELD5 is not built yet; it refuses the request.
LRESULT ServePageGetField5(LPARAM)
{
    return 0;
}
