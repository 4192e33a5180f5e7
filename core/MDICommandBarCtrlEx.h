#pragma once
// The frame's menu bar: the MDI command bar, which also hands WM_INITMENU to the
// active drawing window first so that it can update its menu state.
#include "platform/MdiCommandBar.h"

class CMDICommandBarCtrlEx : public CMdiCommandBar {
public:
    BEGIN_MESSAGE_TABLE(CMDICommandBarCtrlEx)
        MSG_ENTRY(WM_INITMENU, OnInitMenu)
        CHAIN_BASE_ENTRY(CMdiCommandBar)
    END_MESSAGE_TABLE()

private:
    LRESULT OnInitMenu(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
        HWND frame = GetFrame();
        HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
        HWND active = client ? reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
        if (active) ::SendMessageA(active, uMsg, wParam, lParam);
        handled = FALSE;  // then as usual
        return 0;
    }
};
