#include "dialogs/YesNoServices.h"

// Interim: the service of CWM_ASK_YESNO is not built yet; it refuses the request.
LRESULT AskYesNo(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_ASK_YESNOCANCEL is not built yet; it refuses the request.
LRESULT AskYesNoCancel(HWND, WPARAM, LPARAM)
{
    return 0;
}
