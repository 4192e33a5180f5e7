// Interim: the command-view lock is not kept yet: no view is ever locked, and releasing the lock
// has nothing to do.
#include "view/ViewInput.h"

int IsCommandViewLocked() { return 0; }
int UnlockCommandView() { return 1; }
