#include "cmdhost/DrawFileServices.h"

#include "cmdhost/RequestCheck.h"
#include "view/InputScaleWnd.h"

// Interim: the service of CWM_ELEMENT_EXTENT is not built yet; it refuses the request.
LRESULT ServeElementExtent(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_SET_ELEMENT_CHECK is not built yet; it refuses the request.
LRESULT ServeSetElementCheck(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_SHEET_FRAME is not built yet; it refuses the request.
LRESULT ServeGetSheetFrame(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_COLOR_TABLE is not built yet; it refuses the request.
LRESULT ServeGetColorTable(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DRAW_TO_WINDOW is not built yet; it refuses the request.
LRESULT ServeDrawToWindow(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DRAW_TO_WINDOW_EX is not built yet; it refuses the request.
LRESULT ServeDrawToWindowEx(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_RECT_TO_PIXELS is not built yet; it refuses the request.
LRESULT ServeViewRectToPixels(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_SAVE_DRAWING is not built yet; it refuses the request.
LRESULT ServeSaveDrawing(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_PATH is not built yet; it refuses the request.
LRESULT ServeViewPath(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_READ_SUBDB_ELEMENT is not built yet; it refuses the request.
LRESULT ServeReadSubdbElement(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_GET_SUBDB_NUMBER is not built yet; it refuses the request.
LRESULT ServeGetSubdbNumber(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_VIEW_OPTION is not built yet; it refuses the request.
LRESULT ServeViewOption(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_FILE_LINK is not built yet; it refuses the request.
LRESULT ServeFileLink(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: of the services of CWM_INPUT_SCALE only the point conversions (functions 7 and 9)
// are passed on; every other function is refused.
LRESULT ServeInputScale(HWND, WPARAM wParam, LPARAM lParam)
{
    double* point = reinterpret_cast<double*>(lParam);
    if ((wParam != 7 && wParam != 9) || !IsWritableBlock(point, 2 * sizeof(double)))
        return 0;
    return wParam == 7 ? ConvertPointToInput(point) : ConvertPointToDrawing(point);
}

// Interim: the service of CWM_DIC_FUNCTION is not built yet; it refuses the request.
LRESULT ServeDicFunction(HWND, WPARAM, LPARAM)
{
    return 0;
}
