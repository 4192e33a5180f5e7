// The part of the host interface that serves waiting for the user's next event.
#pragma once

#include "cmdhost/CadCmd.h"

class CCadSysCmdWait : public CCadCmd {
public:
    // Handles the messages of its family; false for any other message or a non-zero map id.
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                              LRESULT& lResult, DWORD dwMsgMapID = 0);
};
