// Interim: see view/InputPointDlg.h.
#include "view/InputPointDlg.h"

InputPointRecord g_inputPoint = {};

// Opens nothing and leaves the point unchanged, the same result as a cancel.
int RunTempPointDialog(double*) { return 0; }

int RunCoordInputDialog() { return 0; }
