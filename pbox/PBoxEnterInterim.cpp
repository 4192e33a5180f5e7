// Interim: the box table's ENTER item state, until the box table lands.
#include "pbox/PBoxServices.h"

int g_pboxHasEnter = 0;
int g_pboxEnterId = 0;
