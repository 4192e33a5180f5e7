#pragma once
// CMarginListDlg: the list of margin patterns of "margin.dat", one row per
// pattern in a fixed-pitch column layout. The user picks a pattern for the
// caller, adds one (CMarginListNewDlg), deletes one, imports the patterns of a
// margin file or exports one pattern to a ".mgn" file. Every change is written
// to "margin.dat" at once; a file that held lines the list cannot take is kept
// as "margin.dat.bak" before the list first writes it.
#include <windows.h>

#include <string>

#include "dialogs/DialogBase.h"
#include "dialogs/Margin.h"

class CMarginListDlg : public CDialogBase<CMarginListDlg> {
public:
    // Asks the user for a file to read (save false) or to write (save true);
    // false when cancelled.
    using FileChooser = bool (*)(HWND owner, bool save, std::string& path);

    // The list of "margin.dat" in the user settings folder, or of the file given.
    explicit CMarginListDlg(const char* dataPath = nullptr);

    BEGIN_MESSAGE_TABLE(CMarginListDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnSelect)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CMD_ENTRY(1001, OnNew)
        CMD_ENTRY(1000, OnDelete)
        CMD_ENTRY(1003, OnImport)
        CMD_ENTRY(1004, OnExport)
        CHAIN_BASE_ENTRY(CDialogBase<CMarginListDlg>)
    END_MESSAGE_TABLE()

    // The chosen pattern after a result of 1.
    const CMarginData& Result() const { return m_result; }
    // Its eight values: landscape top, bottom, left, right, then portrait.
    const double* ResultValues() const { return m_result.m_values; }

    // "%-30s %6.2lf ..." of the pattern, and back.
    static std::string FormatRow(const CMarginData& pattern);
    static void ParseRow(const std::string& row, CMarginData& pattern);

    // The file dialogs; the common open and save dialogs unless replaced (tests).
    static void SetFileChooser(FileChooser chooser);

protected:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSelect(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnNew(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnDelete(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnImport(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnExport(WORD code, WORD id, HWND ctrl, BOOL& handled);

    // Appends the patterns of the file as rows and tells the user about what it
    // could not take; the load result.
    int LoadRows(const std::string& path);
    // Writes the rows to "margin.dat"; false (after telling the user) when it could not.
    bool SaveRows();
    bool ExportRow(int row, const std::string& path);
    std::string RowText(int row) const;
    int SelectedRow() const;
    void ShowHeadings() const;
    void Inform(const std::string& text, const char* caption, UINT icon) const;

    HWND m_list = nullptr;
    std::string m_dataPath;
    bool m_keepBackup = false;  // "margin.dat" held what the list cannot take
    CMarginData m_result;
};
