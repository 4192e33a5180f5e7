// Interim: no main window until the system object stores it.
#include "core/CadSystem.h"

HWND GetMainWnd() { return nullptr; }
