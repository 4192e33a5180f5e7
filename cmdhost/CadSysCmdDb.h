// The part of the host interface that serves the database services.
#pragma once

#include "cmdhost/CadCmd.h"

class CCadSysCmdDb : public CCadCmd {
public:
    // Handles the messages of its family; false for any other message or a non-zero map id.
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                              LRESULT& lResult, DWORD dwMsgMapID = 0);
};
