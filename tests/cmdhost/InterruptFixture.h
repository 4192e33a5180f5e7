#pragma once
// The host-message chain of the main frame on the stand-in main window, with the
// drawing windows of the MDI fixture: interrupt ids go to RunInterruptCmd as the
// router sends them, host messages to the host interface object and then to the
// interrupt-command object.
#include "common/TestCommon.h"

#include <cstring>
#include <functional>
#include <vector>

#include "cmdhost/CadInterruptCmd.h"
#include "cmdhost/CadSysCmd.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/InterruptCmdRun.h"
#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "view/ViewFixture.h"
#include "view/ViewList.h"

namespace cmdhosttest {

constexpr UINT kRaiseClick = WM_APP + 77;  // the stand-in frame raises a left click
constexpr UINT kRunStep = WM_APP + 78;     // the stand-in frame runs step wParam

// The host-message chain of the frame on the stand-in main window: interrupt ids go
// to RunInterruptCmd as the router sends them, host messages to the host interface
// object and then to the interrupt-command object.
class InterruptFixture : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        viewtest::MdiFixture::SetUp();
        m_main = &testutil::SharedFrame();
        HWND main = m_main->Frame();
        m_sys.SetFrameWindows(main, nullptr, nullptr);
        m_intr.SetCmdBase(main, nullptr, nullptr);
        m_main->handler = [this, main](UINT msg, WPARAM w, LPARAM l, LRESULT& r) {
            if (msg == WM_COMMAND && LOWORD(w) >= 1200 && LOWORD(w) <= 1500) {
                m_lastResult = RunInterruptCmd(main, w, l);
                r = 0;
                return true;
            }
            if (msg == kRunStep) {
                if (w < m_steps.size()) m_steps[w]();
                return true;
            }
            if (msg == kRaiseClick) {
                g_cmdEvent.event = PEV_LDOWN;
                return true;
            }
            // The open road is the stand-in's: it records the path and reports it opened.
            if (msg == CWM_DB_OPEN_FILE) return false;
            if (m_sys.ProcessWindowMessage(main, msg, w, l, r)) return true;
            return m_intr.ProcessWindowMessage(main, msg, w, l, r) != FALSE;
        };
        m_savedParam = g_sysParam;
        g_cmdEvent = CmdEvent{};
        g_cadSystemTestHooks.quietMessageBoxes = false;
    }
    void TearDown() override {
        m_main->handler = nullptr;
        m_steps.clear();
        g_cmdEvent = CmdEvent{};
        g_sysParam = m_savedParam;
        viewtest::MdiFixture::TearDown();
    }

    // Sends the id while a command waits with the mask, then a left click; returns
    // the wait's result. The request's own bytes are filled with a pattern first.
    LRESULT RunDuringWait(int id, INT32 mask, CmdWaitRequest& req, LPARAM lParam = 0) {
        memset(&req, 0x5A, sizeof req);
        g_cmdEvent.event = 0;
        g_cmdEvent.mask = mask;
        m_lastResult = -99;
        HWND main = m_main->Frame();
        PostMessageA(main, WM_COMMAND, id, lParam);
        PostMessageA(main, kRaiseClick, 0, 0);
        const LRESULT r = SendMessageA(main, CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(&req));
        m_main->Pump();
        g_cmdEvent.event = 0;
        return r;
    }
    // Runs the id outside a wait, as the router does.
    int Run(int id, LPARAM lParam = 0) {
        m_lastResult = -99;
        SendMessageA(m_main->Frame(), WM_COMMAND, id, lParam);
        m_main->Pump();
        return m_lastResult;
    }
    // Posts a step that the stand-in frame runs when the message comes up, for
    // example inside a wait.
    void PostStep(std::function<void()> step) {
        m_steps.push_back(std::move(step));
        PostMessageA(m_main->Frame(), kRunStep, m_steps.size() - 1, 0);
    }
    bool BytesIntact(const CmdWaitRequest& req) {
        for (BYTE b : req.moduleBytes)
            if (b != 0x5A) return false;
        return req.snapKinds == 0x5A && req.nReserved == 0x5A5A5A5A;
    }
    RECT FrameRect(HWND view) {
        RECT rc = {};
        GetWindowRect(GetParent(view), &rc);
        return rc;
    }

    testutil::StandInFrame* m_main = nullptr;
    CCadSysCmd m_sys;
    CCadInterruptCmd m_intr;
    int m_lastResult = 0;
    std::vector<std::function<void()>> m_steps;
    SysParam m_savedParam;
};

}  // namespace cmdhosttest
