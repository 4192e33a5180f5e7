// Interim: the file dialog, the page dialogs and the paste road of the drawing documents, until
// they land: each reports that nothing was done.
#include "document/DocumentServices.h"

int OpenDrawingDialog(HWND, int) { return 0; }
int AppendPagesDialog() { return 0; }
int EditPagesDialog() { return 0; }
int LoadPasteDrawing(HWND, const char*) { return 0; }
