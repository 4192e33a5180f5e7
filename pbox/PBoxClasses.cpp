#include "pbox/PBoxClasses.h"

#include <vector>

// Interim: see the header.
namespace {
std::vector<char> s_popupBuffer;
HWND s_popupWnd = nullptr;
}  // namespace

int RegisterPBoxClasses(HINSTANCE) { return 1; }
int RegisterLayerPickerClasses(HINSTANCE) { return 1; }
int RegisterColorPickerClasses(HINSTANCE) { return 1; }
int RegisterLineTypePickerClasses(HINSTANCE) { return 1; }
int RegisterPointPickerClasses(HINSTANCE) { return 1; }
int RegisterLineWidthPickerClasses(HINSTANCE) { return 1; }
int RegisterLineStartPickerClasses(HINSTANCE) { return 1; }
int RegisterLineEndPickerClasses(HINSTANCE) { return 1; }
int RegisterRightPopupClasses(HINSTANCE) { return 1; }
int UnregisterPBoxClasses(HINSTANCE) { return 1; }
int UnregisterLayerPickerClasses(HINSTANCE) { return 1; }
int UnregisterColorPickerClasses(HINSTANCE) { return 1; }
int UnregisterLineTypePickerClass(HINSTANCE) { return 1; }
int UnregisterPointPickerClass(HINSTANCE) { return 1; }
int UnregisterLineWidthPickerClass(HINSTANCE) { return 1; }
int UnregisterLineStartPickerClass(HINSTANCE) { return 1; }
int UnregisterLineEndPickerClass(HINSTANCE) { return 1; }
int UnregisterRightPopupClasses(HINSTANCE) { return 1; }

int AllocPopupMenuBuffer() {
    s_popupBuffer.assign(65535, '\0');
    return 1;
}

void FreePopupMenuBuffer() { std::vector<char>().swap(s_popupBuffer); }

int LoadPopupMenuFile(const char*) { return 1; }  // the file is read with the popup itself

int CreateRightPopupWindow(HWND hWndMain, HINSTANCE hInstance) {
    s_popupWnd = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 132, 155, hWndMain, nullptr,
                                 hInstance, nullptr);
    return s_popupWnd ? 1 : 0;
}

int CloseRightPopup() {
    if (!s_popupWnd || !IsWindowVisible(s_popupWnd)) return 0;
    ShowWindow(s_popupWnd, SW_HIDE);
    return 1;
}
