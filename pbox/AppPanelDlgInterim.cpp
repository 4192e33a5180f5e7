// Interim: see pbox/AppPanelDlg.h.
#include "pbox/AppPanelDlg.h"

HWND CAppPanelDlg::Create(HWND parent)
{
    // A fixed 239×28 child window, created hidden (no WS_VISIBLE) rather than from the dialog
    // resource.
    RECT rc = {0, 0, 239, 28};
    return CMsgWindow::Create(parent, &rc, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 0);
}
