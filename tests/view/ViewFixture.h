#pragma once
// A real MDI frame with its client for drawing-window tests; every drawing
// window still open is closed and the view list emptied afterwards.
#include "common/TestCommon.h"

#include <string>

#include "core/CadSystem.h"
#include "core/NewDrawingWindow.h"
#include "core/SysParam.h"
#include "view/CadwinFrame.h"
#include "view/ViewList.h"

namespace viewtest {

inline LRESULT CALLBACK TestFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = GetMDIClientWnd();
    return DefFrameProcA(hWnd, client && GetParent(client) == hWnd ? client : nullptr, msg, wParam, lParam);
}

class MdiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TestFrameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KvTestMdiFrame";
        RegisterClassA(&wc);
        m_frame = CreateWindowA("KvTestMdiFrame", "test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1000,
                                800, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_frame, nullptr);
        CLIENTCREATESTRUCT ccs = {};
        m_client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 960,
                                   720, m_frame, nullptr, wc.hInstance, &ccs);
        ASSERT_NE(m_client, nullptr);
        SetMDIClientWnd(m_client);
        ShowWindow(m_frame, SW_SHOW);
        ClearViewList();
        m_saved = g_sysParam;
        GetCadSystem().m_bMDIMaximized = 0;
    }

    void TearDown() override {
        for (HWND v : g_viewList) {
            PDBINFO* r = GetViewInfo(v);
            if (r) r->modified = 0;
        }
        // Close what the test left open, without questions.
        for (int guard = 0; guard < 300; ++guard) {
            HWND child = reinterpret_cast<HWND>(SendMessageA(m_client, WM_MDIGETACTIVE, 0, 0));
            if (!child) break;
            SendMessageA(child, WM_CLOSE, 0, 0);
            if (IsWindow(child)) SendMessageA(m_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        }
        Pump();
        ClearViewList();
        SetMDIClientWnd(nullptr);
        DestroyWindow(m_frame);
        g_sysParam = m_saved;
    }

    // Runs the posted messages.
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    HWND NewWindow(int flag = 0) { return CreateNewDrawingWindow(m_frame, flag, nullptr, nullptr); }

    static std::string Caption(HWND view) {
        char buf[600] = {};
        GetWindowTextA(GetParent(view), buf, sizeof buf);
        return buf;
    }

    HWND m_frame = nullptr;
    HWND m_client = nullptr;
    SysParam m_saved;
};

}  // namespace viewtest
