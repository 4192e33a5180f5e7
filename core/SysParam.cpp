// Interim: initial values of the few words the log reads.
#include "core/SysParam.h"

SysParam g_sysParam = {"???", 0, "", 7};
