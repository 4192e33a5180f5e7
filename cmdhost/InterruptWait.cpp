#include "cmdhost/InterruptWait.h"

// Interim: the interrupt wait loop is not built yet; the wait ends at once as an abort (0).
LRESULT ServeInterruptWait(HWND, WPARAM, LPARAM)
{
    return 0;
}
