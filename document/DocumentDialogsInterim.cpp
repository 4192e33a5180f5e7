// Interim: the page dialogs and the paste road of the drawing documents, until
// they land: each reports that nothing was done. The paste road is in PlacementDb.cpp.
#include "document/DocumentServices.h"

// Interim until the page dialogs land: no external reference is added, and
// the caller stops at the first file.
int AddExternalReference(const char*) { return 0; }
int AppendPagesDialog() { return 0; }
int EditPagesDialog() { return 0; }
