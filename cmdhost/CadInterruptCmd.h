// The interrupt-command object: last in the frame's chain of host-message handlers. It serves
// the wait request of interrupt commands (CWM_INTERRUPT_WAIT).
#pragma once

#include "cmdhost/CadCmd.h"

class CCadInterruptCmd : public CCadCmd {
public:
    CCadInterruptCmd() = default;
    ~CCadInterruptCmd() override = default;

    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                              LRESULT& lResult, DWORD dwMsgMapID = 0);
};
