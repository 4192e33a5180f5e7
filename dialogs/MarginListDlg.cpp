/*
 * Runs the margin pattern dialog, whose list box rows are the only working copy of the patterns.
 * LoadRows fills rows from a file through CMargin. Each change (new, delete, import) edits the
 * rows first; SaveRows then rebuilds a CMargin from the row text and writes the data file, and the
 * row edit is undone when that write fails. Rows are parsed back by fixed columns, so the values
 * keep only the two decimals FormatRow shows. m_keepBackup, set by LoadRows, makes the first
 * SaveRows copy the data file to its .bak name before writing.
 */
#include "dialogs/MarginListDlg.h"

#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/MsgText.h"
#include "dialogs/MarginListNewDlg.h"
#include "resources/smalldlgs.h"

namespace {

constexpr int kListId = 1500;
const char kCaption[] = "マージン枠パターン選択";

bool ChooseMarginFile(HWND owner, bool save, std::string& path) {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "マージン ファイル (*.mgn)\0*.mgn\0すべてのファイル (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // An export typed without an extension is a ".mgn", which the import then lists.
    ofn.lpstrDefExt = "mgn";
    // OFN_CREATEPROMPT makes the dialog ask before it accepts a name that does not exist; the
    // overwrite prompt is added only for saving.
    ofn.Flags = OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_ENABLESIZING | OFN_EXPLORER;
    if (save) ofn.Flags |= OFN_OVERWRITEPROMPT;
    if (!(save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn))) return false;
    path = file;
    return true;
}

// The chooser that OnImport and OnExport call; SetFileChooser restores ChooseMarginFile when given
// null.
CMarginListDlg::FileChooser s_chooser = ChooseMarginFile;

std::string ButtonText(HWND dlg, int id) {
    char text[128] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

}  // namespace

CMarginListDlg::CMarginListDlg(const char* dataPath) : CDialogBase<CMarginListDlg>(IDD_MARGIN_LIST) {
    // A temporary CMargin supplies the default data path its constructor builds.
    m_dataPath = dataPath ? std::string(dataPath) : CMargin().m_path;
}

void CMarginListDlg::SetFileChooser(FileChooser chooser) { s_chooser = chooser ? chooser : ChooseMarginFile; }

std::string CMarginListDlg::FormatRow(const CMarginData& pattern) {
    char row[64 + 8 * 32];
    // Example: name "A" with values 5 and 12.5 gives "A" padded to 30 bytes, then "   5.00" and "
    // 12.50". Each value takes seven bytes, so value i starts at byte 31 + 7*i.
    int n = snprintf(row, sizeof row, "%-30s", pattern.m_name.c_str());
    for (double v : pattern.m_values) n += snprintf(row + n, sizeof row - n, " %6.2lf", v);
    return row;
}

void CMarginListDlg::ParseRow(const std::string& row, CMarginData& pattern) {
    // Reverses FormatRow by columns: the name is the first 30 bytes less trailing blanks, and each
    // value is the six bytes at 31 + 7*i. A column past the end of the row stays 0.
    std::string name = row.substr(0, kMarginNameBytes);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    double values[kMarginValues] = {};
    for (int i = 0; i < kMarginValues; ++i) {
        const size_t at = 31 + 7 * static_cast<size_t>(i);
        if (at < row.size()) values[i] = atof(row.substr(at, 6).c_str());
    }
    pattern.Set(name.c_str(), values);
}

void CMarginListDlg::Inform(const std::string& text, const char* caption, UINT icon) const {
    MessageBoxA(m_hWnd, text.c_str(), caption, MB_OK | icon);
}

std::string CMarginListDlg::RowText(int row) const {
    LRESULT length = SendMessageA(m_list, LB_GETTEXTLEN, row, 0);
    // An index outside the list gives LB_ERR and so an empty string.
    if (length == LB_ERR) return std::string();
    std::vector<char> text(static_cast<size_t>(length) + 1);
    SendMessageA(m_list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

int CMarginListDlg::SelectedRow() const { return static_cast<int>(SendMessageA(m_list, LB_GETCURSEL, 0, 0)); }

int CMarginListDlg::LoadRows(const std::string& path) {
    CMargin margin;
    const int result = margin.Load(path.c_str());
    for (const CMarginData& pattern : margin.m_list)
        SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FormatRow(pattern).c_str()));
    std::string text;
    // For -2, Load stops before reading any pattern, so no rows are added and only the header
    // message is shown; for -1 nothing is shown here.
    if (result == -2)
        text = path + "\r\nマージンファイルの1行目が正しくないため、読み込めませんでした。";
    else if (margin.m_refused > 0)
        text = path + "\r\n" + std::to_string(margin.m_refused) + " 行を読み込めませんでした。";
    if (!text.empty()) {
        // Only the data file arms the backup, so the lines a later SaveRows would drop are kept;
        // an imported file is never rewritten.
        if (path == m_dataPath) {
            m_keepBackup = true;
            text += "\r\nこのファイルは最初の変更の前に margin.dat.bak として保存されます。";
        }
        Inform(text, kCaption, MB_ICONWARNING);
    }
    return result;
}

bool CMarginListDlg::SaveRows() {
    if (m_keepBackup) {
        const std::string backup = m_dataPath + ".bak";
        // If the copy fails, the flag stays set and nothing is written, so the next change tries
        // the copy again.
        if (!CopyFileA(m_dataPath.c_str(), backup.c_str(), FALSE)) {
            Inform(backup + "\r\nに保存できなかったため、変更を書き込みませんでした。", kCaption, MB_ICONWARNING);
            return false;
        }
        m_keepBackup = false;
    }
    CMargin margin;
    // The file is rebuilt from the row text alone, so what is written is exactly what the list
    // shows.
    const int count = static_cast<int>(SendMessageA(m_list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        CMarginData pattern;
        ParseRow(RowText(row), pattern);
        margin.m_list.push_back(pattern);
    }
    if (margin.Save(m_dataPath.c_str()) == 0) return true;
    Inform(m_dataPath + "\r\nに書き込めませんでした。", kCaption, MB_ICONWARNING);
    return false;
}

bool CMarginListDlg::ExportRow(int row, const std::string& path) {
    CMargin margin;
    CMarginData pattern;
    ParseRow(RowText(row), pattern);
    margin.m_list.push_back(pattern);
    if (margin.Save(path.c_str()) == 0) return true;
    Inform(path + "\r\nに書き込めませんでした。", kCaption, MB_ICONWARNING);
    return false;
}

// The column headings in the row layout: "横図面" and "縦図面" over their four columns,
// then "登録名称" and "上", "下", "左", "右" over each value.
void CMarginListDlg::ShowHeadings() const {
    // Each value column is seven bytes wide and starts at 31 + 7*i. A single heading sits three
    // bytes into its column; the two group headings sit ten bytes into the first and the fifth
    // column (28 = 4 * 7).
    std::string groups(31 + 7 * kMarginValues, ' '), columns = groups;
    auto put = [](std::string& line, size_t at, const char* text) { line.replace(at, strlen(text), text); };
    put(groups, 31 + 10, "横図面");
    put(groups, 31 + 28 + 10, "縦図面");
    put(columns, 0, "登録名称");
    const char* const names[4] = {"上", "下", "左", "右"};
    for (int i = 0; i < kMarginValues; ++i) put(columns, 31 + 7 * i + 3, names[i % 4]);
    SetDlgItemTextA(m_hWnd, 1601, groups.c_str());
    SetDlgItemTextA(m_hWnd, 1602, columns.c_str());
}

LRESULT CMarginListDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    ShowHeadings();
    m_list = GetDlgItem(m_hWnd, kListId);
    SendMessageA(m_list, LB_SETITEMHEIGHT, 0, 16);
    // A file brought in whole is rewritten in the row form at once; one that
    // held lines the list cannot take waits for the user's first change.
    if (LoadRows(m_dataPath) != -1 && !m_keepBackup) SaveRows();
    return TRUE;
}

LRESULT CMarginListDlg::OnSelect(WORD, WORD, HWND, BOOL&) {
    const int row = SelectedRow();
    if (row < 0) {
        // The caption is the OK button's own text.
        Inform("項目が選択されていません", ButtonText(m_hWnd, IDOK).c_str(), MB_ICONINFORMATION);
        return 0;
    }
    ParseRow(RowText(row), m_result);
    EndDialog(1);
    return 0;
}

LRESULT CMarginListDlg::OnNew(WORD, WORD, HWND, BOOL&) {
    CMarginListNewDlg dlg;
    if (dlg.DoModal(GetActiveWindow()) != IDOK) return 0;
    const LRESULT row =
        SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FormatRow(dlg.m_pattern).c_str()));
    // The new row is taken back when the file could not be written, so the list and the file
    // agree.
    if (!SaveRows() && row >= 0) SendMessageA(m_list, LB_DELETESTRING, row, 0);
    return 0;
}

LRESULT CMarginListDlg::OnDelete(WORD, WORD, HWND, BOOL&) {
    const int row = SelectedRow();
    if (row < 0) {
        Inform(GetMsgText(7420), GetMsgText(7416), MB_ICONINFORMATION);
        return 0;
    }
    if (MessageBoxA(m_hWnd, GetMsgText(7418), GetMsgText(7416), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    const std::string text = RowText(row);
    SendMessageA(m_list, LB_DELETESTRING, row, 0);
    // The deleted row goes back at the same index when writing fails.
    if (!SaveRows()) SendMessageA(m_list, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text.c_str()));
    return 0;
}

LRESULT CMarginListDlg::OnImport(WORD, WORD, HWND, BOOL&) {
    std::string path;
    if (!s_chooser(m_hWnd, false, path)) return 0;
    const int before = static_cast<int>(SendMessageA(m_list, LB_GETCOUNT, 0, 0));
    const int result = LoadRows(path);
    if (result == -1) {
        Inform(path + "\r\nを読み込めませんでした。", kCaption, MB_ICONWARNING);
        return 0;
    }
    int count = static_cast<int>(SendMessageA(m_list, LB_GETCOUNT, 0, 0));
    // Nothing is written when the file added no rows. When writing fails, the rows past the
    // earlier count are removed, starting from the last.
    if (count == before || SaveRows()) return 0;
    while (count > before) SendMessageA(m_list, LB_DELETESTRING, --count, 0);
    return 0;
}

LRESULT CMarginListDlg::OnExport(WORD, WORD, HWND, BOOL&) {
    const int row = SelectedRow();
    if (row < 0) {
        Inform("書き出す項目が選択されていません", ButtonText(m_hWnd, 1004).c_str(), MB_ICONINFORMATION);
        return 0;
    }
    std::string path;
    if (s_chooser(m_hWnd, true, path)) ExportRow(row, path);
    return 0;
}
