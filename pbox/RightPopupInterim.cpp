// Interim: the right-click popup of a view is not opened yet (weak: gives way
// to the real one).
#include "pbox/PBoxClasses.h"

__attribute__((weak)) int ShowRightPopup(HWND, LPARAM, int) { return 0; }
