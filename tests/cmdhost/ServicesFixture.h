/*
 * Shared base for host-service tests: one main frame is built per suite, and each test gets a
 * fresh MDI client state, a saved copy of g_sysParam and zeroed command-event state. After each
 * test every drawing window is closed and the saved parameters come back. Helpers send host
 * messages to the frame, build line records, add them through the host and close undo steps, as a
 * module would. GuardedTail gives a buffer whose last byte lies right before an inaccessible page.
 */
#pragma once
// A real main frame with drawing windows in its MDI client; the database services are driven by
// host messages sent to the frame, as a command module sends them.
#include "common/TestCommon.h"

#include <cstring>

#include "cmdhost/ElementServices.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/UndoServices.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "core/NewDrawingWindow.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

namespace servicetest {

// `size` writable bytes that end where an inaccessible page begins: what a module's too short
// buffer or unterminated text looks like to the host.
class GuardedTail {
public:
    explicit GuardedTail(size_t size)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        // Two pages are committed and the second is made PAGE_NOACCESS, so any access past the
        // tail faults; with 4096-byte pages and size 10, m_tail is m_pages + 4086, tail[9] is the
        // last usable byte and tail[10] faults.
        m_pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * si.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (m_pages)
            VirtualProtect(m_pages + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &old);
        // If the allocation fails, Get returns null and the caller must check it.
        m_tail = m_pages ? m_pages + si.dwPageSize - size : nullptr;
    }
    ~GuardedTail()
    {
        if (m_pages)
            VirtualFree(m_pages, 0, MEM_RELEASE);
    }
    // Copying is deleted so that two objects never release the same pages.
    GuardedTail(const GuardedTail&) = delete;
    GuardedTail& operator=(const GuardedTail&) = delete;
    char* Get() const { return m_tail; }

private:
    char* m_pages = nullptr;
    char* m_tail = nullptr;
};

class ServicesTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        strcpy(g_mainWndClassName, "KvServicesFrame");
        g_cadSystemTestHooks.quietMessageBoxes = true;
        s_frame = new CMainFrame();
        RECT rc = {0, 0, 1000, 800};
        s_frame->CreateEx(nullptr, &rc);
        ShowWindow(s_frame->m_hWnd, SW_SHOW);
        MSG msg;
        // Pending CWM_RESTORE_LAYOUT messages for the frame are removed undispatched, so they
        // never run inside a test.
        while (PeekMessageA(&msg, s_frame->m_hWnd, CWM_RESTORE_LAYOUT, CWM_RESTORE_LAYOUT, PM_REMOVE)) {
        }
    }
    static void TearDownTestSuite()
    {
        if (s_frame && IsWindow(s_frame->m_hWnd))
            DestroyWindow(s_frame->m_hWnd);
        delete s_frame;
        s_frame = nullptr;
        Pump();
        // The hooks go back to their default-constructed values, undoing the quiet message boxes.
        g_cadSystemTestHooks = CadSystemTestHooks();
        g_mainWndClassName[0] = '\0';
    }

    void SetUp() override
    {
        ASSERT_NE(nullptr, s_frame);
        ASSERT_TRUE(IsWindow(s_frame->m_hWnd));
        SetMDIClientWnd(s_frame->m_hWndClient);
        ClearViewList();
        // The whole parameter block is copied, so a test may change any field; TearDown restores
        // it.
        m_saved = g_sysParam;
        g_sysParam.iUndoCount = 10;
        g_sysParam.LANGUAGE = 0;
        g_readOnlyMsgArmed = 1;
        g_keepElementAttr = 0;
        g_undoEnabled = 1;
        g_undoPassSuspended = 0;
        g_cmdEvent.event = 0;
        g_cmdEvent.mask = 0;
    }

    void TearDown() override
    {
        // Each open drawing is marked unmodified before its window is closed.
        for (HWND v : g_viewList) {
            PDBINFO* r = GetViewInfo(v);
            if (r)
                r->modified = 0;
        }
        HWND client = s_frame->m_hWndClient;
        // Each round closes the first MDI child; if WM_CLOSE leaves it alive, WM_MDIDESTROY
        // destroys it, and the 300-round limit ends the loop if a child never goes away.
        for (int guard = 0; guard < 300; ++guard) {
            HWND child = GetWindow(client, GW_CHILD);
            if (!child)
                break;
            SendMessageA(child, WM_CLOSE, 0, 0);
            if (IsWindow(child))
                SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        }
        Pump();
        ClearViewList();
        g_sysParam = m_saved;
        g_cmdEvent.event = 0;
        g_cmdEvent.mask = 0;
    }

    static void Pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // A WM_QUIT met here is dropped rather than ending the loop, so the queue is always
            // drained.
            if (m.message == WM_QUIT)
                continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    HWND Main() const { return s_frame->m_hWnd; }
    LRESULT Send(UINT msg, WPARAM w, const void* l) { return SendMessageA(Main(), msg, w, reinterpret_cast<LPARAM>(l)); }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(Main(), msg, w, l); }

    // A new untitled drawing, active, not modified.
    HWND NewDrawing()
    {
        HWND view = CreateNewDrawingWindow(Main(), 0, nullptr, nullptr);
        if (PDBINFO* r = GetViewInfo(view))
            r->modified = 0;
        return view;
    }
    static PDBINFO* Info(HWND view) { return GetViewInfo(view); }
    static DrawingDb* Db(HWND view) { return GetViewDb(view); }
    // Gives -1 when the view has no record, which keeps it apart from the 0 and 1 of a real flag.
    static int Modified(HWND view) { return Info(view) ? Info(view)->modified : -1; }
    static void Saved(HWND view) { Info(view)->modified = 0; }
    static int Count(HWND view) { return MZioGetElmNum(Db(view)); }

    static ElementRecord Line(double x1, double y1, double x2, double y2, int page = 0, int layer = 0)
    {
        ElementRecord r;
        // Every byte is zeroed, padding and unset fields included, before the line fields are set;
        // z is fixed at 5 and 7 and the colour at 1.
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.type = ELT_LINE;
        r.layer = static_cast<int16_t>(layer);
        r.page = page;
        r.line.s.color = 1;
        r.line.x1 = x1;
        r.line.y1 = y1;
        r.line.z1 = 5.0;
        r.line.x2 = x2;
        r.line.y2 = y2;
        r.line.z2 = 7.0;
        return r;
    }
    // Adds through the host; the element, or 0.
    ElementRecord* Add(ElementRecord record)
    {
        // The host gets the address of this local copy; a null result means the add failed.
        return reinterpret_cast<ElementRecord*>(Send(CWM_DB_ADD_ELEMENT, 0, &record));
    }
    static CmdRequest Req(HWND view, const void* element = nullptr)
    {
        CmdRequest req = {};
        req.hView = view;
        req.pElement = reinterpret_cast<INT_PTR>(element);
        return req;
    }
    // Closes the undo step of the view's drawing, as a module does after its changes.
    void CloseStep(HWND view)
    {
        CmdRequest pass = Req(view);
        Send(CWM_DB_UNDO_PASS, 0, &pass);
    }
    // A new drawing with two undo steps: one line, then two more (three elements).
    HWND NewDrawingWithTwoSteps()
    {
        HWND view = NewDrawing();
        EXPECT_NE(nullptr, Add(Line(0, 0, 1, 1)));
        CloseStep(view);
        EXPECT_NE(nullptr, Add(Line(0, 0, 2, 2)));
        EXPECT_NE(nullptr, Add(Line(0, 0, 3, 3)));
        CloseStep(view);
        return view;
    }
    // Makes a page read-only (its editable bit cleared) in the active drawing.
    static void ReadOnlyPage(HWND view, int page) { SetPageBit(Db(view)->pageState.pageDetectMask, page, false); }

    static inline CMainFrame* s_frame = nullptr;
    SysParam m_saved;
};

}  // namespace servicetest
