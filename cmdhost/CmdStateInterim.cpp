// Interim: whether a command runs and the command lines of the command table,
// until the executor and the command table land (this file then goes): no
// module command runs (an interrupt command that collects input counts as
// active) and no command line is defined.
#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostState.h"

int IsCmdActive() { return g_interruptActive ? 1 : 0; }

int GetCmdLine(int, char* out, size_t size) {
    if (out && size) out[0] = '\0';
    return 0;
}
