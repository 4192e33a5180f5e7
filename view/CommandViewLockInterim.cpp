// Interim: the command-view lock is not kept yet, so releasing it has nothing to do.
#include "view/ViewInput.h"

int UnlockCommandView() { return 1; }
