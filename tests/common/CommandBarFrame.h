#pragma once
// An MDI frame with the command bar on it, as the program's main frame has it, for the tests of
// the bar and its menus.
#include "platform/MdiCommandBar.h"
#include "platform/Window.h"

namespace testutil {

class CommandBarFrame : public CMdiFrameWindow {
public:
    BEGIN_MESSAGE_TABLE(CommandBarFrame)
        MSG_ENTRY(WM_CREATE, OnCreate)
    END_MESSAGE_TABLE()
    CMdiCommandBar m_bar;

protected:
    const char* GetWndClassName() const override { return "KvTestBarFrame"; }
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
        m_bar.Create(m_hWnd);
        CreateMDIClient(nullptr, 0xFF00, 0xE900);
        m_bar.SetMDIClient(m_hWndClient);
        return 0;
    }
};

}  // namespace testutil
