#pragma once
// The prompt bar at the bottom of the main frame.
// Interim: a plain status bar with one pane; the prompt, the typed input and
// the private messages come with the prompt bar's own issue.
#include <windows.h>

class CCadStatusBar {
public:
    HWND Create(HWND parent, const RECT& rect);
    operator HWND() const { return m_hWnd; }
    HWND m_hWnd = nullptr;
};

// 1 while the prompt bar holds typed input.
int HasStatusBarInput();
