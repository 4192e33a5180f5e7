#pragma once
// A real MDI frame with its client for drawing-window tests; every drawing
// window still open is closed and the view list emptied afterwards.
#include "common/TestCommon.h"

#include <cstring>
#include <string>

#include "core/CadSystem.h"
#include "core/NewDrawingWindow.h"
#include "core/SysParam.h"
#include "document/CadDatabase.h"
#include "engine/EngineDb.h"
#include "view/CadwinFrame.h"
#include "view/ViewList.h"

namespace viewtest {

inline LRESULT CALLBACK TestFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = GetMDIClientWnd();
    return DefFrameProcA(hWnd, client && GetParent(client) == hWnd ? client : nullptr, msg, wParam, lParam);
}

class MdiFixture : public ::testing::Test {
protected:
    // The frame and its client are made once for the test program: a top-level
    // window costs seconds under the X server.
    static void MakeFrame(HWND* frame, HWND* client) {
        static HWND s_frame = nullptr, s_client = nullptr;
        if (!s_frame || !IsWindow(s_frame)) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = TestFrameProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "KvTestMdiFrame";
            RegisterClassA(&wc);
            s_frame = CreateWindowA("KvTestMdiFrame", "test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1000,
                                    800, nullptr, nullptr, wc.hInstance, nullptr);
            CLIENTCREATESTRUCT ccs = {};
            s_client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                       960, 720, s_frame, nullptr, wc.hInstance, &ccs);
            ShowWindow(s_frame, SW_SHOW);
        }
        *frame = s_frame;
        *client = s_client;
    }

    void SetUp() override {
        MakeFrame(&m_frame, &m_client);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_client, nullptr);
        SetMDIClientWnd(m_client);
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
            HWND child = GetWindow(m_client, GW_CHILD);
            if (!child) break;
            SendMessageA(child, WM_CLOSE, 0, 0);
            if (IsWindow(child)) SendMessageA(m_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        }
        Pump();
        ClearViewList();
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

    // Makes view b a further view (number viewNo) of a's drawing, as the new-window service does.
    static void ShareDrawing(HWND a, HWND b, int viewNo = 2) {
        PDBINFO* ra = GetViewInfo(a);
        auto* rb = static_cast<CCadDatabase*>(GetViewInfo(b));
        rb->Release();
        rb->hDbBlock = ra->hDbBlock;
        rb->pDb = ra->pDb;
        rb->drawingId = ra->drawingId;
        ra->shared = rb->shared = 1;
        rb->viewNo = viewNo;
    }

    static std::string Caption(HWND view) {
        char buf[600] = {};
        GetWindowTextA(GetParent(view), buf, sizeof buf);
        return buf;
    }

    HWND m_frame = nullptr;
    HWND m_client = nullptr;
    SysParam m_saved;
};

// The frame with one new drawing window, active: its view and its drawing.
class DrawingFixture : public MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        m_db = GetActiveDb();
        ASSERT_NE(m_db, nullptr);
    }

    // A line of length 10 on the layer of the page, in the colour.
    ElementRecord* AddLine(int layer, int page, int colour = 0) {
        ElementRecord r = {};
        r.type = ELT_LINE;
        r.layer = static_cast<int16_t>(layer);
        r.page = page;
        r.style.color = static_cast<int16_t>(colour);
        r.line.x2 = 10.0;
        return MZioAppendElement(&r, m_db);
    }
    // Names a layer of the page and its group.
    void Name(int page, int layer, const char* name, const char* group = "") {
        MZioSetLayerName(page, layer, name, m_db);
        std::strncpy(MZioGetDbInfoPtr(page, m_db)->layers.groupNames[layer], group, kGroupNameSize - 1);
    }

    HWND m_view = nullptr;
    DrawingDb* m_db = nullptr;
};

}  // namespace viewtest
