// The host interface object: the main frame offers it every message it does not handle itself.
// It serves its own messages and then asks its parts, in the order wait, database, parameter
// box, page and settings.
#pragma once

#include "cmdhost/CadCmd.h"
#include "cmdhost/CadSysCmdConfig.h"
#include "cmdhost/CadSysCmdDb.h"
#include "cmdhost/CadSysCmdPage.h"
#include "cmdhost/CadSysCmdPbox.h"
#include "cmdhost/CadSysCmdWait.h"

class CCadSysCmd : public CCadCmd {
public:
    CCadSysCmd() = default;
    ~CCadSysCmd() override = default;

    // Stores the frame window, accelerator table and key object into this object and each part.
    void SetFrameWindows(HWND hWndMain, HACCEL hAccel, CMainAccelerator* pKeyTable);

    // Own messages first, then the parts in chain order; true when one of them handled it.
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                              LRESULT& lResult, DWORD dwMsgMapID = 0);

    // The command-enable flag: the router passes command ids 4000-39999 and 1229 only while set.
    int m_bEnabled = 1;
    CCadSysCmdDb m_db;
    CCadSysCmdPbox m_pbox;
    CCadSysCmdPage m_page;
    CCadSysCmdConfig m_config;
    CCadSysCmdWait m_wait;

private:
    BOOL ProcessOwnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
};
