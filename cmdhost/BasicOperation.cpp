#include "cmdhost/BasicOperation.h"

// Interim: see the header.
int RunPanelBasicFunction(HWND, WPARAM, LPARAM) { return 0; }
LRESULT HandleAssignedKeyDown(HWND, WPARAM, LPARAM) { return 0; }
