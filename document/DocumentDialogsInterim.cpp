// Interim: the file dialog of the drawing documents, until it lands: it reports that nothing
// was done. The paste road is in PlacementDb.cpp.
#include "document/DocumentServices.h"

int OpenDrawingDialog(HWND, int) { return 0; }
