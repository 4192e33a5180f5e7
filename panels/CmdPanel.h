#pragma once
// A command panel: pages of command buttons from "CmdPanel.def".
// Interim: an empty panel that keeps its current page number and answers the
// command-state notification; the pages and buttons come with their own issue.
#include "platform/Window.h"

class CCmdPanel : public CMsgWindow {
public:
    void SetCurrPage(int index) { m_nCurrPage = index; }
    int GetCurrPage() const { return m_nCurrPage; }
    // The command last marked as running (CWM_CMD_STATE), 0 when none.
    int m_nRunningCmd = 0;

    BEGIN_MESSAGE_TABLE(CCmdPanel)
        MSG_ENTRY(33769, OnCmdState)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "KvCmdPanel"; }
    HBRUSH GetClassBackground() const override {
        static HBRUSH brush = CreateSolidBrush(RGB(255, 255, 184));
        return brush;
    }

private:
    LRESULT OnCmdState(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
        m_nRunningCmd = lParam ? static_cast<int>(wParam) : 0;
        return 0;
    }
    int m_nCurrPage = 0;
};
