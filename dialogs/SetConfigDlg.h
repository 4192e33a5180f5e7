#pragma once
// The settings property sheet.
// Interim: the sheet is not built yet; running it shows nothing and ends as cancelled.
#include <windows.h>

class CSetConfigDlg {
public:
    explicit CSetConfigDlg(const char* title) : m_title(title) {}
    // Runs the sheet modally over the owner; IDOK when the user confirmed.
    INT_PTR DoModal(HWND) { return IDCANCEL; }

private:
    const char* m_title;
};
