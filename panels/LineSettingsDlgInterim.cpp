#include "panels/LineSettingsDlg.h"

// Interim: see the header.
INT_PTR CLineSettingsDlg::DoModal(HWND) { return IDCANCEL; }
