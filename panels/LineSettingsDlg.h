#pragma once
// The line settings dialog: line width and the start and end line ends.
//
// Interim: the dialog comes with its own issue; until then it ends as cancelled
// and leaves its three values as given.
#include <windows.h>

class CLineSettingsDlg {
public:
    int m_width = 0;     // pen-width index 0..15
    int m_startEnd = 0;  // line-end types
    int m_endEnd = 0;
    INT_PTR DoModal(HWND owner);
};
