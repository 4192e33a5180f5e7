#pragma once
// The file-sharing lock of an open drawing file.
// Interim: only the release; taking the lock belongs to the open road.
#include "document/CadDatabase.h"

int ReleaseShareLock(void* owner, PDBINFO* record);
