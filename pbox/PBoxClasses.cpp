#include "pbox/PBoxClasses.h"

#include <vector>

#include "pbox/PBoxControlClasses.h"
#include "pbox/PBoxTable.h"

// Interim: see the header.
namespace {
std::vector<char> s_popupBuffer;
}  // namespace

HWND g_rightPopupWnd = nullptr;

int RegisterPBoxClasses(HINSTANCE instance)
{
    // Interim: "RPMENU" comes with the right-click popup.
    for (PBox& box : g_pboxTable) {
        box.hostWord = 0;
        for (PBoxItem& item : box.items)
            item.type = PBOX_FREE;
    }
    return RegisterPBoxControlClasses(instance);
}
int RegisterRightPopupClasses(HINSTANCE) { return 1; }
int UnregisterPBoxClasses(HINSTANCE instance)
{
    // Interim: "RPMENU" and "LISTOWNSUBCLASS" come with the right-click popup.
    UnregisterPBoxControlClasses(instance);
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
