#pragma once
// The margin pattern list.
// Interim: the list is not built yet; running it shows nothing and ends as cancelled (2).
#include <windows.h>

class CMarginListDlg {
public:
    // Runs the list modally over the owner: 1 when a pattern was chosen, 2 when cancelled.
    INT_PTR DoModal(HWND owner) { return (void)owner, 2; }
    // The chosen pattern's eight values: landscape top, bottom, left, right, then
    // portrait top, bottom, left, right.
    const double* ResultValues() const { return m_values; }

private:
    double m_values[8] = {};
};
