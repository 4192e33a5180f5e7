// Interim: see InterruptInputCmds.h.
#include "cmdhost/InterruptInputCmds.h"

int RunInputInterruptCmd(HWND, LPARAM, int) { return 0; }
