// Interim: the undo switches the executor resets after every command, until the undo services
// bring them with their readers.
#include "cmdhost/UndoServices.h"

int g_undoEnabled = 1;
int g_undoPassSuspended = 0;
