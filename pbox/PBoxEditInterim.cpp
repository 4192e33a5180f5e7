// Interim: see pbox/PBoxEdit.h.
#include "pbox/PBoxEdit.h"

HWND g_pboxEditWnd = nullptr;
int g_pboxEditActive = 0;
