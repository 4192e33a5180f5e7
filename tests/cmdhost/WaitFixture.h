#pragma once
// A real main frame with one drawing window holding a small drawing, for the tests of the wait
// loop, the snaps, the searches and the temporary database. The view shows one drawing unit per
// pixel; actions run inside a nested wait from a timer, as the user's input would. The element
// records come from the engine tests' fixture (enginetest::Line, enginetest::Circle).
#include "common/TestCommon.h"

#include <cstring>
#include <functional>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "view/Redraw.h"
#include "view/ViewGrid.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/NewDrawingWindow.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "engine/EngineFixture.h"
#include "view/SnapWin.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

namespace waittest {

// The pending actions of a test, run one by one from timer callbacks.
inline std::vector<std::function<void()>>& Actions()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}

inline void CALLBACK RunNextAction(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (Actions().empty())
        return;
    std::function<void()> action = Actions().front();
    Actions().erase(Actions().begin());
    action();
    if (!Actions().empty())
        SetTimer(nullptr, 0, 10, RunNextAction);
}

// Ends a wait that nothing ended, so that a failing test does not hang.
inline void CALLBACK GuardEnd(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    g_cmdEvent.event = PEV_END;
}

class WaitFixture : public ::testing::Test {
protected:
    static CMainFrame* Frame()
    {
        static CMainFrame* s_frame = nullptr;
        if (!s_frame) {
            std::strcpy(g_mainWndClassName, "KvWaitTestFrame");
            g_cadSystemTestHooks.quietMessageBoxes = true;
            s_frame = new CMainFrame();
            RECT rc = {0, 0, 1000, 800};
            s_frame->CreateEx(nullptr, &rc);
            DrainPosted();
        }
        return s_frame;
    }

    // Makes the frame and its status bar the program's main windows again when a stand-in
    // frame of another suite took their place; the second start-up step records both windows
    // first, and a failing recent-command list ends it right after.
    static void BindFrameAsMain(CMainFrame* frame)
    {
        if (GetMainWnd() == frame->m_hWnd && GetStatusBarWnd() == static_cast<HWND>(frame->m_statusBar)) return;
        const auto savedHook = g_cadSystemTestHooks.loadRecentCmdList;
        g_cadSystemTestHooks.loadRecentCmdList = [] { return 0; };
        GetCadSystem().InitMainWindow(frame->m_hWnd, frame->m_statusBar, "");
        g_cadSystemTestHooks.loadRecentCmdList = savedHook;
    }

    // Drops what start-up posted (the start command and the like); the frame still lays out its
    // panes, which names the application panel of docked boxes.
    static void DrainPosted()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER || msg.message == WM_PAINT || msg.message == CWM_RESTORE_LAYOUT) {
                DispatchMessageA(&msg);
            }
        }
    }

    void SetUp() override
    {
        m_savedParams = g_sysParam;
        CMainFrame* frame = Frame();
        ASSERT_NE(frame->m_hWnd, nullptr);
        m_main = frame->m_hWnd;
        BindFrameAsMain(frame);
        SetMDIClientWnd(frame->m_hWndClient);
        ClearViewList();
        m_view = CreateNewDrawingWindow(m_main, 0, nullptr, nullptr);
        ASSERT_NE(m_view, nullptr);
        SendMessageA(frame->m_hWndClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(GetParent(m_view)), 0);
        DrainPosted();
        m_record = GetViewInfo(m_view);
        ASSERT_NE(m_record, nullptr);
        m_db = m_record->pDb;
        ASSERT_NE(m_db, nullptr);
        m_record->curSlot = 0;
        m_record->slot0 = ViewSlot{0.0, 0.0, 1.0};
        // A quiet, plain setting: no grid, no keyboard cursor, no sheet points, label shown.
        g_gridOn = 0;
        GetCadSystem().m_bKeyCursor = 0;
        g_sysParam.PAPERLINEDSPOFF = 1;
        g_sysParam.bLastPosViewFg = 0;
        g_sysParam.bBeepFind = 0;
        g_sysParam.iSnapShowMode = 1;
        g_sysParam.TYUTEN = 2;
        g_sysParam.TEMPOLDMODE = 1;
        g_sysParam.RMOUSE = 0;
        g_cmdEvent = CmdEvent();
        g_cmdVerNew = 0;
        g_rubberActive = 0;
        Actions().clear();
    }

    void TearDown() override
    {
        Actions().clear();
        g_cmdEvent = CmdEvent();
        g_sysParam = m_savedParams;
        HWND client = GetMDIClientWnd();
        for (int guard = 0; guard < 20; ++guard) {
            HWND child = GetWindow(client, GW_CHILD);
            if (!child)
                break;
            if (PDBINFO* r = GetViewInfo(m_view))
                r->modified = 0;
            SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        }
        DrainPosted();
        ClearViewList();
    }

    ElementRecord* Add(const ElementRecord& record) { return MZioAppendElement(&record, m_db); }

    // The client pixel that shows a drawing point.
    POINT PixelOf(double x, double y) const
    {
        RECT rc;
        GetClientRect(m_view, &rc);
        int px = 0, py = 0;
        DrawingToPixel(m_record->slot0, rc.right, rc.bottom, x, y, &px, &py);
        return POINT{px, py};
    }
    // The drawing point of a client pixel.
    void PointOf(POINT px, double* x, double* y) const
    {
        RECT rc;
        GetClientRect(m_view, &rc);
        PixelToDrawing(m_record->slot0, rc.right, rc.bottom, px.x, px.y, x, y);
    }

    // What a view does on a left click at a pixel: the screen cursor is there, the pointer
    // point is recorded and the click event raised.
    void ClickAt(POINT px)
    {
        POINT screen = px;
        ClientToScreen(m_view, &screen);
        SetCursorPos(screen.x, screen.y);
        g_lastMousePt = MousePoint{static_cast<short>(px.x), static_cast<short>(px.y)};
        g_cmdEvent.event = PEV_LDOWN;
    }
    void ClickNear(double x, double y) { ClickAt(PixelOf(x, y)); }

    // Sends the wait request to the main frame, as a module does, with the actions queued to run
    // inside the wait.
    LRESULT Wait(UINT32 mask, CmdWaitRequest* request, std::vector<std::function<void()>> actions)
    {
        g_cmdEvent.mask = static_cast<INT32>(mask);
        Actions() = std::move(actions);
        SetTimer(nullptr, 0, 10, RunNextAction);
        const UINT_PTR guard = SetTimer(nullptr, 0, 5000, GuardEnd);
        const LRESULT result = SendMessageA(m_main, CWM_WAIT_EVENT, 0, reinterpret_cast<LPARAM>(request));
        KillTimer(nullptr, guard);
        return result;
    }

    HWND m_main = nullptr;
    HWND m_view = nullptr;
    PDBINFO* m_record = nullptr;
    DrawingDb* m_db = nullptr;
    SysParam m_savedParams;
};

}  // namespace waittest
