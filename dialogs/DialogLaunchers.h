#pragma once
// The modal launchers of the small dialogs. Each dialog lives on the launcher's
// stack, runs modally owned by the active window and is gone when it returns.
#include <windows.h>

struct DrawingInfo;

// The new-drawing dialog on a new drawing's record (command 4000) and on the
// active drawing's record (command 4021): 0 (not IDOK) when the user confirmed,
// else -1.
int RunCreateZumenDlg(DrawingInfo* info);
int RunEditZumenDlg(DrawingInfo* info);

// The small settings dialogs: 0 when the user confirmed, else -1.
int RunSetGridDlg();
int RunSetCoordDispDlg();
int RunSetCursorDlg();
int RunSetMarginDlg();

// The version dialog (command 4008): 1 when it ended with OK, else 0.
int RunVersionInfoDlg();
