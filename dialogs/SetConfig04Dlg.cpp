#include "dialogs/SetConfig04Dlg.h"

#include "core/MsgText.h"
#include "core/SysParam.h"

using namespace setconfig;

namespace {

// One interval: a number above 0 is stored; anything else is refused with the
// grid dialog's message for that axis and the word stays.
void StoreInterval(HWND page, int id, int messageId, double& word) {
    double value = 0.0;
    if (ParseNumber(ControlText(page, id), value) && value > 0.0) {
        word = value;
        return;
    }
    ShowPageMessage(page, GetMsgText(messageId), GetMsgText(7207), MB_ICONWARNING);
}

}  // namespace

LRESULT CSetConfig04Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    ShowDouble(m_hWnd, 1300, g_sysParam.grid[0]);
    ShowDouble(m_hWnd, 1301, g_sysParam.grid[1]);
    handled = FALSE;
    return TRUE;
}

void CSetConfig04Dlg::Store() {
    StoreInterval(m_hWnd, 1300, 7190, g_sysParam.grid[0]);
    StoreInterval(m_hWnd, 1301, 7192, g_sysParam.grid[1]);
}
