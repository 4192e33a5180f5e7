#pragma once
// The file-sharing lock of an open drawing file (a read-write, deny-write mmio
// handle held while the drawing is open) and the write probes of the open and
// save roads. The owner argument is not used.
#include "document/CadDatabase.h"

// Takes the lock on the record's path; 1 held (or locking off), 0 refused.
int AcquireShareLock(void* owner, PDBINFO* record);
// Gives the lock up; always 1.
int ReleaseShareLock(void* owner, PDBINFO* record);
// 1 when the record's file could be locked now (probe, closed at once), else 0.
int CheckShareWritable(void* owner, PDBINFO* record);
// 1 when the path may be written: it does not exist yet, or it is a file that
// can be opened for writing with deny-write; 0 for a folder, a file another
// process holds, or a file that cannot be opened for another reason.
int CheckFileWritable(void* owner, const char* path);
