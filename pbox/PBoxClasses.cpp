#include "pbox/PBoxClasses.h"

#include <vector>

#include "panels/CustCmdPanelList.h"

// Interim: see the header.
namespace {
std::vector<char> s_popupBuffer;
}  // namespace

HWND g_rightPopupWnd = nullptr;

// The command-menu editor's grid is registered first; its result is ignored.
int RegisterPBoxClasses(HINSTANCE instance) {
    RegisterCustCmdPanelList(instance);
    return 1;
}
int RegisterRightPopupClasses(HINSTANCE) { return 1; }
int UnregisterPBoxClasses(HINSTANCE instance) {
    UnregisterCustCmdPanelList(instance);
    return 1;
}
int UnregisterRightPopupClasses(HINSTANCE) { return 1; }

int AllocPopupMenuBuffer() {
    s_popupBuffer.assign(65535, '\0');
    return 1;
}

void FreePopupMenuBuffer() { std::vector<char>().swap(s_popupBuffer); }

int LoadPopupMenuFile(const char*) { return 1; }  // the file is read with the popup itself

int CreateRightPopupWindow(HWND hWndMain, HINSTANCE hInstance) {
    g_rightPopupWnd = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 132, 155, hWndMain, nullptr,
                                 hInstance, nullptr);
    return g_rightPopupWnd ? 1 : 0;
}

int CloseRightPopup() {
    if (!g_rightPopupWnd || !IsWindowVisible(g_rightPopupWnd)) return 0;
    ShowWindow(g_rightPopupWnd, SW_HIDE);
    return 1;
}
