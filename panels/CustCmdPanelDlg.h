#pragma once
// The command-menu editor.
// Interim: the editor is not built yet; running it shows nothing and ends as cancelled.
#include <windows.h>

class CCustCmdPanelDlg {
public:
    // Runs the editor modally over the owner; IDOK when the user confirmed.
    INT_PTR DoModal(HWND owner) { return (void)owner, IDCANCEL; }
};
