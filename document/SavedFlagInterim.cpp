// Interim: the flag of the save road until it lands: no drawing was saved.
#include "core/FrameDeps.h"

int g_savedThisSession = 0;
