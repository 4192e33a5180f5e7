// The part of the host interface that serves the page services (CWM_PAGE).
#pragma once

#include "cmdhost/CadCmd.h"

class CCadSysCmdPage : public CCadCmd {
public:
    // Handles the messages of its family; false for any other message or a non-zero map id.
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                              LRESULT& lResult, DWORD dwMsgMapID = 0);
};
