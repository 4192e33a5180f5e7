// The part of the host interface that serves the settings services.
#pragma once

#include "cmdhost/CadCmd.h"

// Carries no data; held by the settings part.
class CCadSysCmdConfigIO {
public:
    virtual ~CCadSysCmdConfigIO() = default;
};

class CCadSysCmdConfig : public CCadCmd {
public:
    // Handles the messages of its family; false for any other message or a non-zero map id.
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                              LRESULT& lResult, DWORD dwMsgMapID = 0);

    CCadSysCmdConfigIO m_io;
};
