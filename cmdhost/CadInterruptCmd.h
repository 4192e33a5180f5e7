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

    // The interrupt wait loop: runs the messages until one event the wait mask
    // accepts arrives and returns its result (0 the command must end, 1 WM_QUIT,
    // else the event bit; PEV_MOUSEMOVE answers PEV_TRACK, PEV_MIDPOINT PEV_GETPOS).
    // The request (a checked CmdWaitRequest) receives the point, the element or
    // layer and the box item.
    LRESULT WaitEvent(UINT uMsg, WPARAM wParam, LPARAM lParam);
};
