// Interim: whether a command runs and the command lines of the command table,
// until the executor and the command table land (this file then goes): no
// command runs and no command line is defined.
#include "cmdhost/CadAppCmd.h"
#include "cmdhost/CmdExecutor.h"

int IsCmdActive() { return 0; }

int GetCmdLine(int, char* out, size_t size) {
    if (out && size) out[0] = '\0';
    return 0;
}
