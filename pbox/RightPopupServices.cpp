#include "pbox/RightPopupServices.h"

// Interim: the service of CWM_STACK_CLEAR is not built yet; it refuses the request.
LRESULT ClearStackCommands(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_STACK_ENABLE is not built yet; it refuses the request.
LRESULT EnableStackCommands(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_STACK_ADD is not built yet; it refuses the request.
LRESULT AddStackCommand(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_POPUP_MODE is not built yet; it refuses the request.
LRESULT SetRightClickEnter(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_POPUP_SET_VALUE is not built yet; it refuses the request.
LRESULT SetRightPopupHideFlags(HWND, WPARAM, LPARAM)
{
    return 0;
}

int g_rightPopupShown = 0;

// Interim: see RightPopupServices.h.
int ChooseStackCommand(int)
{
    return 0;
}
