// Keyboard pre-translation: every key message of the thread passes here before
// it is translated or dispatched, from the main loop and from the command wait
// loop alike.
#include "core/CadSystem.h"

#include <cctype>
#include <cstring>

#include "cmdhost/BasicOperation.h"
#include "panels/MainAccelerator.h"
#include "pbox/PBoxDropList.h"
#include "pbox/PBoxEdit.h"
#include "view/CadStatusBar.h"
#include "view/KeyCursor.h"

namespace {

bool IsModifierDown() {
    return GetAsyncKeyState(VK_SHIFT) < 0 || GetAsyncKeyState(VK_CONTROL) < 0 || GetAsyncKeyState(VK_MENU) < 0;
}

// True for a window where typed digits belong: any edit control (the class
// name holds "edit", as "Edit" and "RichEdit20A" do). Digits typed there are
// left to it; everywhere else (a drawing view, the frame, buttons, lists)
// they go to the prompt bar.
bool IsEditWindow(HWND hWnd) {
    if (!hWnd) return false;
    char name[64] = {};
    if (!GetClassNameA(hWnd, name, sizeof name)) return false;
    for (char* p = name; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return std::strstr(name, "edit") != nullptr;
}

void SendToPromptBar(WPARAM kind, LPARAM value) {
    if (HWND bar = GetStatusBarWnd()) SendMessageA(bar, CWM_STATUS_TEXT, kind, value);
}

}  // namespace

int CCadSystem::PreTranslateKey(HWND hWndMain, MSG* msg, CMainAccelerator* keyTable) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)) return 0;
    if (msg->hwnd && (msg->hwnd == g_pboxDropListWnd || msg->hwnd == g_pboxComboListWnd)) return -1;
    if (msg->hwnd && msg->hwnd == g_pboxEditWnd) return 0;
    if (keyTable && HasStatusBarInput() && keyTable->TranslateNumKey(hWndMain, msg, kNumKeyFlags)) {
        SendToPromptBar(kStatusTyped, 0);
        return 1;
    }
    return msg->message == WM_KEYDOWN ? OnKeyDown(msg) : OnCharKey(msg);
}

int CCadSystem::OnKeyDown(MSG* msg) {
    if (IsModifierDown()) return 0;
    if (IsKeyCursorMode() || IsDirSearchArmed()) {
        UINT id = 0;
        switch (msg->wParam) {
        case VK_LEFT: id = 3003; break;
        case VK_UP: id = 3001; break;
        case VK_RIGHT: id = 3004; break;
        case VK_DOWN: id = 3002; break;
        default: break;
        }
        if (id) {
            if (HWND main = GetMainWnd()) SendMessageA(main, WM_COMMAND, id, 0);
            return 1;
        }
    }
    if (msg->wParam == VK_DECIMAL || msg->wParam == VK_OEM_PERIOD) {
        MSG copy = *msg;
        copy.message = WM_CHAR;
        copy.wParam = '.';
        return OnCharKey(&copy);
    }
    return 0;
}

int CCadSystem::OnCharKey(MSG* msg) {
    const WPARAM ch = msg->wParam;
    const bool digit = ch == '-' || (ch >= '0' && ch <= '9');
    if (!digit && ch != '.') return 0;
    if (IsEditWindow(msg->hwnd)) return 0;
    if (ch == '.' && !HasStatusBarInput()) return 0;
    SendToPromptBar(kStatusTyped, static_cast<LPARAM>(ch));
    return 1;
}

int CCadSystem::TranslateAccel(HWND hWnd, HACCEL hAccel, MSG* msg) {
    if (!msg || !hAccel) return 0;
    if (msg->hwnd && msg->hwnd == g_pboxEditWnd) return 0;
    return TranslateAcceleratorA(hWnd, hAccel, msg);
}
