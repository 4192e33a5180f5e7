// Interim: the midpoint of the two-point interrupt command, until that command defines it
// (its definition wins over this weak one).
#include "cmdhost/InterruptWait.h"

__attribute__((weak)) CmdPoint3 g_midPoint = {0.0, 0.0, 0.0};
