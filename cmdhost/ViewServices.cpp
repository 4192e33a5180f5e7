#include "cmdhost/ViewServices.h"

// Interim: the service of CWM_GET_CUR_ATTR is not built yet; it refuses the request.
LRESULT ServeGetCurAttr(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_SET_CUR_ATTR is not built yet; it refuses the request.
LRESULT ServeSetCurAttr(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_SET_PROMPT is not built yet; it refuses the request.
LRESULT ServeSetPrompt(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_DRAW_ELEMENT is not built yet; it refuses the request.
LRESULT ServeViewDrawElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_DRAW_ELEMENT_EX is not built yet; it refuses the request.
LRESULT ServeViewDrawElementEx(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_REPAINT is not built yet; it refuses the request.
LRESULT ServeViewRepaint(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_FIT_PAPER is not built yet; it refuses the request.
LRESULT ServeViewFitPaper(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_DRAW_MARKED is not built yet; it refuses the request.
LRESULT ServeViewDrawMarked(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_SHOW_ELEMENT_COUNT is not built yet; it refuses the request.
LRESULT ServeShowElementCount(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_ZOOM_RECT is not built yet; it refuses the request.
LRESULT ServeViewZoomRect(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PREVIEW_ADD is not built yet; it refuses the request.
LRESULT ServePreviewAdd(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PREVIEW_DRAW is not built yet; it refuses the request.
LRESULT ServePreviewDraw(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PREVIEW_DRAG is not built yet; it refuses the request.
LRESULT ServePreviewDrag(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_MAXIMIZE_VIEW is not built yet; it refuses the request.
LRESULT ServeMaximizeView(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_MINIMIZE_MAIN is not built yet; it refuses the request.
LRESULT ServeMinimizeMain(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_ACTIVE_DB is not built yet; it refuses the request.
LRESULT ServeGetActiveDb(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_ACTIVATE_VIEW is not built yet; it refuses the request.
LRESULT ServeActivateView(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_QUERY_CUR_ATTR is not built yet; it refuses the request.
LRESULT ServeQueryCurAttr(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_FOCUS_INPUT is not built yet; it refuses the request.
LRESULT ServeFocusInput(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_ELEMENT_COUNT is not built yet; it refuses the request.
LRESULT ServeGetElementCount(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_COLOR is not built yet; it refuses the request.
LRESULT ServeGetColor(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_MESSAGE_TEXT is not built yet; it refuses the request.
LRESULT ServeGetMessageText(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_LAYOUT_TOGGLE is not built yet; it refuses the request.
LRESULT ServeLayoutToggle(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_LAYOUT_SHOW is not built yet; it refuses the request.
LRESULT ServeLayoutShow(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_LAYOUT_HIDE is not built yet; it refuses the request.
LRESULT ServeLayoutHide(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_MAIN_TO_FRONT is not built yet; it refuses the request.
LRESULT ServeMainToFront(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_LOUPE_TOGGLE is not built yet; it refuses the request.
LRESULT ServeLoupeToggle(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_FAST_ACCESS_ON is not built yet; it refuses the request.
LRESULT ServeFastAccessOn(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_FAST_ACCESS_OFF is not built yet; it refuses the request.
LRESULT ServeFastAccessOff(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_SET_LAYOUT_MODE is not built yet; it refuses the request.
LRESULT ServeSetLayoutMode(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_DRAW_MARKED_EX is not built yet; it refuses the request.
LRESULT ServeViewDrawMarkedEx(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_UI_LANGUAGE is not built yet; it refuses the request.
LRESULT ServeGetUiLanguage(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_CLEAR_KEEP_CMD is not built yet; it refuses the request.
LRESULT ServeClearKeepCmd(HWND, WPARAM, LPARAM)
{
    return 0;
}
