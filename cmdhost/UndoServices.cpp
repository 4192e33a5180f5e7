#include "cmdhost/UndoServices.h"

// Interim: the service of CWM_SUSPEND_UNDO_PASS is not built yet; it refuses the request.
LRESULT ServeSuspendUndoPass(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_UNDO_PASS is not built yet; it refuses the request.
LRESULT ServeDbUndoPass(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_UNDO is not built yet; it refuses the request.
LRESULT ServeDbUndo(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_REDO is not built yet; it refuses the request.
LRESULT ServeDbRedo(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_SET_UNDO_ENABLE is not built yet; it refuses the request.
LRESULT ServeDbSetUndoEnable(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_DB_CLEAR_UNDO is not built yet; it refuses the request.
LRESULT ServeDbClearUndo(HWND, WPARAM, LPARAM)
{
    return 0;
}
