#include "dialogs/DialogLaunchers.h"

#include "core/AboutDlg.h"
#include "dialogs/CreateZumenDlg.h"

namespace {

int RunZumenDlg(DrawingInfo* info, int mode) {
    if (!info) return -1;
    CCreateZumenDlg dlg(info, mode);
    return dlg.DoModal(GetActiveWindow()) == IDOK ? 0 : -1;
}

}  // namespace

int RunCreateZumenDlg(DrawingInfo* info) { return RunZumenDlg(info, CCreateZumenDlg::kCreateMode); }

int RunEditZumenDlg(DrawingInfo* info) { return RunZumenDlg(info, CCreateZumenDlg::kEditMode); }

// Interim: the grid dialog (template 217) comes with the small settings dialogs;
// until then the launcher answers as if the user cancelled.
int RunSetGridDlg() { return -1; }

// Interim: the coordinate-display dialog (template 222) is not built yet; cancelled.
int RunSetCoordDispDlg() { return -1; }

// Interim: the cursor dialog (template 216) is not built yet; cancelled.
int RunSetCursorDlg() { return -1; }

// Interim: the margin dialog (template 215) is not built yet; cancelled.
int RunSetMarginDlg() { return -1; }

int RunVersionInfoDlg() {
    CAboutDlg dlg;
    return dlg.DoModal(GetActiveWindow()) == IDOK ? 1 : 0;
}
