#include "cmdhost/PreviewDb.h"

// Interim: see the header.
int CreatePreviewDbs() { return 1; }
void DeletePreviewDbs() {}
