// Interim: the wait loop keeps no saved search mode or overlay list yet, so nothing is left to
// forget after a trapped fault.
#include "cmdhost/CmdWait.h"

void AbandonCmdWait() {}
