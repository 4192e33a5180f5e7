// Interim: see pbox/PBoxDropList.h.
#include "pbox/PBoxDropList.h"

HWND g_pboxDropListWnd = nullptr;
HWND g_pboxComboListWnd = nullptr;
