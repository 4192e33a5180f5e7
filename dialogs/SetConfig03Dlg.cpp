/*
 * Shows and stores the undo depth and the two automatic backup triggers, a command count and a
 * time span. OnInitDialog copies the system words into the check boxes and fields. Store reads
 * them back through ReadField, skipping any word whose field is refused, and passes an accepted
 * undo count to the drawing of each view reached from the active view.
 */
#include "dialogs/SetConfig03Dlg.h"

#include <climits>
#include <string>

#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

using namespace setconfig;

namespace {

// Reads a whole-number field; a text that is not one, or does not fit, is
// refused with a message naming the field.
bool ReadField(HWND page, int id, long long lo, long long hi, const char* field, int& value) {
    // Bounds are inclusive, and on refusal value is left as it was, so the caller's default
    // survives.
    if (ParseWholeNumber(ControlText(page, id), lo, hi, value)) return true;
    const std::string text = std::string(field) + "の値が正しくありません。整数を入力してください。";
    ShowPageMessage(page, text.c_str(), "入力チェック", MB_ICONWARNING);
    return false;
}

}  // namespace

LRESULT CSetConfig03Dlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled) {
    const CCadFileBackup& backup = GetCadSystem().m_fileBackup;
    SetCheck(m_hWnd, 1100, g_sysParam.iUndoCount != 0);
    ShowInt(m_hWnd, 1300, g_sysParam.iUndoCount);
    SetCheck(m_hWnd, 1101, backup.bCountBakup != 0);
    ShowInt(m_hWnd, 1301, backup.nBackupCountSpan);
    SetCheck(m_hWnd, 1102, backup.bTimeBackup != 0);
    // The span is kept in seconds and shown in whole minutes: 150 seconds shows as 2.
    ShowInt(m_hWnd, 1302, backup.nBackupTimeSpanSec / 60);
    handled = FALSE;
    return TRUE;
}

void CSetConfig03Dlg::Store() {
    // Undo: a negative count is kept (it leaves the undo buffer alone).
    int undo = 0;
    // An unchecked box stores undo 0 without reading field 1300; a checked box with a refused
    // field changes nothing.
    if (!IsChecked(m_hWnd, 1100) || ReadField(m_hWnd, 1300, INT_MIN, INT_MAX, "UNDO回数", undo)) {
        g_sysParam.iUndoCount = undo;
        for (HWND view = GetActiveView(); view; view = GetNextView(view))
            if (DrawingDb* db = GetViewDb(view)) MZioUndoFgSet(db, undo);
    }

    CCadFileBackup& backup = GetCadSystem().m_fileBackup;
    int count = 0;
    if (ReadField(m_hWnd, 1301, INT_MIN, INT_MAX, "バックアップのコマンド回数", count))
        backup.nBackupCountSpan = count < 0 ? 0 : count;
    backup.bCountBakup = IsChecked(m_hWnd, 1101) ? 1 : 0;
    int minutes = 0;
    // The upper bound INT_MAX / 60 keeps minutes * 60 inside int; 0 or fewer minutes becomes a
    // span of 0.
    if (ReadField(m_hWnd, 1302, INT_MIN, INT_MAX / 60, "バックアップの時間（分）", minutes))
        backup.SetTimeSpan(minutes > 0 ? minutes * 60 : 0);
    backup.bTimeBackup = IsChecked(m_hWnd, 1102) ? 1 : 0;
}
