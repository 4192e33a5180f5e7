// Interim: see cmdhost/CadCmdDisp.h.
#include "cmdhost/CadCmdDisp.h"

int PanView(int) { return 0; }
