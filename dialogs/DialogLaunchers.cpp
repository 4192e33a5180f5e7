/*
 * Wraps each small dialog in a function that builds it on the stack, runs it modally owned by the
 * active window and turns its end code into a small integer. The drawing dialog answers -1 at once
 * without a record, and the version dialog answers the other way round.
 */
#include "dialogs/DialogLaunchers.h"

#include "dialogs/CreateZumenDlg.h"
#include "dialogs/SetCoordDispDlg.h"
#include "dialogs/SetCursorDlg.h"
#include "dialogs/SetGridDlg.h"
#include "dialogs/SetMarginDlg.h"
#include "dialogs/VersionInfoDlg.h"

namespace {

int RunZumenDlg(DrawingInfo* info, int mode) {
    if (!info) return -1;
    CCreateZumenDlg dlg(info, mode);
    return dlg.DoModal(GetActiveWindow()) == IDOK ? 0 : -1;
}

template <class Dialog>
int RunSettingsDlg() {
    Dialog dlg;
    // 1 is the value of IDOK, so this tests the same end code as RunZumenDlg.
    return dlg.DoModal(GetActiveWindow()) == 1 ? 0 : -1;
}

}  // namespace

int RunCreateZumenDlg(DrawingInfo* info) { return RunZumenDlg(info, CCreateZumenDlg::kCreateMode); }

int RunEditZumenDlg(DrawingInfo* info) { return RunZumenDlg(info, CCreateZumenDlg::kEditMode); }

int RunSetGridDlg() { return RunSettingsDlg<CSetGridDlg>(); }

int RunSetCoordDispDlg() { return RunSettingsDlg<CSetCoordDispDlg>(); }

int RunSetCursorDlg() { return RunSettingsDlg<CSetCursorDlg>(); }

int RunSetMarginDlg() { return RunSettingsDlg<CSetMarginDlg>(); }

int RunVersionInfoDlg() {
    CVersionInfoDlg dlg;
    return dlg.DoModal(GetActiveWindow()) == 1 ? 1 : 0;
}
