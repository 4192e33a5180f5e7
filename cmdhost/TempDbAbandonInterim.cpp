// Interim: the temporary database service holds nothing yet, so nothing is freed after a
// trapped fault.
#include "cmdhost/TempDbService.h"

void AbandonTempDb() {}
