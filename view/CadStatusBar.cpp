#include "view/CadStatusBar.h"

#include <commctrl.h>

// Interim: see the header.
HWND CCadStatusBar::Create(HWND parent, const RECT& rect) {
    m_hWnd = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP,
                             rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                             reinterpret_cast<HMENU>(UINT_PTR(0xE801)), GetModuleHandleA(nullptr), nullptr);
    return m_hWnd;
}

int HasStatusBarInput() { return 0; }
