// Interim: the file dialog, the page dialogs and the paste road of the drawing documents, until
// they land: each reports that nothing was done. The paste road is in PlacementDb.cpp.
#include "document/DocumentServices.h"

int OpenDrawingDialog(HWND, int) { return 0; }
int AppendPagesDialog() { return 0; }
int EditPagesDialog() { return 0; }
