// The shared event record: the drawing views, the loupe and the panels post an
// event bit into it, the wait loops of a command read and clear it.
#include "cmdhost/HostInterface.h"

CmdEvent g_cmdEvent = {};
