// Interim: the element services' per-command words that the executor re-arms and clears, until
// the element services bring them with their readers.
#include "cmdhost/ElementServices.h"

int g_readOnlyMsgArmed = 1;
int g_hiliteColor = 0;
